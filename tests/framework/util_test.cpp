#include "framework/util.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

TEST(UtilSysrandom, FillsTheWholeBuffer) {
    // A 4 KiB buffer left all zero by a working source has probability 2^-32768.
    std::vector<unsigned char> buffer(4096, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Util::sysrandom(buffer.data(), buffer.size()), buffer.size());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::size_t zeros_at_end = 0;
    for (auto it = buffer.rbegin(); it != buffer.rend() && *it == 0; ++it) ++zeros_at_end;
    EXPECT_LT(zeros_at_end, 16u) << "the tail of the buffer was not filled";
}

TEST(UtilSysrandom, ZeroLengthAsksForNothing) {
    unsigned char guard = 0xab;
    EXPECT_EQ(Util::sysrandom(&guard, 0), 0u);
    EXPECT_EQ(guard, 0xab);
}

TEST(UtilRandomSeed, SeedsAreIndependent) {
    // Eight equal 32-bit draws from a working source: probability 2^-224.
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.insert(Util::random_seed());
    EXPECT_GT(seeds.size(), 1u);
}

TEST(UtilCastHash, HashesAnEnumByItsValue) {
    enum class Colour : int { Red = 3, Blue = 17 };
    EXPECT_EQ(Util::CastHash{}(Colour::Blue), 17u);
    EXPECT_EQ(Util::CastHash{}(Colour::Red), 3u);
}

}  // namespace

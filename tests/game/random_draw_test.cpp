#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>

#include "game/random_draw.h"

namespace {

// The written rule on raw outputs: n values, scaling = (2^32 - 1) / n, outputs at or above
// n * scaling drawn again.
TEST(RandomDraw, FollowsTheRejectionRuleOnRawOutputs) {
    const std::pair<int, int> ranges[] = {{0, 3}, {0, 4}, {1, 4}, {-3, 3}, {2, 29}, {2, 25}, {0, 0}, {0, 0x7fffffff}};
    for (const auto& [lo, hi] : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << lo << ", " << hi << "]");
        std::mt19937 rng(77);
        std::mt19937 raw(77);
        const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
        const std::uint64_t scaling = 0xffffffffull / n;
        for (int i = 0; i < 200; ++i) {
            std::uint64_t r = raw();
            while (r >= n * scaling) {
                r = raw();
            }
            ASSERT_EQ(draw_in_range(rng, lo, hi), lo + static_cast<std::int64_t>(r / scaling));
        }
        EXPECT_EQ(rng, raw) << "a different number of outputs was used";
    }
}

// With 2^31 + 1 values about half of the outputs are refused, so the redraw really happens.
TEST(RandomDraw, RedrawsOutputsAboveTheLimit) {
    std::mt19937 rng(5489);
    std::mt19937 raw(5489);
    int redraws = 0;
    for (int i = 0; i < 50; ++i) {
        std::uint32_t r = raw();
        while (r >= 0x80000001u) {
            r = raw();
            ++redraws;
        }
        ASSERT_EQ(draw_in_range(rng, -0x7fffffff - 1, 0) + 0x80000000LL, static_cast<long long>(r));
    }
    EXPECT_GT(redraws, 10);
    EXPECT_EQ(rng, raw);
}

TEST(RandomDraw, FractionIsTheOutputTimesTwoToTheMinus32InSinglePrecision) {
    struct Case {
        std::uint32_t output;
        float fraction;
    };
    // The largest outputs round up to 1 in single precision, so a fraction may reach 1.
    const Case cases[] = {{0u, 0.0f}, {1u, 0x1p-32f}, {0x80000000u, 0.5f}, {0xffffffffu, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(fraction_of(c.output), c.fraction) << c.output;
    }
    std::mt19937 rng(9);
    std::mt19937 raw(9);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(draw_fraction(rng), fraction_of(static_cast<std::uint32_t>(raw())));
    }
}

}  // namespace

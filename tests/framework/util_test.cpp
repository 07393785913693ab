/*
 * Tests the Util helpers: sysrandom and random_seed with bounds on chance failure, parse_seed's
 * strict decimal grammar, CastHash on enums, and enter_content_folder. The folder fixture gives
 * each case its own pair of temporary folders and moves the working folder into one of them.
 */
#include "framework/util.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(UtilSysrandom, FillsTheWholeBuffer) {
    // A 4 KiB buffer left all zero by a working source has probability 2^-32768.
    std::vector<unsigned char> buffer(4096, 0);
    // Captured stderr must stay empty, so a successful fill prints nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Util::sysrandom(buffer.data(), buffer.size()), buffer.size());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::size_t zeros_at_end = 0;
    for (auto it = buffer.rbegin(); it != buffer.rend() && *it == 0; ++it) ++zeros_at_end;
    // Sixteen trailing zero bytes from a working source would have probability 2^-128, so a longer
    // zero tail means the end of the buffer was skipped.
    EXPECT_LT(zeros_at_end, 16u) << "the tail of the buffer was not filled";
}

TEST(UtilSysrandom, ZeroLengthAsksForNothing) {
    unsigned char guard = 0xab;
    EXPECT_EQ(Util::sysrandom(&guard, 0), 0u);
    // A zero length returns 0 and leaves the byte untouched.
    EXPECT_EQ(guard, 0xab);
}

TEST(UtilRandomSeed, SeedsAreIndependent) {
    // Eight equal 32-bit draws from a working source: probability 2^-224.
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.insert(Util::random_seed());
    // This only demands that the eight seeds are not all equal.
    EXPECT_GT(seeds.size(), 1u);
}

// Typed by a player or taken from a page's address: only plain whole numbers that fit.
TEST(UtilParseSeed, TakesPlainWholeNumbersThatFit) {
    // 4294967295 is the largest 32-bit value, and one more is rejected. Leading zeros are
    // accepted, while signs, spaces, hex, exponents, decimals and trailing letters are all
    // rejected.
    const struct {
        const char* text;
        std::optional<std::uint32_t> seed;
    } cases[] = {
        {"0", 0u},
        {"42", 42u},
        {"4294967295", 4294967295u},
        {"007", 7u},
        {"4294967296", std::nullopt},
        {"18446744073709551616", std::nullopt},  // past 64 bits too
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Util::parse_seed(c.text), c.seed);
    }
    // The view is three bytes long, so the parser must read past the zero byte and reject it.
    EXPECT_EQ(Util::parse_seed(std::string_view("12\0", 3)), std::nullopt) << "a zero byte ends nothing";
}

TEST(UtilCastHash, HashesAnEnumByItsValue) {
    // CastHash hashes an enum to its underlying integer, for example Blue to 17.
    enum class Colour : int { Red = 3, Blue = 17 };
    EXPECT_EQ(Util::CastHash{}(Colour::Blue), 17u);
    EXPECT_EQ(Util::CastHash{}(Colour::Red), 3u);
}

// Each case runs in a fresh pair of folders, "here" (the working folder) and "exe" (the
// executable's), and puts the working folder back afterwards.
class UtilContentFolder : public testing::Test {
protected:
    void SetUp() override {
        saved = std::filesystem::current_path();
        // The test name and gtest's random seed make the folder distinct per test and per run, and
        // remove_all clears anything left by an earlier crash.
        root = std::filesystem::temp_directory_path() /
               ("grotmere-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(here());
        std::filesystem::create_directories(exe());
        std::filesystem::current_path(here());
    }
    void TearDown() override {
        // The working folder is restored before root is removed, so the process is never inside
        // the folder being deleted.
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path here() const { return root / "here"; }
    std::filesystem::path exe() const { return root / "exe"; }
    // Both sides are compared in canonical form, so a symlinked temporary folder does not break
    // the equality.
    std::filesystem::path cwd() const { return std::filesystem::canonical(std::filesystem::current_path()); }

    std::filesystem::path saved, root;
};

TEST_F(UtilContentFolder, MovesToTheExecutablesFolderWhenOnlyItHoldsContent) {
    std::filesystem::create_directory(exe() / "content");
    // SDL_GetBasePath ends its answer with a separator.
    EXPECT_TRUE(Util::enter_content_folder(exe().string() + "/"));
    EXPECT_EQ(cwd(), std::filesystem::canonical(exe()));
    EXPECT_TRUE(std::filesystem::is_directory("content"));
}

TEST_F(UtilContentFolder, StaysWhereContentAlreadyIs) {
    // The installed launcher starts the game in its data folder, away from the executable.
    std::filesystem::create_directory(here() / "content");
    std::filesystem::create_directory(exe() / "content");
    // Content in the working folder wins even when the executable's folder has one too; the call
    // returns false and nothing moves.
    EXPECT_FALSE(Util::enter_content_folder(exe().string() + "/"));
    EXPECT_EQ(cwd(), std::filesystem::canonical(here()));
}

TEST_F(UtilContentFolder, StaysWhenTheExecutablesFolderHasNoContentFolder) {
    struct Case {
        const char* what;
        bool content_is_a_file;
        std::string folder;
    };
    const Case cases[] = {
        {"no content beside the executable", false, exe().string() + "/"},
        {"content is a file, not a folder", true, exe().string() + "/"},
        {"SDL knew no base path", false, ""},
        {"the base path does not exist", false, (root / "gone").string() + "/"},
    };
    for (const Case& c : cases) {
        if (c.content_is_a_file) std::ofstream(exe() / "content") << "not a folder";
        EXPECT_FALSE(Util::enter_content_folder(c.folder)) << c.what;
        EXPECT_EQ(cwd(), std::filesystem::canonical(here())) << c.what;
        // Removing the file (or nothing) resets the state so each case starts alike.
        std::filesystem::remove(exe() / "content");
    }
}

TEST_F(UtilContentFolder, FollowsAFolderNameBeyondAscii) {
    // SDL's base path is UTF-8 on every platform.
    const std::string name = "Gr\xc3\xb6tmere \xe6\xb4\x9e";
    // The UTF-8 bytes go through u8string so the path gets the platform's native encoding, while
    // the function itself receives the raw byte string.
    const std::filesystem::path folder = root / std::filesystem::path(std::u8string(name.begin(), name.end()));
    std::filesystem::create_directories(folder / "content");
    EXPECT_TRUE(Util::enter_content_folder((root.string() + "/") + name));
    EXPECT_EQ(cwd(), std::filesystem::canonical(folder));
}

}  // namespace

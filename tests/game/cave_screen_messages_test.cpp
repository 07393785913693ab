#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "game/cave_screen.h"
#include "game/content.h"
#include "game/title_screen.h"

namespace {

// Every text the game shows in its message box. The box does not wrap: each text carries its
// own line breaks, so every line must fit.
struct Shown {
    const char* name;
    std::string_view text;
};

// The box spans the screen less 64 pixels a side and is 128 pixels high; its text starts 16
// pixels inside it, in the font's cells.
constexpr std::size_t kBoxColumns = (Content::kScreenWidth - 2 * 64 - 2 * 16) / Content::kGlyphWidth;  // 44
constexpr std::size_t kBoxRows = (128 - 2 * 16) / Content::kGlyphHeight;                               // 6

std::vector<std::size_t> line_lengths(std::string_view text) {
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lengths.push_back((end == std::string_view::npos ? text.size() : end) - start);
        if (end == std::string_view::npos) return lengths;
        start = end + 1;
    }
}

const std::vector<Shown>& all_texts() {
    using M = CaveScreen::Messages;
    static const std::vector<Shown> texts = {
        {"floor", M::floor},
        {"boulder", M::boulder},
        {"wall", M::wall},
        {"hole", M::hole},
        {"water", M::water},
        {"lava", M::lava},
        {"entrance", M::entrance},
        {"exit", M::exit},
        {"amulet", M::amulet},
        {"greedy", M::greedy},
        {"empty", M::empty},
        {"quake", M::quake},
        {"refused", M::refused},
        {"page 0", TitleScreen::kStoryPages[0]},
        {"page 1", TitleScreen::kStoryPages[1]},
        {"page 2", TitleScreen::kStoryPages[2]},
        {"page 3", TitleScreen::kStoryPages[3]},
    };
    return texts;
}

TEST(CaveScreenMessages, EveryLineFitsTheBox) {
    for (const Shown& f : all_texts()) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(f.text.empty());
        EXPECT_LE(line_lengths(f.text).size(), kBoxRows);
        for (std::size_t n : line_lengths(f.text)) EXPECT_LE(n, kBoxColumns);
    }
}

TEST(CaveScreenMessages, SentencesAreSeparatedByTwoSpaces) {
    // A sentence end followed by one space and a new word, or by three spaces, breaks the rule.
    const std::regex one_space(R"([.!?] [^ ])");
    const std::regex three_spaces(R"([.!?]   )");
    for (const Shown& f : all_texts()) {
        SCOPED_TRACE(f.name);
        const std::string text(f.text);
        EXPECT_FALSE(std::regex_search(text, one_space)) << text;
        EXPECT_FALSE(std::regex_search(text, three_spaces)) << text;
        EXPECT_EQ(text.find('\t'), std::string::npos);
        EXPECT_NE(text.back(), ' ');
    }
}

TEST(CaveScreenMessages, FloorMessagePausesOnALineOfNineSpaces) {
    EXPECT_EQ(line_lengths(CaveScreen::Messages::floor)[1], 9u);
    EXPECT_NE(CaveScreen::Messages::floor.find("\n         \n"), std::string_view::npos);
}

TEST(CaveScreenMessages, TheAmuletIsNamedWhereTheStoryNeedsIt) {
    EXPECT_NE(CaveScreen::Messages::amulet.find("Kestrillo Amulet"), std::string_view::npos);
    EXPECT_NE(TitleScreen::kStoryPages[1].find("Kestrillo Amulet"), std::string_view::npos);
}

}  // namespace

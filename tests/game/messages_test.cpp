/*
 * Pins every message-box text from CaveScreen::Messages and TitleScreen::kStoryPages: total
 * length, the length of each newline-separated line, the 44-character limit, and the spacing after
 * sentence ends. all_texts is the one table both the figures test and the spacing test walk, so a
 * message added there is checked by both.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "game/cave_screen.h"
#include "game/title_screen.h"

namespace {

// Every text the game shows in its message box, with the figures it must keep: the box holds
// 44 characters a line and types each character, so lengths and line breaks are part of the design.
struct Figures {
    const char* name;
    std::string_view text;
    std::size_t length;
    std::vector<std::size_t> lines;
};

// Splits on each newline and keeps empty pieces, so two newlines in a row give a 0. The result has
// one more entry than the text has newlines, and an empty text gives a single 0.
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

const std::vector<Figures>& all_texts() {
    using M = CaveScreen::Messages;
    // Built once, on the first call. The lengths are string_view sizes, so they count bytes.
    static const std::vector<Figures> texts = {
        {"floor", M::floor, 67, {32, 9, 24}},
        {"boulder", M::boulder, 32, {32}},
        {"wall", M::wall, 35, {35}},
        {"hole", M::hole, 37, {37}},
        {"water", M::water, 64, {41, 22}},
        {"lava", M::lava, 68, {41, 26}},
        {"entrance", M::entrance, 32, {32}},
        {"exit", M::exit, 33, {33}},
        {"amulet", M::amulet, 41, {41}},
        {"greedy", M::greedy, 62, {43, 18}},
        {"empty", M::empty, 20, {20}},
        {"quake", M::quake, 115, {39, 40, 34}},
        {"refused", M::refused, 38, {38}},
        {"page 0", TitleScreen::kStoryPages[0], 116, {42, 43, 29}},
        {"page 1", TitleScreen::kStoryPages[1], 168, {43, 44, 42, 0, 35}},
        {"page 2", TitleScreen::kStoryPages[2], 185, {39, 39, 39, 42, 22}},
        {"page 3", TitleScreen::kStoryPages[3], 54, {28, 0, 0, 23}},
    };
    return texts;
}

TEST(Messages, KeepTheirLengthsAndLines) {
    for (const Figures& f : all_texts()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.text.size(), f.length);
        EXPECT_EQ(line_lengths(f.text), f.lines);
        for (std::size_t n : line_lengths(f.text)) EXPECT_LE(n, 44u);
    }
}

TEST(Messages, SentencesAreSeparatedByTwoSpaces) {
    // A sentence end followed by one space and a new word, or by three spaces, breaks the rule.
    const std::regex one_space(R"([.!?] [^ ])");
    const std::regex three_spaces(R"([.!?]   )");
    for (const Figures& f : all_texts()) {
        SCOPED_TRACE(f.name);
        const std::string text(f.text);
        EXPECT_FALSE(std::regex_search(text, one_space)) << text;
        EXPECT_FALSE(std::regex_search(text, three_spaces)) << text;
        EXPECT_EQ(text.find('\t'), std::string::npos);
        EXPECT_NE(text.back(), ' ');
    }
}

TEST(Messages, FloorMessagePausesOnALineOfNineSpaces) {
    EXPECT_EQ(line_lengths(CaveScreen::Messages::floor)[1], 9u);
    EXPECT_NE(CaveScreen::Messages::floor.find("\n         \n"), std::string_view::npos);
}

TEST(Messages, TheAmuletIsNamedWhereTheStoryNeedsIt) {
    EXPECT_NE(CaveScreen::Messages::amulet.find("Kestrillo Amulet"), std::string_view::npos);
    EXPECT_NE(TitleScreen::kStoryPages[1].find("Kestrillo Amulet"), std::string_view::npos);
}

}  // namespace

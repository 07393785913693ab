/*
 * Tests Text drawing with a fixed 8 x 16 font, where a byte's cell is its code minus 32. Each case
 * lists every cell expected on screen with its position, and the rendered frame must match
 * exactly.
 */
#include "framework/text.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace {

// Cell 0 is the space, since cell(' ') is 32 - 32 = 0.
constexpr int kBlank = 0;
// For example, 'A' (65) maps to cell 33.
int cell(char c) { return c - 32; }

class TextTest : public HeadlessGraphicsTest {};

TEST_F(TextTest, PlacesEveryGlyphByAlignment) {
    write_font(content, "font.png", 8, 16);
    open(512, 480);
    const Text text("font.png", 8, 16);
    struct Case {
        const char* what;
        std::string text;
        int x, y;
        Text::Alignment alignment;
        std::vector<PlacedCell> cells;
    };
    // Centre: "Press any key" is 13 cells of 8 pixels, which is 104; half of that is 52, so
    // drawing starts at 256 - 52 = 204. Right: "12345" is 40 pixels wide, so it starts at 208 - 40
    // = 168. Centre with "A\nB": three cells make 24 pixels, so it starts at 100 - 12 = 88, and
    // the newline stays on the line as a blank. Left with a newline drops 16 pixels, from 48 to
    // 64, and returns to x.
    const Case cases[] = {
        {"left", "AB", 100, 50, Text::Left, {{cell('A'), 100, 50}, {cell('B'), 108, 50}}},
        {"centre starts half the advance times the length to the left",
         "Press any key",
         256,
         448,
         Text::Center,
         {{cell('P'), 204, 448},
          {cell('r'), 212, 448},
          {cell('e'), 220, 448},
          {cell('s'), 228, 448},
          {cell('s'), 236, 448},
          {kBlank, 244, 448},
          {cell('a'), 252, 448},
          {cell('n'), 260, 448},
          {cell('y'), 268, 448},
          {kBlank, 276, 448},
          {cell('k'), 284, 448},
          {cell('e'), 292, 448},
          {cell('y'), 300, 448}}},
        {"right ends just left of x",
         "12345",
         208,
         0,
         Text::Right,
         {{cell('1'), 168, 0}, {cell('2'), 176, 0}, {cell('3'), 184, 0}, {cell('4'), 192, 0}, {cell('5'), 200, 0}}},
        {"left breaks the line at a newline, which itself takes a blank cell",
         "A\nB",
         16,
         48,
         Text::Left,
         {{cell('A'), 16, 48}, {kBlank, 24, 48}, {cell('B'), 16, 64}}},
        {"centre keeps one line",
         "A\nB",
         100,
         0,
         Text::Center,
         {{cell('A'), 88, 0}, {kBlank, 96, 0}, {cell('B'), 104, 0}}},
        {"bytes outside 32..126 draw the blank",
         std::string("~\t\x7f\x80\xff", 5),
         0,
         100,
         Text::Left,
         {{cell('~'), 0, 100}, {kBlank, 8, 100}, {kBlank, 16, 100}, {kBlank, 24, 100}, {kBlank, 32, 100}}},
        {"empty", "", 10, 10, Text::Center, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics->clear();
        text.draw(*graphics, c.text, c.x, c.y, c.alignment);
        EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_cells(512, 480, 8, 16, c.cells), 512));
    }
}

}  // namespace

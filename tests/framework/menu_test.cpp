/*
 * Tests Menu's selection and drawing: the selection moves without wrapping and refuses indexes
 * past the end, and draw puts a cursor glyph before the selected entry, one entry per row, checked
 * pixel for pixel against a frame built from font cells.
 */
#include "framework/menu.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace {

// Font cell of a character is its code less 32, so 'o' (111) is cell 79.
int cell(char c) { return c - 32; }

Menu three_entries() {
    Menu menu("font.png");
    for (const char* entry : {"one", "two", "three"}) menu.add_entry(entry);
    return menu;
}

TEST(MenuSelection, StopsAtBothEnds) {
    Menu menu = three_entries();
    menu.prev();
    EXPECT_EQ(menu.selected(), 0u);
    menu.next();
    menu.next();
    EXPECT_EQ(menu.selected(), 2u);
    menu.next();
    EXPECT_EQ(menu.selected(), 2u) << "no wrap past the last entry";
    menu.select(3);
    EXPECT_EQ(menu.selected(), 2u) << "an index past the end is refused";
    menu.select(1);
    EXPECT_EQ(menu.selected(), 1u);
}

TEST(MenuSelection, EmptyMenuStaysAtZero) {
    Menu menu("font.png");
    menu.next();
    menu.prev();
    menu.select(0);
    EXPECT_EQ(menu.selected(), 0u);
}

class MenuDrawTest : public HeadlessGraphicsTest {};

TEST_F(MenuDrawTest, CursorBeforeTheSelectedEntryRowsSixteenApart) {
    write_font(content, "font.png", 8, 16);
    open(256, 128);
    Menu menu = three_entries();
    menu.select(1);
    menu.draw(*graphics, 100, 50);
    std::vector<PlacedCell> cells;
    auto word = [&](const std::string& text, int x, int y) {
        for (std::size_t i = 0; i < text.size(); ++i) cells.push_back({cell(text[i]), x + 8 * static_cast<int>(i), y});
    };
    // Text starts 16 pixels right of the draw point and each row is one glyph height lower, so row
    // 1 is at y 50 + 16 = 66, where the cursor sits at x 100.
    word("one", 116, 50);
    word(">", 100, 66);
    word("two", 116, 66);
    word("three", 116, 82);
    EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_cells(256, 128, 8, 16, cells), 256));
}

}  // namespace

/*
 * Tests SpriteMap and Sprite on a headless renderer against a generated 8 x 10 sheet in which
 * every 16 x 16 cell is painted its own colour. Each drawn frame is compared with a frame built
 * from the expected cell placements.
 */
#include "framework/spritemap.h"

#include <gtest/gtest.h>

#include "framework/sprite.h"
#include "tests/support/headless.h"

namespace {

class SpriteMapTest : public HeadlessGraphicsTest {
protected:
    // For example, pixel (40, 20) lies in column 2, row 1, so it belongs to cell 1 * 8 + 2 = 10.
    void SetUp() override {
        HeadlessGraphicsTest::SetUp();
        // 8 columns x 10 rows of 16 x 16: cell n is painted glyph_colour(n).
        content.write_png("tiles.png", 128, 160, [](int x, int y) { return glyph_colour(y / 16 * 8 + x / 16); });
        open(64, 48);
    }
};

TEST_F(SpriteMapTest, CellsAreNumberedRowByRow) {
    const SpriteMap tiles("tiles.png", 8, 16, 16);
    // Cell 7 ends the first row and cell 8 starts the second, so numbering wraps every 8 cells; 73
    // is row 9, column 1.
    for (int n : {0, 7, 8, 73}) {
        SCOPED_TRACE(n);
        graphics->clear();
        tiles.draw(*graphics, n, 20, 10);
        EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_cells(64, 48, 16, 16, {{n, 20, 10}}), 64));
    }
}

TEST_F(SpriteMapTest, CellsOutsideTheSheetDrawNothing) {
    const SpriteMap tiles("tiles.png", 8, 16, 16);
    // The sheet holds cells 0 to 79, so each of these lies outside it and must leave the frame
    // clear.
    for (int n : {-1, -9, 80}) {
        SCOPED_TRACE(n);
        graphics->clear();
        tiles.draw(*graphics, n, 20, 10);
        EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_cells(64, 48, 16, 16, {}), 64));
    }
}

TEST_F(SpriteMapTest, SpriteCopiesItsRegionAtItsOwnSize) {
    // Cells 9 and 17 stacked: a 16 x 32 region from (16, 16).
    const Sprite sprite("tiles.png", 16, 16, 16, 32);
    sprite.draw(*graphics, 4, 8);
    EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_cells(64, 48, 16, 16, {{9, 4, 8}, {17, 4, 24}}), 64));
    graphics->clear();
    // With the second flag set, the region is flipped top to bottom, so cell 17 is drawn above
    // cell 9.
    sprite.draw_flip(*graphics, 4, 8, false, true);
    EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_cells(64, 48, 16, 16, {{17, 4, 8}, {9, 4, 24}}), 64));
}

}  // namespace

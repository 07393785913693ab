/*
 * Checks that Box draws a three-by-three sheet as a panel whose corners keep their cell size while
 * edges and middle stretch. Each test draws into the headless window, reads the frame back and
 * compares it with a frame built from solid rectangles, one per sheet cell. SetUp must write the
 * sheet before the window opens.
 */
#include "framework/box.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace {

// Sheet cell (column i, row j) is painted glyph_colour(3 j + i).
struct Region {
    int sheet_cell;
    int x, y, w, h;
};

std::vector<std::uint32_t> frame_with_regions(int width, int height, const std::vector<Region>& regions) {
    // Starts as opaque black so that undrawn pixels match what the window reads back, and the
    // empty-panel test compares against this alone.
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width * height), 0x000000ffu);
    for (const Region& r : regions) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x)
                frame[static_cast<std::size_t>(y * width + x)] = glyph_colour(r.sheet_cell);
        }
    }
    return frame;
}

class BoxTest : public HeadlessGraphicsTest {
protected:
    void SetUp() override {
        HeadlessGraphicsTest::SetUp();
        // Each 8x8 cell gets one colour: pixel (10, 17) is column 1, row 2, so cell 7.
        content.write_png("box.png", 24, 24, [](int x, int y) { return glyph_colour(y / 8 * 3 + x / 8); });
        open(512, 200);
    }
    const Box box{"box.png", 8, 8};
};

TEST_F(BoxTest, DialogPanelCornersKeepTheirSizeEdgesStretch) {
    // Right column starts at 64 + 384 - 8 = 440, bottom row at 32 + 128 - 8 = 152, and stretched
    // parts span 384 - 16 = 368 by 128 - 16 = 112.
    box.draw(*graphics, 64, 32, 384, 128);
    const std::vector<Region> expected = {
        {0, 64, 32, 8, 8},    {1, 72, 32, 368, 8}, {2, 440, 32, 8, 8},   {3, 64, 40, 8, 112}, {4, 72, 40, 368, 112},
        {5, 440, 40, 8, 112}, {6, 64, 152, 8, 8},  {7, 72, 152, 368, 8}, {8, 440, 152, 8, 8},
    };
    EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_regions(512, 200, expected), 512));
}

TEST_F(BoxTest, PanelSmallerThanTwoCellsStaysInsideItself) {
    // 10 wide: five columns from each side's cells, no middle; 30 high: full rows.
    box.draw(*graphics, 100, 50, 10, 30);
    const std::vector<Region> expected = {
        {0, 100, 50, 5, 8},  {2, 105, 50, 5, 8}, {3, 100, 58, 5, 14},
        {5, 105, 58, 5, 14}, {6, 100, 72, 5, 8}, {8, 105, 72, 5, 8},
    };
    EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_regions(512, 200, expected), 512));
}

TEST_F(BoxTest, EmptyPanelDrawsNothing) {
    box.draw(*graphics, 100, 50, 0, 30);
    box.draw(*graphics, 100, 50, 30, -4);
    EXPECT_TRUE(same_frame(read_frame(*graphics), frame_with_regions(512, 200, {}), 512));
}

}  // namespace

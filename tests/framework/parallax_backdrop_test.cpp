/*
 * Tests ParallaxBackdrop::draw on a 512 by 8 frame. A 256-pixel strip is tiled across the width
 * from a start column set by the scroll and depth. Nothing is drawn when the depth or width is
 * zero. Each expected frame is built pixel by pixel.
 */
#include "framework/parallax_backdrop.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace {

// Tile column c is painted with red c, so a screen row shows where every tile began.
std::uint32_t tile_colour(int column) { return static_cast<std::uint32_t>(column) << 24 | 0x8000ffu; }

class ParallaxBackdropTest : public HeadlessGraphicsTest {};

TEST_F(ParallaxBackdropTest, TilesFromTheScrolledStartColumnToTheRightEdge) {
    content.write_png("strip.png", 256, 4, [](int x, int) { return tile_colour(x); });
    open(512, 8);
    const ParallaxBackdrop strip("strip.png", 256, 4, 2.0);
    struct Case {
        double scroll;
        int start;  // where the tile grid begins; columns left of a positive start stay black
    };
    // Start is the scroll divided by the depth 2, negated, with the fraction dropped: 100 gives
    // -50, -100 gives 50, 99.9 gives -49 and 1e6 gives -500000.
    const Case cases[] = {{0, 0}, {100, -50}, {-100, 50}, {99.9, -49}, {1e6, -500000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        graphics->clear();
        strip.draw(*graphics, c.scroll, 12345.0);
        // Opaque black everywhere, so rows 4 to 7 below the 4-high strip stay black.
        std::vector<std::uint32_t> expected(512 * 8, 0x000000ffu);
        for (int x = 0; x < 512; ++x) {
            if (x < c.start) continue;
            const int column = ((x - c.start) % 256 + 256) % 256;
            for (int y = 0; y < 4; ++y) expected[static_cast<std::size_t>(y * 512 + x)] = tile_colour(column);
        }
        EXPECT_TRUE(same_frame(read_frame(*graphics), expected, 512));
    }
}

TEST_F(ParallaxBackdropTest, ZeroDepthOrWidthDrawsNothing) {
    content.write_png("strip.png", 256, 4, [](int x, int) { return tile_colour(x); });
    open(512, 8);
    ParallaxBackdrop(std::string("strip.png"), 256, 4, 0.0).draw(*graphics, 0.0, 0.0);
    ParallaxBackdrop(std::string("strip.png"), 0, 4, 2.0).draw(*graphics, 10.0, 0.0);
    EXPECT_TRUE(same_frame(read_frame(*graphics), std::vector<std::uint32_t>(512 * 8, 0x000000ffu), 512));
}

}  // namespace

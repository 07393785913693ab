/*
 * Tests Rect's edge order, its overlap and containment tests, and how draw outlines it on a 32 by
 * 32 frame after subtracting the camera.
 */
#include "framework/rect.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/headless.h"

namespace {

TEST(RectTest, ConstructorTakesLeftTopRightBottom) {
    const Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
}

// Overlap must be strictly positive on both axes, so shared edges, shared corners and zero-width
// rects fail, and a NaN edge counts as no overlap. Each pair is checked in both orders.
TEST(RectTest, IntersectNeedsPositiveOverlap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Rect a, b;
        bool expected;
    };
    const Case cases[] = {
        {"sharing an edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false},
        {"sharing a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, false},
        {"half a pixel deep", {0, 0, 10, 10}, {9.5, 9.5, 20, 20}, true},
        {"itself", {0, 0, 10, 10}, {0, 0, 10, 10}, true},
        {"zero width with itself", {5, 0, 5, 10}, {5, 0, 5, 10}, false},
        {"one inside the other", {0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {"apart vertically", {0, 0, 10, 10}, {0, 11, 10, 20}, false},
        {"NaN edge", {nan, 0, 10, 10}, {0, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.intersect(c.b), c.expected);
        EXPECT_EQ(c.b.intersect(c.a), c.expected);
    }
}

// Containment includes all four edges: (10, 10) is inside, while 10.5 and -0.1 are outside.
TEST(RectTest, ContainsItsBorder) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(10, 10));
    EXPECT_TRUE(r.contains(10, 0));
    EXPECT_FALSE(r.contains(10.5, 5));
    EXPECT_FALSE(r.contains(5, -0.1));
}

class RectDrawTest : public HeadlessGraphicsTest {};

TEST_F(RectDrawTest, EdgesAreShiftedByTheCameraAndTruncated) {
    open(32, 32);
    struct Case {
        const char* what;
        Rect rect;
        int camera_x, camera_y;
        int left, top, right, bottom;  // outlined columns and rows, inclusive
    };
    // Edges are shifted by the camera and truncated toward zero, and the outline ends one short of
    // the right and bottom. So 24.9 gives 24, outlined up to 23, and -0.5 gives column 0, not -1.
    const Case cases[] = {
        {"no camera", {8.9, 8.9, 24.9, 24.9}, 0, 0, 8, 8, 23, 23},
        {"camera (1, 1)", {8.9, 8.9, 24.9, 24.9}, 1, 1, 7, 7, 22, 22},
        {"-0.5 truncates to 0", {-0.5, 2, 4, 6}, 0, 0, 0, 2, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics->clear();
        c.rect.draw(*graphics, c.camera_x, c.camera_y, 0xffffffffu, false);
        const std::vector<std::string> pic = picture(*graphics, {0, 0, 32, 32});
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                const bool border = inside && (x == c.left || x == c.right || y == c.top || y == c.bottom);
                // ASSERT ends the whole test at the first wrong pixel, so later cases then go
                // unchecked.
                ASSERT_EQ(pic[y][x] == '#', border) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace

/*
 * Checks the drawing layer against a headless screen. Each test opens a small window through the
 * fixture and draws with Graphics. It then reads the result back, either as single RGBA values
 * from read_pixel or as rows of text from picture, where '#' marks a lit pixel and '.' an unlit
 * one. Images are first written as PNG files into the fixture's content store and then blitted by
 * name. Load failures are judged by what reaches stderr and by what the Graphics texture cache
 * keeps. The primitive tests at the end share expect_shapes, which clears the screen before every
 * case so one case cannot leak into the next.
 */
#include "framework/graphics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace {

using Picture = std::vector<std::string>;
using Point = Graphics::Point;

// All four bytes are set. Colours are packed as 0xRRGGBBAA, as the unpacking test shows, so this
// is opaque white.
constexpr unsigned int kWhite = 0xffffffffu;

class GraphicsTest : public HeadlessGraphicsTest {};

// The rectangle's second corner is exclusive: {10, 10} to {20, 15} lights x 10..19 and y 10..14,
// ten columns by five rows. The picture starts at (8, 8) and is 14 x 9, so the lit block begins
// two characters in and leaves a blank margin of two on every side. That proves nothing spills
// past either corner.
TEST_F(GraphicsTest, RectCoversUpToTheCornerJustOutside) {
    open(24, 18);
    graphics->draw_rect({10, 10}, {20, 15}, kWhite, true);
    const Picture filled = picture(*graphics, {8, 8, 14, 9});
    EXPECT_EQ(filled, (Picture{
                          "..............",
                          "..............",
                          "..##########..",
                          "..##########..",
                          "..##########..",
                          "..##########..",
                          "..##########..",
                          "..............",
                          "..............",
                      }));
    // Cleared before the outline so the filled block cannot show through its hollow middle.
    graphics->clear();
    // The outline keeps the same bounds as the fill: its edges run along x 10 and 19 and y 10 and
    // 14, exactly the border of the block above.
    graphics->draw_rect({10, 10}, {20, 15}, kWhite, false);
    EXPECT_EQ(picture(*graphics, {8, 8, 14, 9}), (Picture{
                                                     "..............",
                                                     "..............",
                                                     "..##########..",
                                                     "..#........#..",
                                                     "..#........#..",
                                                     "..#........#..",
                                                     "..##########..",
                                                     "..............",
                                                     "..............",
                                                 }));
}

TEST_F(GraphicsTest, ColourIsUnpackedAsRgbaAndClearLeavesOpaqueBlack) {
    open(4, 4);
    // OR-ing 0xff into the low byte gives 0x123456ff. Reading back that same value shows the bytes
    // map to red 0x12, green 0x34, blue 0x56 and alpha 0xff.
    graphics->draw_pixel({1, 2}, 0x12345678u | 0xffu);
    EXPECT_EQ(read_pixel(*graphics, 1, 2), 0x123456ffu);
    // 0x0000ffff is opaque blue and fills the whole screen, so checking a far corner is enough.
    graphics->clear(0x0000ffffu);
    EXPECT_EQ(read_pixel(*graphics, 3, 3), 0x0000ffffu);
    graphics->clear();
    // Seeded with values that differ from the expected ones, so the check proves
    // SDL_GetRenderDrawColor wrote them. The argument-less clear must leave the draw colour at
    // opaque black, not at the blue used just before.
    Uint8 r = 1, g = 1, b = 1, a = 0;
    SDL_GetRenderDrawColor(graphics->renderer.get(), &r, &g, &b, &a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(read_pixel(*graphics, 3, 3), 0x000000ffu);
}

// Blending rather than copying: alpha must weigh the new colour against what is already on screen.
TEST_F(GraphicsTest, HalfTransparentBlackDarkensWhatIsBelow) {
    open(4, 4);
    graphics->clear(0xc8c8c8ffu);
    // 128u packs to 0x00000080, which is black at alpha 128. It is drawn over a grey of 200 in
    // every channel.
    graphics->draw_rect({0, 0}, {4, 4}, 128u, true);
    const std::uint32_t p = read_pixel(*graphics, 2, 2);
    const int red = static_cast<int>(p >> 24);
    // 200 * 127 / 255 = 99 in integer arithmetic, which is the grey kept at weight 127/255. One
    // unit either way allows for rounding, while an overwrite would read 0.
    EXPECT_NEAR(red, 200 * 127 / 255, 1) << "alpha 128 must blend, not overwrite";
}

// A 2 x 2 sheet of four colours: the corners show which way a copy was mirrored.
constexpr std::uint32_t kTopLeft = 0xff0000ffu, kTopRight = 0x00ff00ffu, kBottomLeft = 0x0000ffffu,
                        kBottomRight = 0xffff00ffu;

// Gives the colour of pixel (x, y) in the 2 x 2 sheet and is handed to write_png as the pixel
// source. Any non-zero coordinate counts as the second row or column.
std::uint32_t quadrant(int x, int y) {
    return y == 0 ? (x == 0 ? kTopLeft : kTopRight) : (x == 0 ? kBottomLeft : kBottomRight);
}

// Each case copies the whole sheet into the 4 x 4 square at (2, 2), so each source pixel becomes a
// 2 x 2 block. The screen corners (2, 2), (5, 2), (2, 5) and (5, 5) each land in a different
// block.
TEST_F(GraphicsTest, BlitsCopyStretchAndMirror) {
    content.write_png("quad.png", 2, 2, quadrant);
    open(8, 8);
    struct Case {
        const char* what;
        bool flip_x, flip_y;
        std::uint32_t top_left, top_right, bottom_left, bottom_right;
    };
    // The expected corner colours for each flip. Flipping x swaps the left and right columns,
    // flipping y swaps the rows, and flipping both swaps opposite corners.
    const Case cases[] = {
        {"plain", false, false, kTopLeft, kTopRight, kBottomLeft, kBottomRight},
        {"left-right", true, false, kTopRight, kTopLeft, kBottomRight, kBottomLeft},
        {"top-bottom", false, true, kBottomLeft, kBottomRight, kTopLeft, kTopRight},
        {"both", true, true, kBottomRight, kBottomLeft, kTopRight, kTopLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared every round so a corner left by the previous case cannot pass for this one.
        graphics->clear();
        // Stretched two-fold to (2, 2)-(5, 5).
        graphics->blit_flip("quad.png", {0, 0, 2, 2}, {2, 2, 4, 4}, c.flip_x, c.flip_y);
        EXPECT_EQ(read_pixel(*graphics, 2, 2), c.top_left);
        EXPECT_EQ(read_pixel(*graphics, 5, 2), c.top_right);
        EXPECT_EQ(read_pixel(*graphics, 2, 5), c.bottom_left);
        EXPECT_EQ(read_pixel(*graphics, 5, 5), c.bottom_right);
        // (1, 1) and (6, 6) lie one pixel outside the destination square on either side. They must
        // stay black, which shows the copy is neither shifted nor oversized.
        EXPECT_EQ(read_pixel(*graphics, 1, 1), 0x000000ffu);
        EXPECT_EQ(read_pixel(*graphics, 6, 6), 0x000000ffu);
    }

    graphics->clear();
    // A one-pixel source rectangle takes the top-right sheet pixel alone and puts it in the
    // screen's last column. Its neighbour (6, 0) staying black shows the copy is not widened.
    graphics->blit("quad.png", {1, 0, 1, 1}, {7, 0, 1, 1});
    EXPECT_EQ(read_pixel(*graphics, 7, 0), kTopRight);
    EXPECT_EQ(read_pixel(*graphics, 6, 0), 0x000000ffu);

    graphics->clear();
    graphics->blit("quad.png");  // whole image over the whole screen
    // 8 x 8 from 2 x 2 is a four-fold stretch, so each screen corner lies in its own quadrant.
    EXPECT_EQ(read_pixel(*graphics, 0, 0), kTopLeft);
    EXPECT_EQ(read_pixel(*graphics, 7, 0), kTopRight);
    EXPECT_EQ(read_pixel(*graphics, 0, 7), kBottomLeft);
    EXPECT_EQ(read_pixel(*graphics, 7, 7), kBottomRight);
}

// The centre {2, 2} is the middle of the 4 x 4 destination. A turn of π, half a turn, therefore
// leaves the square in place but carries each corner to the opposite one. Top-left shows
// bottom-right, bottom-right shows top-left, and top-right shows bottom-left.
TEST_F(GraphicsTest, HalfTurnAboutTheMiddleSwapsOppositeCorners) {
    content.write_png("quad.png", 2, 2, quadrant);
    open(8, 8);
    graphics->blit_rot("quad.png", {0, 0, 2, 2}, {2, 2, 4, 4}, 3.14159265f, {2, 2});
    EXPECT_EQ(read_pixel(*graphics, 2, 2), kBottomRight);
    EXPECT_EQ(read_pixel(*graphics, 5, 5), kTopLeft);
    EXPECT_EQ(read_pixel(*graphics, 5, 2), kBottomLeft);
}

// Two blits of different forms and a direct load_image all hit the same missing file, yet stderr
// must hold a single report. That report needs the prefix at position 0, no second "Unable" after
// it, some SDL error text after the prefix, and a closing newline.
TEST_F(GraphicsTest, MissingImageIsReportedOnceAndDrawsNothing) {
    open(4, 4);
    testing::internal::CaptureStderr();
    graphics->blit("nowhere.png");
    graphics->blit("nowhere.png", {0, 0, 1, 1}, {0, 0, 4, 4});
    EXPECT_EQ(graphics->load_image("nowhere.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string prefix = "Unable to load nowhere.png: ";
    ASSERT_EQ(err.rfind(prefix, 0), 0u) << err;
    EXPECT_EQ(err.find("Unable", 1), std::string::npos) << "reported more than once: " << err;
    EXPECT_GT(err.size(), prefix.size() + 1) << "SDL's error text is missing";
    EXPECT_EQ(err.back(), '\n');
    // The miss must be remembered in the texture cache, keyed by the path with the content/
    // prefix.
    EXPECT_EQ(graphics->textures.count("content/nowhere.png"), 1u);
    // Nothing was drawn, so the screen is still black.
    EXPECT_EQ(read_pixel(*graphics, 1, 1), 0x000000ffu);
}

// The browser build fetches most pictures after the title: one not there yet is drawn as
// soon as it is, without a word meanwhile.
TEST_F(GraphicsTest, ImageStillOnItsWayIsNotAFailureAndShowsOnceItArrives) {
    open(4, 4);
    // The file is written only after the first blit, so the first attempt finds nothing to load.
    const ArrivingLater late("late.png");
    testing::internal::CaptureStderr();
    graphics->blit("late.png");
    EXPECT_EQ(read_pixel(*graphics, 1, 1), 0x000000ffu);
    EXPECT_EQ(graphics->textures.count("content/late.png"), 0u) << "no miss may be remembered";

    // Opaque red pixels are written before arrive(), so the second blit has something to load.
    content.write_png("late.png", 2, 2, [](int, int) { return 0xff0000ffu; });
    late.arrive();
    graphics->blit("late.png");
    EXPECT_EQ(read_pixel(*graphics, 1, 1), 0xff0000ffu);
    // Neither the wait nor the later load may print anything.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A picture that loads but cannot become a texture (here: no renderer left to hold it) used to
// vanish without a word. It is reported like a missing file, once.
TEST_F(GraphicsTest, ImageThatCannotBecomeATextureIsReportedOnce) {
    open(4, 4);
    content.write_png("solid.png", 2, 2, [](int, int) { return 0xff0000ffu; });
    graphics->renderer.reset();
    testing::internal::CaptureStderr();
    // The PNG loads, but with no renderer there is nothing to turn it into a texture, so
    // load_image yields null.
    EXPECT_EQ(graphics->load_image("solid.png"), nullptr);
    // The second load must neither succeed nor print again. The first newline must be the last
    // character, so stderr holds exactly one line.
    EXPECT_EQ(graphics->load_image("solid.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string prefix = "Unable to load solid.png: ";
    ASSERT_EQ(err.rfind(prefix, 0), 0u) << err;
    EXPECT_GT(err.size(), prefix.size() + 1) << "SDL's error text is missing";
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "reported more than once: " << err;
}

TEST_F(GraphicsTest, LeavingFullscreenRestoresTheConfiguredSize) {
    // Scale 2 doubles the 32 x 24 logical screen to a 64 x 48 window.
    Graphics::Config config = headless_config(32, 24);
    config.scale = 2;
    graphics = std::make_unique<Graphics>(config);
    ASSERT_TRUE(graphics->ready());
    int w = 0, h = 0;
    SDL_GetWindowSize(graphics->window.get(), &w, &h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({64, 48}));

    SDL_SetWindowSize(graphics->window.get(), 100, 90);  // the user resizes
    // The first toggle must switch to desktop fullscreen. The second must return to a window of
    // the configured 64 x 48, not the 100 x 90 the user left.
    graphics->toggle_fullscreen();
    // config.fullscreen has to follow the toggle as well as the window flag.
    EXPECT_TRUE(graphics->config.fullscreen);
    EXPECT_TRUE(SDL_GetWindowFlags(graphics->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    graphics->toggle_fullscreen();
    EXPECT_FALSE(graphics->config.fullscreen);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so testing that bit
    // alone rules out both fullscreen modes.
    EXPECT_FALSE(SDL_GetWindowFlags(graphics->window.get()) & SDL_WINDOW_FULLSCREEN);
    SDL_GetWindowSize(graphics->window.get(), &w, &h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({64, 48}));
}

// The dummy driver has no OpenGL, so an accelerated window cannot be made there: the game
// must say so once and report that it has nothing to draw on.
TEST_F(GraphicsTest, WindowThatCannotBeMadeIsReportedOnce) {
    Graphics::Config config = headless_config(16, 16);
    config.accelerated = true;
    testing::internal::CaptureStderr();
    Graphics broken(config);
    // Drawing and flipping on a Graphics that has no window must be harmless and silent. Only the
    // window error may appear, on one line.
    broken.clear();
    broken.draw_rect({0, 0}, {4, 4}, kWhite, true);
    broken.flip();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(broken.ready());
    EXPECT_EQ(err.rfind("Unable to create window: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "expected exactly one line: " << err;
}

// ---- primitives: pixel sets on a small screen, centre of the picture at (4, 4) ----

struct ShapeCase {
    const char* what;
    // Draws the case onto a screen that has just been cleared.
    std::function<void(Graphics&)> draw;
    Picture expected;  // the 9 x 9 area from (0, 0)
};

// Runs each case on a freshly cleared screen and compares the 9 x 9 area from the origin. Each
// case's name is attached to any failure.
void expect_shapes(Graphics& graphics, const std::vector<ShapeCase>& cases) {
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        graphics.clear();
        c.draw(graphics);
        EXPECT_EQ(picture(graphics, {0, 0, 9, 9}), c.expected);
    }
}

TEST_F(GraphicsTest, LinesStepAlongTheLongerAxisAndIncludeBothEnds) {
    open(9, 9);
    expect_shapes(*graphics, {
                                 {"shallow: (0,0)-(3,1) rounds 0.5 away from zero",
                                  [](Graphics& g) {
                                      // dx 3 beats dy 1, so x steps 0..3 and y = x / 3 gives 0,
                                      // 0.33, 0.67 and 1. These round to 0, 0, 1 and 1: two pixels
                                      // on row 0 and two on row 1.
                                      g.draw_line({0, 0}, {3, 1}, kWhite);
                                  },
                                  {"##.......", "..##.....", ".........", ".........", ".........", ".........",
                                   ".........", ".........", "........."}},
                                 {"exact diagonal",
                                  [](Graphics& g) {
                                      // Drawn backwards from (2, 2) to (0, 0), it still gives the
                                      // three diagonal pixels.
                                      g.draw_line({2, 2}, {0, 0}, kWhite);
                                  },
                                  {"#........", ".#.......", "..#......", ".........", ".........", ".........",
                                   ".........", ".........", "........."}},
                                 {"one point",
                                  [](Graphics& g) {
                                      // Equal ends still light that one pixel.
                                      g.draw_line({4, 4}, {4, 4}, kWhite);
                                  },
                                  {".........", ".........", ".........", ".........", "....#....", ".........",
                                   ".........", ".........", "........."}},
                                 {"steep, 1.5 rounds to 2",
                                  [](Graphics& g) {
                                      // dy 4 beats dx 2, so y steps 0..4 and x = 1 + y / 2. Rows 1
                                      // and 3 give 1.5 and 2.5, which round up to 2 and 3, leaving
                                      // two pixels each in columns 2 and 3.
                                      g.draw_line({3, 4}, {1, 0}, kWhite);
                                  },
                                  {".#.......", "..#......", "..#......", "...#.....", "...#.....", ".........",
                                   ".........", ".........", "........."}},
                                 {"steep, drawn from the other end alike",
                                  [](Graphics& g) {
                                      // The same segment from the other end must light the same
                                      // pixels, so the rounding does not depend on direction.
                                      g.draw_line({1, 0}, {3, 4}, kWhite);
                                  },
                                  {".#.......", "..#......", "..#......", "...#.....", "...#.....", ".........",
                                   ".........", ".........", "........."}},
                                 {"horizontal and vertical",
                                  [](Graphics& g) {
                                      // Both ends are included: x 1..6 is six pixels here, and
                                      // rows 5..8 give four for the vertical line.
                                      g.draw_line({6, 1}, {1, 1}, kWhite);
                                      g.draw_line({8, 8}, {8, 5}, kWhite);
                                  },
                                  {".........", ".######..", ".........", ".........", ".........", "........#",
                                   "........#", "........#", "........#"}},
                             });
}

TEST_F(GraphicsTest, CirclesFollowTheMidpointRule) {
    open(9, 9);
    expect_shapes(*graphics, {
                                 {"radius 0 is the centre",
                                  [](Graphics& g) {
                                      // A zero radius lights just the centre.
                                      g.draw_circle({4, 4}, 0, kWhite, false);
                                  },
                                  {".........", ".........", ".........", ".........", "....#....", ".........",
                                   ".........", ".........", "........."}},
                                 {"radius 1 leaves the centre out",
                                  [](Graphics& g) {
                                      // Only the four points one step from the centre are lit; the
                                      // centre is not part of the outline.
                                      g.draw_circle({4, 4}, 1, kWhite, false);
                                  },
                                  {".........", ".........", ".........", "....#....", "...#.#...", "....#....",
                                   ".........", ".........", "........."}},
                                 {"radius 2",
                                  [](Graphics& g) {
                                      // At radius 2 the outline has eight pixels: the four at
                                      // distance 2 along the axes, such as (4, 2), and four
                                      // diagonal ones, such as (3, 3).
                                      g.draw_circle({4, 4}, 2, kWhite, false);
                                  },
                                  {".........", ".........", "....#....", "...#.#...", "..#...#..", "...#.#...",
                                   "....#....", ".........", "........."}},
                                 {"radius 3 filled: the octant walk stops at x = 2, y = 1",
                                  [](Graphics& g) {
                                      // Filled, the disc spans 7 pixels on the centre row (x 1..7)
                                      // and narrows by two per row outward, down to a single pixel
                                      // on rows 1 and 7.
                                      g.draw_circle({4, 4}, 3, kWhite, true);
                                  },
                                  {".........", "....#....", "...###...", "..#####..", ".#######.", "..#####..",
                                   "...###...", "....#....", "........."}},
                                 {"negative radius",
                                  [](Graphics& g) {
                                      // A negative radius draws nothing, even when filled.
                                      g.draw_circle({4, 4}, -1, kWhite, true);
                                  },
                                  {".........", ".........", ".........", ".........", ".........", ".........",
                                   ".........", ".........", "........."}},
                             });
}

TEST_F(GraphicsTest, TrianglesFillRowByRow) {
    open(9, 9);
    expect_shapes(*graphics, {
                                 {"outline",
                                  [](Graphics& g) {
                                      // The outline of a right triangle: both legs run the full 7
                                      // pixels, and the long edge steps one pixel per row from (6,
                                      // 0) to (0, 6).
                                      g.draw_triangle({0, 0}, {6, 0}, {0, 6}, kWhite, false);
                                  },
                                  {"#######..", "#....#...", "#...#....", "#..#.....", "#.#......", "##.......",
                                   "#........", ".........", "........."}},
                                 {"flat bottom: apex and bottom row included",
                                  [](Graphics& g) {
                                      // From the apex (4, 1) down to the base at y 4, rows 1..4
                                      // widen to 1, 3, 5 and 7 pixels. Both the apex row and the
                                      // base row are drawn.
                                      g.draw_triangle({4, 1}, {1, 4}, {7, 4}, kWhite, true);
                                  },
                                  {".........", "....#....", "...###...", "..#####..", ".#######.", ".........",
                                   ".........", ".........", "........."}},
                                 {"flat top: the top row is left out",
                                  [](Graphics& g) {
                                      // Inverted, the edge at y 1 is skipped, so only rows 2..4
                                      // appear, 5, 3 and 1 pixels wide.
                                      g.draw_triangle({1, 1}, {7, 1}, {4, 4}, kWhite, true);
                                  },
                                  {".........", ".........", "..#####..", "...###...", "....#....", ".........",
                                   ".........", ".........", "........."}},
                                 {"split at the middle vertex, its row drawn once",
                                  [](Graphics& g) {
                                      // Sorted by y, the vertices are (1, 1), (7, 4) and (1, 7).
                                      // The halves above and below row 4 meet there, and row 4 is
                                      // drawn once, 7 wide, from x 1 to 7.
                                      g.draw_triangle({1, 7}, {1, 1}, {7, 4}, kWhite, true);
                                  },
                                  {".........", ".#.......", ".###.....", ".#####...", ".#######.", ".#####...",
                                   ".###.....", ".#.......", "........."}},
                                 {"all on one row: only the first vertex",
                                  [](Graphics& g) {
                                      // With all three vertices on y 3, only (5, 3), the first
                                      // one, is lit. The span out to x 1 and x 8 is not drawn.
                                      g.draw_triangle({5, 3}, {1, 3}, {8, 3}, kWhite, true);
                                  },
                                  {".........", ".........", ".........", ".....#...", ".........", ".........",
                                   ".........", ".........", "........."}},
                             });
}

}  // namespace

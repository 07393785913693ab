/*
 * Checks movement queries on a Cave. walkable floors a pixel position to its 16-pixel cell and
 * accepts only Floor, Entrance and Exit. box_walkable applies the same test to the four corners of
 * a Rect. Positions outside the 512 x 448 room, huge values and NaN all count as not walkable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/rect.h"
#include "game/cave.h"
#include "tests/support/pictures.h"

namespace {

using Tile = Cave::Tile;

TEST(CaveWalkable, OnlyFloorEntranceAndExit) {
    // Each Tile value from 0 to 11 goes at cell (3, 2) of an all-Wall room. The point (48, 47.9)
    // and the box from (50, 34) to (60, 44) both fall inside that cell, since 60 / 16 = 3.75 and
    // 44 / 16 = 2.75.
    for (int value = 0; value <= 11; ++value) {
        const auto tile = static_cast<Tile>(value);
        SCOPED_TRACE(value);
        Cave cave;
        fill(cave, Tile::Wall);
        cave.set_tile(3, 2, tile);
        const bool expected = tile == Tile::Floor || tile == Tile::Entrance || tile == Tile::Exit;
        EXPECT_EQ(cave.walkable(3 * 16 + 0.0, 2 * 16 + 15.9), expected);
        EXPECT_EQ(cave.box_walkable(Rect(50, 34, 60, 44)), expected);
    }
}

TEST(CaveWalkable, PointsMapToCellsByFlooring) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.set_tile(1, 0, Tile::Wall);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y;
        bool walkable;
        const char* why;
    };
    const Case cases[] = {
        {-0.5, 10, false, "column -1"},
        {0, 0, true, "the first pixel"},
        {15.999, 3, true, "still column 0"},
        {16.0, 3, false, "column 1 holds Wall"},
        {511.999, 447.999, true, "the last pixel"},
        {512.0, 10, false, "column 32"},
        {10, 448.0, false, "row 28"},
        {10, -0.001, false, "row -1"},
        {1e300, 10, false, "far beyond the room"},
        {-1e300, 10, false, "far before the room"},
        {nan, 10, false, "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(cave.walkable(c.x, c.y), c.walkable);
    }
}

TEST(CaveWalkable, GeneratedCornerAndNeverGeneratedRoom) {
    Cave cave;
    EXPECT_FALSE(cave.walkable(100, 100)) << "all OutOfBounds before the first generate";
    EXPECT_FALSE(cave.box_walkable(Rect(100, 100, 110, 110)));
    cave.generate(8);
    EXPECT_FALSE(cave.walkable(0, 0)) << "the corner is ring rock";
}

TEST(CaveBoxWalkable, RoomEdgesAreTakenAtFaceValue) {
    Cave cave;
    fill(cave, Tile::Floor);
    struct Case {
        Rect box;
        bool walkable;
        const char* why;
    };
    const Case cases[] = {
        {Rect(500, 100, 512.0, 110), false, "right edge 512 is column 32"},
        {Rect(500, 100, std::nextafter(512.0, 0.0), 110), true, "just below 512 is column 31"},
        {Rect(100, 437, 110, 448.0), false, "bottom edge 448 is row 28"},
        {Rect(100, 437, 110, 447.99), true, "last row"},
        {Rect(-0.01, 100, 10, 110), false, "left edge before the room"},
        {Rect(100, -0.5, 110, 10), false, "top edge above the room"},
        {Rect(0, 0, 11.5, 9.5), true, "top-left corner of an open room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(cave.box_walkable(c.box), c.walkable);
    }
}

TEST(CaveBoxWalkable, OneBadCornerRefusesTheBox) {
    // Box corners in cells (4, 4), (5, 4), (4, 5) and (5, 5).
    const Rect box(70, 70, 82, 80);
    const int corners[4][2] = {{4, 4}, {5, 4}, {4, 5}, {5, 5}};
    Cave open;
    fill(open, Tile::Floor);
    ASSERT_TRUE(open.box_walkable(box));
    // Each blocker goes into each corner cell in turn, on a fresh copy of the open room, so
    // exactly one corner is bad.
    for (Tile blocker : {Tile::Chest, Tile::Water, Tile::Wall, Tile::OutOfBounds}) {
        for (const auto& corner : corners) {
            SCOPED_TRACE(testing::Message()
                         << "tile " << static_cast<int>(blocker) << " at " << corner[0] << ", " << corner[1]);
            Cave cave = open;
            cave.set_tile(corner[0], corner[1], blocker);
            EXPECT_FALSE(cave.box_walkable(box));
        }
    }
}

TEST(CaveBoxWalkable, OnlyTheCornersAreTested) {
    // Corners on three walkable kinds pass; so does rock between the corners of a box wider
    // than a cell, which the player's 12 x 10 box never is.
    Cave cave;
    fill(cave, Tile::Wall);
    // Puts Entrance at (4, 4), Exit at (6, 4) and Floor at (4, 6) and (6, 6), with Wall on the
    // other five cells of the block.
    paint(cave, {"E#X", "###", ".#."}, 4, 4);
    // 111.5 / 16 is about 6.97, so the right and bottom corners sit in column 6 and row 6, on Exit
    // and Floor.
    EXPECT_TRUE(cave.box_walkable(Rect(64, 64, 111.5, 111.5)));
    EXPECT_FALSE(cave.box_walkable(Rect(64, 64, 112, 111.5))) << "a right edge of 112 lies in column 7";
}

}  // namespace

/*
 * Checks the Cave grid: 32 x 28 cells addressed by column and row. Reads outside the grid return
 * the default OutOfBounds cell, and writes outside change nothing. Further tests cover the rock
 * count around a position and the edits made after generation: marking entrance and exit rows,
 * placing a chest with the room's own generator, and opening it. Each test builds a room with
 * fill, paint or generate, then compares cells, tiles or generator state with a copy taken before
 * the edit.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/cave.h"
#include "tests/support/pictures.h"
#include "tests/support/same_outputs.h"

namespace {

using Tile = Cave::Tile;

// ---- A new room and plain cell access ----

TEST(CaveGrid, NewRoomIsAllOutOfBounds) {
    const Cave cave;
    for (const Cave::Cell& cell : cave.cells) {
        ASSERT_EQ(cell, Cave::Cell{});
    }
    EXPECT_EQ(Cave::Cell{}.tile, Tile::OutOfBounds);
    EXPECT_FALSE(cave.has_treasure());
    // The room's generator starts equal to a default-constructed std::mt19937, whose default seed
    // is 5489.
    EXPECT_TRUE(same_outputs(cave.rng, std::mt19937(5489u)));
}

TEST(CaveGrid, ReadsOutsideTheGridAnswerOutOfBounds) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.set_tile(31, 27, Tile::Water);
    cave.set_tile(0, 0, Tile::Chest);
    struct Case {
        int x, y;
        Tile tile;
    };
    const Case cases[] = {
        {-1, 0, Tile::OutOfBounds},
        {32, 0, Tile::OutOfBounds},
        {0, 28, Tile::OutOfBounds},
        {0, -1, Tile::OutOfBounds},
        {-2147483647 - 1, 5, Tile::OutOfBounds},
        {5, 2147483647, Tile::OutOfBounds},
        {31, 27, Tile::Water},
        {0, 0, Tile::Chest},
        {16, 14, Tile::Floor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(cave.get_tile(c.x, c.y), c.tile);
        EXPECT_EQ(cave.get_cell(c.x, c.y).tile, c.tile);
    }
    EXPECT_EQ(cave.get_cell(-1, 3), Cave::Cell{}) << "outside: the default cell, sprite 0";
    // The chest set at (0, 0) got sprite 72 from set_tile alone.
    EXPECT_EQ(cave.get_cell(0, 0).sprite, 72);
}

TEST(CaveGrid, WritesOutsideTheGridChangeNothing) {
    Cave cave;
    cave.generate(3);
    const auto before = cave.cells;
    cave.set_tile(-1, 0, Tile::Floor);
    cave.set_tile(32, 27, Tile::Chest);
    cave.set_tile(0, 28, Tile::Water);
    cave.set_visible(-1, -1, true);
    cave.set_visible(32, 0, true);
    // Comparing the whole array shows that no outside write landed in some other cell.
    EXPECT_EQ(cave.cells, before);
}

TEST(CaveGrid, SetTileGivesChestsTheirSpritesAndLeavesOthers) {
    Cave cave;
    cave.cells[5].sprite = 19;
    cave.set_tile(5, 0, Tile::Hole);
    EXPECT_EQ(cave.get_cell(5, 0).sprite, 19) << "other tiles wait for the sprite pass";
    cave.set_tile(5, 0, Tile::Chest);
    EXPECT_EQ(cave.get_cell(5, 0).sprite, 72);
    cave.set_tile(5, 0, Tile::OpenChest);
    EXPECT_EQ(cave.get_cell(5, 0).sprite, 73);
}

TEST(CaveGrid, SetVisibleNeverClearsSeen) {
    Cave cave;
    cave.set_visible(4, 4, false);
    EXPECT_FALSE(cave.get_cell(4, 4).seen) << "hiding an unseen cell does not make it seen";
    cave.set_visible(4, 4, true);
    EXPECT_TRUE(cave.get_cell(4, 4).visible);
    EXPECT_TRUE(cave.get_cell(4, 4).seen);
    cave.set_visible(4, 4, false);
    EXPECT_FALSE(cave.get_cell(4, 4).visible);
    EXPECT_TRUE(cave.get_cell(4, 4).seen);
}

TEST(CaveGrid, WallsNearCountsRockAndPositionsOutside) {
    // Floor everywhere but a Hole, a Water and an Entrance near (10, 10).
    Cave cave;
    fill(cave, Tile::Floor);
    cave.set_tile(9, 9, Tile::Hole);
    cave.set_tile(11, 11, Tile::Water);
    cave.set_tile(10, 11, Tile::Entrance);
    Cave walls;
    fill(walls, Tile::Wall);
    struct Case {
        const Cave* cave;
        int x, y, radius, count;
        const char* why;
    };
    // At (0, 0) with radius 1, 3 + 3 - 1 = 5 positions have x or y of -1. At (31, 27) with radius
    // 2, only 9 of the 25 positions are inside, so 16 count. The huge square counts its 201 * 201
    // - 896 outside positions plus the Hole and the Water.
    const Case cases[] = {
        {&cave, 0, 0, 1, 5, "five positions of the corner's block lie outside"},
        {&cave, 0, 0, 0, 0, "radius 0 is the cell itself"},
        {&cave, 10, 10, 1, 2, "Hole and Water are rock, Entrance is not"},
        {&cave, 10, 10, -1, 0, "negative radius"},
        {&cave, 31, 27, 2, 16, "25 positions, 9 inside"},
        {&cave, -1, 5, 1, 6, "centre outside the grid"},
        {&cave, 16, 14, 100, 201 * 201 - 896 + 2, "all of the room inside a huge square"},
        {&walls, 16, 14, 2, 25, "all rock"},
        {&walls, 31, 0, 1, 9, "all rock at a corner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.cave->walls_near(c.x, c.y, c.radius), c.count);
    }
}

// ---- Edits made by the floor and the play screen ----

TEST(CaveEdits, MakeExitMarksOnlyTheFloorOfItsRow) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.fill_borders();
    // fill_borders makes the ring Wall, so row 27 is rock except Floor at columns 5 to 7 and a
    // Chest at 8.
    paint(cave, {"...C"}, 5, 27);
    paint(cave, {".."}, 20, 0);
    const Cave before = cave;

    // Only Floor turns into the given tile; the Chest and the ring Wall stay as they were.
    cave.make_exit(27, Tile::Entrance);
    EXPECT_EQ(picture_of(cave, 0, 27, 32, 1)[0], "#####EEEC#######################");
    EXPECT_EQ(picture_of(cave, 0, 0, 32, 27), picture_of(before, 0, 0, 32, 27)) << "other rows untouched";

    cave.make_exit(0, Tile::Exit);
    EXPECT_EQ(picture_of(cave, 0, 0, 32, 1)[0], "####################XX##########");

    // Rows -1 and 28 lie outside 0 to 27, and make_exit leaves every cell unchanged there.
    for (int row : {-1, 28}) {
        Cave other = before;
        other.make_exit(row, Tile::Exit);
        EXPECT_EQ(other.cells, before.cells) << row;
    }
}

TEST(CaveEdits, TreasureLandsOnTheOnlyOpenCellInRange) {
    Cave cave;
    fill(cave, Tile::Wall);
    // Chests land only in columns 2 to 29 and rows 2 to 25, as the next test checks, so (1, 1) is
    // never a candidate.
    cave.set_tile(1, 1, Tile::Floor);  // outside the drawing range
    cave.set_tile(7, 9, Tile::Floor);
    EXPECT_FALSE(cave.has_treasure());
    cave.add_treasure();
    EXPECT_EQ(cave.get_cell(7, 9).tile, Tile::Chest);
    EXPECT_EQ(cave.get_cell(7, 9).sprite, 72);
    EXPECT_EQ(cave.get_tile(1, 1), Tile::Floor);
    EXPECT_TRUE(cave.has_treasure());
}

TEST(CaveEdits, TreasureInAGeneratedRoomTakesOneFloorCellInRange) {
    for (std::uint32_t seed : {0u, 9u, 5489u}) {
        SCOPED_TRACE(seed);
        Cave cave;
        cave.generate(seed);
        const Cave before = cave;
        cave.add_treasure();
        int changed = 0;
        for (int y = 0; y < Cave::height; ++y) {
            for (int x = 0; x < Cave::width; ++x) {
                if (cave.get_tile(x, y) == before.get_tile(x, y)) continue;
                ++changed;
                EXPECT_EQ(before.get_tile(x, y), Tile::Floor);
                EXPECT_EQ(cave.get_tile(x, y), Tile::Chest);
                EXPECT_TRUE(x >= 2 && x <= 29 && y >= 2 && y <= 25) << x << ", " << y;
            }
        }
        EXPECT_EQ(changed, 1);
    }
}

TEST(CaveEdits, TreasureWithNowhereToGoChangesNothing) {
    // Left as written this would draw forever; a room with no Floor in range gets no chest.
    for (Tile background : {Tile::OutOfBounds, Tile::Wall}) {
        Cave cave;
        fill(cave, background);
        cave.set_tile(1, 1, Tile::Floor);
        const Cave before = cave;
        cave.add_treasure();
        EXPECT_EQ(cave.cells, before.cells);
        // An unchanged generator shows that no random draw was taken when no cell qualified.
        EXPECT_TRUE(cave.rng == before.rng) << "no draws taken";
    }
}

TEST(CaveEdits, OpenChestOpensTheFirstChestOnce) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.set_tile(9, 3, Tile::Chest);
    cave.set_tile(2, 4, Tile::Chest);
    cave.open_chest();
    // In row-major order (9, 3) is index 105 and (2, 4) is index 130, so (9, 3) opens first even
    // though its column is larger.
    EXPECT_EQ(cave.get_cell(9, 3), (Cave::Cell{Tile::OpenChest, false, false, 73})) << "first in row-major order";
    EXPECT_EQ(cave.get_tile(2, 4), Tile::Chest);

    Cave one;
    fill(one, Tile::Floor);
    one.set_tile(9, 3, Tile::Chest);
    one.open_chest();
    const Cave opened = one;
    one.open_chest();
    EXPECT_EQ(one.cells, opened.cells) << "a second call finds no chest";
    EXPECT_TRUE(one.has_treasure()) << "an open chest is still treasure";
}

}  // namespace

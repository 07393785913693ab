#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/cave.h"
#include "tests/support/pictures.h"
#include "tests/support/same_outputs.h"

namespace {

using Tile = Cave::Tile;

// A room with every cell of `picture` (28 rows of 32) set; shorter pictures fill the rest with Wall.
Cave room(const Picture& picture) {
    return cave_from(picture, Tile::Wall);
}

Picture rows(int count, const std::string& row) {
    return Picture(static_cast<std::size_t>(count), row);
}

// ---- A new room and plain cell access ----

TEST(CaveGrid, NewRoomIsAllOutOfBounds) {
    const Cave cave;
    for (const Cave::Cell& cell : cave.cells) {
        ASSERT_EQ(cell, Cave::Cell{});
    }
    EXPECT_EQ(Cave::Cell{}.tile, Tile::OutOfBounds);
    EXPECT_FALSE(cave.has_treasure());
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
        {-1, 0, Tile::OutOfBounds}, {32, 0, Tile::OutOfBounds}, {0, 28, Tile::OutOfBounds},
        {0, -1, Tile::OutOfBounds}, {-2147483647 - 1, 5, Tile::OutOfBounds}, {5, 2147483647, Tile::OutOfBounds},
        {31, 27, Tile::Water},      {0, 0, Tile::Chest},           {16, 14, Tile::Floor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(cave.get_tile(c.x, c.y), c.tile);
        EXPECT_EQ(cave.get_cell(c.x, c.y).tile, c.tile);
    }
    EXPECT_EQ(cave.get_cell(-1, 3), Cave::Cell{}) << "outside: the default cell, sprite 0";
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

// ---- The automaton step ----

TEST(CaveSmooth, AllWallStaysAllWall) {
    for (bool open_rule : {false, true}) {
        SCOPED_TRACE(open_rule);
        Cave cave;
        fill(cave, Tile::Wall);
        cave.smooth(open_rule);
        EXPECT_EQ(picture_of(cave), rows(28, std::string(32, '#')));
    }
}

TEST(CaveSmooth, AllFloorTurnsTheCornersAndWithTheOpenRuleTheMiddle) {
    // Corners see 5 outside positions in their 3 x 3 block; cells whose 5 x 5 block lies wholly
    // inside see fewer than 3 rock positions, which the open-area rule fills.
    Picture corners = rows(28, std::string(32, '.'));
    for (int y : {0, 27}) {
        for (int x : {0, 31}) corners[y][x] = '#';
    }
    Picture middle = corners;
    for (int y = 2; y <= 25; ++y) {
        for (int x = 2; x <= 29; ++x) middle[y][x] = '#';
    }
    struct Case {
        bool open_rule;
        const Picture* after;
    };
    for (const Case& c : {Case{false, &corners}, Case{true, &middle}}) {
        SCOPED_TRACE(c.open_rule);
        Cave cave;
        fill(cave, Tile::Floor);
        cave.smooth(c.open_rule);
        EXPECT_EQ(picture_of(cave), *c.after) << to_string(picture_of(cave));
    }
}

TEST(CaveSmooth, CountsEveryUnwalkableTileAsRockAndForgetsSpritesAndSight) {
    // Hole, Water and Chest count as rock: the block of them becomes a plus of Wall (its
    // corners see only 4 rock cells) with the lone Floor at its centre walled in.
    // Entrance and Exit count as open ground.
    Cave cave;
    fill(cave, Tile::Floor);
    paint(cave, {"o~C", "o.C", "~~o"}, 10, 10);
    paint(cave, {"EXE", "X.X", "EXE"}, 20, 10);
    cave.calculate_visibility(16, 14, 30);
    cave.pick_all_sprites();
    cave.smooth(false);
    EXPECT_EQ(picture_of(cave, 9, 9, 5, 5), (Picture{".....", "..#..", ".###.", "..#..", "....."}));
    EXPECT_EQ(picture_of(cave, 19, 9, 5, 5), rows(5, "....."));
    for (const Cave::Cell& cell : cave.cells) {
        ASSERT_FALSE(cell.visible);
        ASSERT_FALSE(cell.seen);
        ASSERT_EQ(cell.sprite, 0);
    }
}

TEST(CaveSmooth, ReadsOnlyTheOldGrid) {
    // (11, 11) has 7 rock cells in its block and turns to Wall; (12, 12) has 4 and stays Floor.
    // Updated in place, the new Wall at (11, 11) would make it 5.
    Cave cave;
    fill(cave, Tile::Floor);
    paint(cave, {"###..", "#.##.", "##...", ".#..."}, 10, 10);
    cave.smooth(false);
    EXPECT_EQ(cave.get_tile(11, 11), Tile::Wall);
    EXPECT_EQ(cave.get_tile(12, 12), Tile::Floor);
}

// ---- Flood fill ----

TEST(CaveFloodFill, FillsOneFourConnectedRegion) {
    struct Case {
        const char* what;
        int x, y;
        Tile from, to;
        int changed;
        Picture after;
    };
    const Picture before = {
        "..#.#",
        ".##..",
        "#..#.",
        "#..#.",
    };
    const Case cases[] = {
        {"diagonal neighbours are not joined", 0, 0, Tile::Floor, Tile::Hole, 3,
         {"oo#.#", "o##..", "#..#.", "#..#."}},
        {"a region reaching round a corner", 4, 3, Tile::Floor, Tile::Water, 5,
         {"..#~#", ".##~~", "#..#~", "#..#~"}},
        {"fills Wall as well", 2, 1, Tile::Wall, Tile::Hole, 3, {"..o.#", ".oo..", "#..#.", "#..#."}},
        {"a start outside the grid", -1, 0, Tile::Floor, Tile::Hole, 0, before},
        {"a start not holding the tile", 2, 0, Tile::Floor, Tile::Hole, 0, before},
        {"the same tile on both sides", 0, 0, Tile::Floor, Tile::Floor, 0, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cave cave = room(before);
        EXPECT_EQ(cave.flood_fill(c.x, c.y, c.from, c.to), c.changed);
        EXPECT_EQ(picture_of(cave, 0, 0, 5, 4), c.after) << to_string(picture_of(cave, 0, 0, 5, 4));
        EXPECT_EQ(cave.get_tile(5, 0), Tile::Wall) << "nothing leaks past the region";
    }
}

TEST(CaveFloodFill, FillsTheWholeGridWithoutRecursion) {
    Cave cave;
    fill(cave, Tile::Floor);
    EXPECT_EQ(cave.flood_fill(31, 27, Tile::Floor, Tile::Chest), 896);
    for (const Cave::Cell& cell : cave.cells) {
        ASSERT_EQ(cell.tile, Tile::Chest);
        ASSERT_EQ(cell.sprite, 72) << "chests written by a fill get their sprite";
    }
}

// ---- Keeping the main region ----

// Floor in the first `cells` interior cells in row-major order (columns 1-30 from row 1),
// so the region is one piece, plus a separate pocket at the bottom left.
Cave region_of(int cells) {
    Cave cave;
    fill(cave, Tile::Wall);
    for (int i = 0; i < cells; ++i) {
        cave.set_tile(1 + i % 30, 1 + i / 30, Tile::Floor);
    }
    paint(cave, {"..", ".."}, 2, 24);
    return cave;
}

TEST(CaveKeepBiggest, NeedsHalfTheGrid) {
    // 448 cells: rows 1-14 full (420) and 28 of row 15, so (16, 14) is inside.
    Cave big = region_of(448);
    ASSERT_TRUE(big.keep_only_biggest());
    int floor = 0;
    for (const Cave::Cell& cell : big.cells) floor += cell.tile == Tile::Floor ? 1 : 0;
    EXPECT_EQ(floor, 448);
    EXPECT_EQ(picture_of(big, 2, 24, 2, 2), rows(2, "##")) << "other pockets become rock";
    EXPECT_EQ(big.get_tile(16, 14), Tile::Floor);

    Cave small = region_of(447);
    EXPECT_FALSE(small.keep_only_biggest());
    EXPECT_EQ(small.get_tile(16, 14), Tile::Marker) << "a refused region is left marked";
    EXPECT_EQ(picture_of(small, 2, 24, 2, 2), rows(2, "..")) << "a refused room is not cleaned";
}

TEST(CaveKeepBiggest, WalksDownTheMiddleColumnFromTheCentre) {
    struct Case {
        const char* what;
        Picture column;  // column 16 from row 14 down, written in a 1-wide picture
        bool kept;
    };
    const Case cases[] = {
        {"open at the centre", {"."}, true},
        {"rock down to row 16", {"#", "#", "."}, true},
        {"rock down to the last row", rows(14, "#"), false},
        {"a hole below the rock starts no region", {"#", "o", "."}, false},
        {"an OutOfBounds cell ends the walk", {"#", "_", "."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole room open except column 16 below the centre; the column's openings join it.
        Cave cave;
        fill(cave, Tile::Floor);
        cave.fill_borders();
        for (int y = 14; y < 27; ++y) cave.set_tile(16, y, Tile::Wall);
        paint(cave, c.column, 16, 14);
        EXPECT_EQ(cave.keep_only_biggest(), c.kept);
    }
}

// ---- Holes and pools ----

// Open room in a ring of rock, with rows of rock islands of 7 and 8 cells.
Cave islands() {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.fill_borders();
    for (int y = 3; y <= 23; y += 2) {
        paint(cave, {"#######.########.#######"}, 2, y);
    }
    return cave;
}

TEST(CaveHoles, TurnWholeIslandsOfAtMostSevenCells) {
    Cave cave = islands();
    cave.add_hole();
    int holes = 0;
    for (int y = 3; y <= 23; y += 2) {
        SCOPED_TRACE(y);
        const std::string row = picture_of(cave, 0, y, 32, 1)[0];
        const std::string first = row.substr(2, 7), middle = row.substr(10, 8), last = row.substr(19, 7);
        for (const std::string& island : {first, last}) {
            EXPECT_TRUE(island == "#######" || island == "ooooooo") << row;
            holes += island[0] == 'o' ? 1 : 0;
        }
        EXPECT_EQ(middle, "########") << "an island of 8 stays rock";
    }
    EXPECT_GT(holes, 0) << "49 attempts on islands covering a fifth of the range find some";
    Cave rock_only = cave;
    for (Cave::Cell& cell : rock_only.cells) {
        if (cell.tile == Tile::Hole) cell.tile = Tile::Wall;
    }
    EXPECT_EQ(picture_of(rock_only), picture_of(islands())) << "nothing else changes";
}

TEST(CaveSpice, FillsOneIslandThatDoesNotReachTheRing) {
    // A spur of rock joined to the ring, and a big island below it.
    Cave cave;
    fill(cave, Tile::Floor);
    cave.fill_borders();
    paint(cave, {std::string(10, '#')}, 1, 5);
    paint(cave, rows(16, std::string(20, '#')), 8, 10);
    const Cave before = cave;
    for (Tile tile : {Tile::Water, Tile::Lava}) {
        SCOPED_TRACE(static_cast<int>(tile));
        cave = before;
        cave.add_spice(tile);
        Picture expected = picture_of(before);
        for (int y = 10; y < 26; ++y) expected[y].replace(8, 20, std::string(20, tile_char(tile)));
        EXPECT_EQ(picture_of(cave), expected) << to_string(picture_of(cave));
    }
}

TEST(CaveSpice, LeavesRockJoinedToTheRingAlone) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.fill_borders();
    paint(cave, rows(20, std::string(10, '#')), 1, 3);  // a block grown out of the left ring
    const Picture before = picture_of(cave);
    cave.add_spice(Tile::Water);
    EXPECT_EQ(picture_of(cave), before) << "every attempt undone";
}

// ---- Edits made by the floor and the play screen ----

TEST(CaveEdits, MakeExitMarksOnlyTheFloorOfItsRow) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.fill_borders();
    paint(cave, {"...C"}, 5, 27);
    paint(cave, {".."}, 20, 0);
    const Cave before = cave;

    cave.make_exit(27, Tile::Entrance);
    EXPECT_EQ(picture_of(cave, 0, 27, 32, 1)[0], "#####EEEC#######################");
    EXPECT_EQ(picture_of(cave, 0, 0, 32, 27), picture_of(before, 0, 0, 32, 27)) << "other rows untouched";

    cave.make_exit(0, Tile::Exit);
    EXPECT_EQ(picture_of(cave, 0, 0, 32, 1)[0], "####################XX##########");

    for (int row : {-1, 28}) {
        Cave other = before;
        other.make_exit(row, Tile::Exit);
        EXPECT_EQ(other.cells, before.cells) << row;
    }
}

TEST(CaveEdits, TreasureLandsOnTheOnlyOpenCellInRange) {
    Cave cave;
    fill(cave, Tile::Wall);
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
        EXPECT_TRUE(cave.rng == before.rng) << "no draws taken";
    }
}

TEST(CaveEdits, OpenChestOpensTheFirstChestOnce) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.set_tile(9, 3, Tile::Chest);
    cave.set_tile(2, 4, Tile::Chest);
    cave.open_chest();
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

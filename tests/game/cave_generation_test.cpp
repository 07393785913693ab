/*
 * Tests the cave generator, first on whole rooms and then stage by stage: the smoothing automaton,
 * flood fill, keeping the main open region, and turning rock islands into holes or pools. Whole
 * rooms are checked against the step-by-step reference room for many seeds, for ring, region and
 * island rules, for repeatability after earlier edits, and against pinned pictures. The stage
 * tests build small grids with the picture and paint helpers, call one Cave method, and compare
 * the result as pictures so a failure prints the tiles. Several tests reuse one Cave across seeds,
 * so each generate call must overwrite all earlier state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/cave.h"
#include "tests/support/pictures.h"
#include "tests/support/regions.h"
#include "tests/support/step_by_step_room.h"

namespace {

using Tile = Cave::Tile;

// A room with every cell of `picture` (28 rows of 32) set; shorter pictures fill the rest with Wall.
Cave room(const Picture& picture) { return cave_from(picture, Tile::Wall); }

// A picture of `count` identical rows; rows(28, std::string(32, '#')) is a whole room of Wall.
Picture rows(int count, const std::string& row) { return Picture(static_cast<std::size_t>(count), row); }

// Sizes of the 4-connected regions of `tile`, and whether any of them borders a Wall.
struct Regions {
    // One cell count per region, in the order regions() yields them.
    std::vector<int> sizes;
    // Shared by all regions of the tile, so a single region bordering Wall sets it for the whole
    // result.
    bool touches_wall = false;
};

// Collects the regions of cells holding `tile`, then checks the four neighbours of every cell in
// them; neighbours off the grid are also passed to get_tile and count only if it reports Wall for
// them.
Regions regions_of(const Cave& cave, Tile tile) {
    Regions found;
    const auto holds = [&](int x, int y) { return cave.get_tile(x, y) == tile; };
    for (const std::vector<int>& region : regions(Cave::width, Cave::height, holds)) {
        found.sizes.push_back(static_cast<int>(region.size()));
        for (int cell : region) {
            // Region cells are row-major indices: with width 32, cell 70 is x = 6, y = 2.
            const int x = cell % Cave::width;
            const int y = cell / Cave::width;
            // Only the four orthogonal neighbours count, matching the 4-connected regions; a Wall
            // touching only diagonally does not set the flag.
            for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                found.touches_wall = found.touches_wall || cave.get_tile(nx, ny) == Tile::Wall;
            }
        }
    }
    return found;
}

// ---- Whole rooms ----

TEST(CaveGenerate, MatchesTheStepByStepRecipeTileForTileAndDrawForDraw) {
    // Both caves are reused across all 600 generations, so any state generate failed to reset
    // would show as a mismatch on a later seed.
    Cave cave;
    Cave expected;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        // Spread the seeds over the whole 32-bit range as well as the small ones.
        const std::uint32_t spread = seed * 2654435761u;
        for (std::uint32_t s : {seed, spread}) {
            SCOPED_TRACE(s);
            cave.generate(s);
            generate_step_by_step(expected, s);
            // Tiles are compared as picture strings first so a failure prints the room; the full
            // cells comparison then also covers flags and sprites.
            ASSERT_EQ(to_string(picture_of(cave)), to_string(picture_of(expected)));
            ASSERT_EQ(cave.cells, expected.cells) << "flags and sprites are reset too";
            // Comparing generator states after the room catches a different number of draws even
            // when every tile matches.
            ASSERT_TRUE(cave.rng == expected.rng) << "the room consumed a different number of draws";
        }
    }
}

TEST(CaveGenerate, KeepsItsPromisesOverManySeeds) {
    Cave cave;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        // Wrapping arithmetic again: seed 0 gives 2891336453, and each further seed adds 747796405
        // modulo 2^32.
        const std::uint32_t s = seed * 747796405u + 2891336453u;
        SCOPED_TRACE(s);
        cave.generate(s);

        // The outer ring, rows 0 and height - 1 and columns 0 and width - 1, must be Wall for
        // every seed.
        for (int i = 0; i < Cave::width; ++i) {
            ASSERT_EQ(cave.get_tile(i, 0), Tile::Wall) << "top ring";
            ASSERT_EQ(cave.get_tile(i, Cave::height - 1), Tile::Wall) << "bottom ring";
        }
        for (int i = 0; i < Cave::height; ++i) {
            ASSERT_EQ(cave.get_tile(0, i), Tile::Wall) << "left ring";
            ASSERT_EQ(cave.get_tile(Cave::width - 1, i), Tile::Wall) << "right ring";
        }
        // A finished room holds only these four kinds, so no Marker or other working tile may be
        // left behind.
        for (const Cave::Cell& cell : cave.cells) {
            ASSERT_TRUE(cell.tile == Tile::Floor || cell.tile == Tile::Wall || cell.tile == Tile::Hole ||
                        cell.tile == Tile::Water);
            ASSERT_FALSE(cell.visible);
            ASSERT_FALSE(cell.seen);
            ASSERT_EQ(cell.sprite, 0);
        }

        const Regions floor = regions_of(cave, Tile::Floor);
        ASSERT_EQ(floor.sizes.size(), 1u) << "one open region\n" << to_string(picture_of(cave));
        // 448 is half of the 32 x 28 = 896 cells, the same threshold
        // CaveKeepBiggest.NeedsHalfTheGrid pins.
        EXPECT_GE(floor.sizes[0], 448);
        // Holes and pools were rock when the open region was chosen, so the walk down the
        // middle column passes over them too.
        int row = 14;
        // Walks down column 16 from the centre row, over Wall, Hole and Water only, until the
        // first Floor; leaving the loop with row equal to height means no Floor was found.
        while (row < Cave::height && cave.get_tile(16, row) != Tile::Floor) {
            const Tile t = cave.get_tile(16, row);
            ASSERT_TRUE(t == Tile::Wall || t == Tile::Hole || t == Tile::Water) << row;
            ++row;
        }
        EXPECT_LT(row, Cave::height) << "the open region reaches the middle column below its centre";

        const Regions holes = regions_of(cave, Tile::Hole);
        // Seven cells is the largest island add_hole turns; see CaveHoles below.
        for (int size : holes.sizes) EXPECT_LE(size, 7) << "holes are small islands";
        // A hole region next to Wall would mean only part of a rock island was turned.
        EXPECT_FALSE(holes.touches_wall) << "a hole is a whole rock island";

        const Regions water = regions_of(cave, Tile::Water);
        // At most one Water region, so at most one pool per room.
        EXPECT_LE(water.sizes.size(), 1u) << "at most one pool";
        EXPECT_FALSE(water.touches_wall) << "a pool is a whole rock island";
    }
}

// b is first generated from another seed and then edited, given sprites and sight; regenerating it
// with 77 must match a fresh room from 77 in cells and in generator state.
TEST(CaveGenerate, SameSeedSameRoomWhateverCameBefore) {
    Cave a;
    Cave b;
    a.generate(77);
    b.generate(1234);
    b.add_treasure();
    b.make_exit(27, Tile::Entrance);
    b.pick_all_sprites();
    b.calculate_visibility(16, 14, 8);

    b.generate(77);
    EXPECT_EQ(b.cells, a.cells) << "a regenerated room forgets its edits, sprites and sight";
    EXPECT_TRUE(b.rng == a.rng);
}

// Golden rooms, stored as pictures (one character a tile, see pictures.h) so that a failure
// shows where a room changed. They were looked at by eye when pinned. Any change to the recipe,
// to the generator's draws or to their order shows here.

struct PinnedRoom {
    // Seed passed to generate.
    std::uint32_t seed;
    // Expected room, one character per tile: '#' Wall, '.' Floor, '~' Water, 'o' Hole, as the
    // other tests here paint them.
    Picture tiles;
};

// Four seeds are pinned, including 0 and the largest 32-bit seed.
TEST(CaveGenerate, PinnedRoomsKeepTheirTiles) {
    // clang-format off
    const PinnedRoom pins[] = {
        {0u,
         {
             "################################",
             "###########.........#####..#####",
             "####..####..........####......##",
             "###....##......###..####.......#",
             "##.............####..##........#",
             "##.............####...........##",
             "##.............####..........###",
             "#......~~~~...####...........###",
             "#.....~~~~~~..####............##",
             "#.....~~~~~~..####..#.....##...#",
             "##....~~~~~....##..###...####..#",
             "##....~~~..........###....###..#",
             "#....~~~..........#####....#...#",
             "#.....~.........#########.....##",
             "#..............###########....##",
             "#..............###########....##",
             "##..............#########.....##",
             "###......####....#####........##",
             "###.....#####.....###.........##",
             "###.....####..................##",
             "###...........................##",
             "###............................#",
             "###...........###..............#",
             "##............####.....#.......#",
             "##....##.......#########.......#",
             "###..####......##########......#",
             "##########....##############..##",
             "################################",
         }},
        {1u,
         {
             "################################",
             "########..#####.....############",
             "#######.............#######...##",
             "#######............#######.....#",
             "######.............######......#",
             "######.............####.......##",
             "#####..............###......####",
             "#####.........##..####.....#####",
             "####......###########.....######",
             "####.....###########......######",
             "###......#######...........#####",
             "##......#######............#####",
             "#.......######............######",
             "#........#####..........########",
             "##.......#####.........#########",
             "###.......#####........#########",
             "####......#####........#####..##",
             "####.....#####........#####....#",
             "#####....####.........####.....#",
             "######....##...........##......#",
             "######..........#..............#",
             "######..o......###.............#",
             "#####...oo....###..............#",
             "####....o....###...............#",
             "###.........####...............#",
             "###........######.###..........#",
             "###....##################......#",
             "################################",
         }},
        {5489u,
         {
             "################################",
             "#......#########################",
             "#........#####...........#######",
             "#...##.....................#####",
             "#..####.....................####",
             "#..####..............##......###",
             "#..####.............####......##",
             "#...##....##...##...#####.....##",
             "#........########....#####...###",
             "#........########....###########",
             "##........####......############",
             "##........###.......############",
             "###......###.........###########",
             "###########...........##########",
             "########...............#########",
             "##..###.................########",
             "#........................#######",
             "#..........#######........######",
             "##........#########...o...######",
             "##...oo...#########..ooo..######",
             "##.........########...o...######",
             "#...........#######........#####",
             "#............######...........##",
             "#.............#####............#",
             "#..............####............#",
             "#..............####............#",
             "#....##.......#####....###.....#",
             "################################",
         }},
        {0xffffffffu,
         {
             "################################",
             "####..###############.........##",
             "###....####.########...........#",
             "##.....###...#######...........#",
             "#......###....#####............#",
             "#.....#####....###.............#",
             "#.....#####.........########...#",
             "#.....####.........##########..#",
             "#....#####.........######.###..#",
             "#....#####...##............##..#",
             "#.....###...####..........######",
             "##..........####...#############",
             "##...........##...########....##",
             "##................######.......#",
             "#................####..........#",
             "#..............#####...........#",
             "#......#......######...........#",
             "##....###.....#####............#",
             "###....##......###.............#",
             "###....###.....................#",
             "##.....####...................##",
             "##.....####...................##",
             "##......##..............~~~...##",
             "#.......................~~~~..##",
             "#.......................~~~...##",
             "##.................###........##",
             "#####......##.....#####......###",
             "################################",
         }},
    };
    // clang-format on
    Cave cave;
    // One Cave is reused, so each pinned room also relies on generate discarding the room before
    // it.
    for (const PinnedRoom& pin : pins) {
        SCOPED_TRACE(pin.seed);
        cave.generate(pin.seed);
        EXPECT_EQ(to_string(picture_of(cave)), to_string(pin.tiles));
    }
}

// ---- The automaton step ----

TEST(CaveSmooth, AllWallStaysAllWall) {
    // With no Floor anywhere, neither rule has anything to change.
    for (bool open_rule : {false, true}) {
        SCOPED_TRACE(open_rule);
        Cave cave;
        fill(cave, Tile::Wall);
        cave.smooth(open_rule);
        EXPECT_EQ(picture_of(cave), rows(28, std::string(32, '#')));
    }
}

// Corners turn because 5 outside positions reach the Wall threshold, while edge cells see only 3
// and stay Floor. With the open rule, (2, 2) has a 5 x 5 block spanning 0..4 that is wholly inside
// and all Floor, so 0 rock fills it; (1, 1) has a block that reaches outside the grid, so it keeps
// its Floor.
TEST(CaveSmooth, AllFloorTurnsTheCornersAndWithTheOpenRuleTheMiddle) {
    // Corners see 5 outside positions in their 3 x 3 block; cells whose 5 x 5 block lies wholly
    // inside see fewer than 3 rock positions, which the open-area rule fills.
    Picture corners = rows(28, std::string(32, '.'));
    // The four corner cells (0, 0), (31, 0), (0, 27) and (31, 27).
    for (int y : {0, 27}) {
        for (int x : {0, 31}) corners[y][x] = '#';
    }
    Picture middle = corners;
    // A 5 x 5 block lies wholly inside when x - 2 >= 0 and x + 2 <= 31, giving columns 2..29 and
    // rows 2..25.
    for (int y = 2; y <= 25; ++y) {
        for (int x = 2; x <= 29; ++x) middle[y][x] = '#';
    }
    struct Case {
        bool open_rule;
        const Picture* after;
    };
    // The cases hold a pointer to their expected picture, so the pictures are not copied.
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
    // Worked count: (11, 10) sees o ~ C in its own row and o . C below it, which is 5 rock, so it
    // becomes Wall. (11, 11) sees 8 and also becomes Wall.
    fill(cave, Tile::Floor);
    paint(cave, {"o~C", "o.C", "~~o"}, 10, 10);
    // This block comes out as plain Floor, so smooth writes only Floor or Wall and does not keep
    // Entrance or Exit.
    paint(cave, {"EXE", "X.X", "EXE"}, 20, 10);
    // Sight and sprites are set before smoothing so the loop below shows that smooth clears them.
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
    // The painted rows cover (10..14, 10..13); the 3 x 3 around (12, 12) holds 2 + 1 + 1 = 4 rock.
    paint(cave, {"###..", "#.##.", "##...", ".#..."}, 10, 10);
    cave.smooth(false);
    EXPECT_EQ(cave.get_tile(11, 11), Tile::Wall);
    EXPECT_EQ(cave.get_tile(12, 12), Tile::Floor);
}

TEST(CaveSmooth, MatchesTheCellByCellCountsOnMixedGrids) {
    // Every tile kind, OutOfBounds included, scattered at random: the box sums must count
    // exactly what walking each block counts.
    std::mt19937 scatter(2024u);
    for (int grid = 0; grid < 40; ++grid) {
        SCOPED_TRACE(grid);
        Cave cave;
        for (int i = 0; i < Cave::width * Cave::height; ++i) {
            // Raw values below 12 are cast straight to Tile, covering every kind the existing
            // comment mentions.
            const auto tile = static_cast<Tile>(static_cast<std::uint32_t>(scatter()) % 12u);
            // Mostly Floor and Wall, so both rules get cells on each side of their thresholds.
            const Tile t = scatter() % 3u == 0 ? tile : (scatter() % 2u == 0 ? Tile::Floor : Tile::Wall);
            cave.cells[i].tile = t;
        }
        // Even grids use the open-area rule and odd grids do not, so both rules are compared.
        const bool open_rule = grid % 2 == 0;
        // The copy is taken before smoothing, so the reference starts from the same grid.
        Cave expected = cave;
        cave.smooth(open_rule);
        smooth_cell_by_cell(expected, open_rule);
        for (int i = 0; i < Cave::width * Cave::height; ++i) {
            // The failure message prints x, y from the index with a width of 32.
            ASSERT_EQ(cave.cells[i], expected.cells[i]) << "cell " << i % 32 << ", " << i / 32;
        }
    }
}

// ---- Flood fill ----

TEST(CaveFloodFill, FillsOneFourConnectedRegion) {
    // Start position, the tile to replace and its replacement, the count flood_fill must return,
    // and the 5 x 4 corner afterwards.
    struct Case {
        const char* what;
        int x, y;
        Tile from, to;
        int changed;
        Picture after;
    };
    // room() pads this to a full room of Wall, so column 5 and row 4 onward are Wall.
    const Picture before = {
        "..#.#",
        ".##..",
        "#..#.",
        "#..#.",
    };
    // Traces: from (0, 0) the region is (0, 0), (1, 0), (0, 1), because (1, 1) is rock. From (4,
    // 3) it climbs through (4, 2) and (4, 1) to (3, 1) and (3, 0), which is 5 cells. From the Wall
    // at (2, 1) it takes (2, 0) and (1, 1), which is 3 cells. The last three cases change nothing
    // and return 0.
    const Case cases[] = {
        {"diagonal neighbours are not joined", 0, 0, Tile::Floor, Tile::Hole, 3, {"oo#.#", "o##..", "#..#.", "#..#."}},
        {"a region reaching round a corner", 4, 3, Tile::Floor, Tile::Water, 5, {"..#~#", ".##~~", "#..#~", "#..#~"}},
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
        // Column 5 is Wall beside the rock at (4, 0) and the filled cells in column 4, so the Wall
        // fill and the Water fill must both stop at the picture's edge.
        EXPECT_EQ(cave.get_tile(5, 0), Tile::Wall) << "nothing leaks past the region";
    }
}

TEST(CaveFloodFill, FillsTheWholeGridWithoutRecursion) {
    Cave cave;
    fill(cave, Tile::Floor);
    // 896 is every cell of the 32 x 28 grid, started from the last cell.
    EXPECT_EQ(cave.flood_fill(31, 27, Tile::Floor, Tile::Chest), 896);
    for (const Cave::Cell& cell : cave.cells) {
        ASSERT_EQ(cell.tile, Tile::Chest);
        // Each cell written as Chest also gets sprite 72.
        ASSERT_EQ(cell.sprite, 72) << "chests written by a fill get their sprite";
    }
}

// ---- Keeping the main region ----

// Floor in the first `cells` interior cells in row-major order (columns 1-30 from row 1),
// so the region is one piece, plus a separate pocket at the bottom left.
Cave region_of(int cells) {
    // Starts from all Wall, so the only Floor is the strip painted below.
    Cave cave;
    fill(cave, Tile::Wall);
    for (int i = 0; i < cells; ++i) {
        // Cell i goes to column 1 + i % 30 and row 1 + i / 30; i = 447 lands at (28, 15).
        cave.set_tile(1 + i % 30, 1 + i / 30, Tile::Floor);
    }
    // The 2 x 2 pocket at (2..3, 24..25) is cut off from the strip, which ends in row 15.
    paint(cave, {"..", ".."}, 2, 24);
    return cave;
}

TEST(CaveKeepBiggest, NeedsHalfTheGrid) {
    // 448 cells: rows 1-14 full (420) and 28 of row 15, so (16, 14) is inside.
    Cave big = region_of(448);
    // Keeping the region removes the 4-cell pocket, so exactly 448 Floor cells remain.
    ASSERT_TRUE(big.keep_only_biggest());
    int floor = 0;
    for (const Cave::Cell& cell : big.cells) floor += cell.tile == Tile::Floor ? 1 : 0;
    EXPECT_EQ(floor, 448);
    EXPECT_EQ(picture_of(big, 2, 24, 2, 2), rows(2, "##")) << "other pockets become rock";
    EXPECT_EQ(big.get_tile(16, 14), Tile::Floor);

    // 447 cells still contain (16, 14) but fall one short of the threshold.
    Cave small = region_of(447);
    EXPECT_FALSE(small.keep_only_biggest());
    // The region is marked before its size is judged, and a refusal leaves the marks in place.
    EXPECT_EQ(small.get_tile(16, 14), Tile::Marker) << "a refused region is left marked";
    EXPECT_EQ(picture_of(small, 2, 24, 2, 2), rows(2, "..")) << "a refused room is not cleaned";
}

TEST(CaveKeepBiggest, WalksDownTheMiddleColumnFromTheCentre) {
    struct Case {
        const char* what;
        // Painted at (16, 14), so picture row k is grid row 14 + k.
        Picture column;  // column 16 from row 14 down, written in a 1-wide picture
        bool kept;
    };
    // Rows(14, "#") covers rows 14..27, so the column holds no Floor at all. In "rock down to row
    // 16", Floor at (16, 16) joins the open room through (15, 16) and (17, 16).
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
        // Column 16 below the centre is rock down to row 26, and row 27 is the ring.
        for (int y = 14; y < 27; ++y) cave.set_tile(16, y, Tile::Wall);
        paint(cave, c.column, 16, 14);
        EXPECT_EQ(cave.keep_only_biggest(), c.kept);
    }
}

// ---- Holes and pools ----

// Open room in a ring of rock, with rows of rock islands of 7 and 8 cells.
Cave islands() {
    // Eleven rows of islands at y = 3, 5, ..., 23, separated by Floor rows. Each row has 7 rock
    // cells at x 2..8, 8 at x 10..17 and 7 at x 19..25, giving 22 islands of 7 and 11 of 8.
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
    // A single call; the checks below allow any number of the 7-cell islands to turn, provided
    // each one turns whole.
    cave.add_hole();
    int holes = 0;
    for (int y = 3; y <= 23; y += 2) {
        SCOPED_TRACE(y);
        const std::string row = picture_of(cave, 0, y, 32, 1)[0];
        // The offsets match the paint at x = 2: 7 cells from 2, 8 from 10, 7 from 19.
        const std::string first = row.substr(2, 7), middle = row.substr(10, 8), last = row.substr(19, 7);
        for (const std::string& island : {first, last}) {
            EXPECT_TRUE(island == "#######" || island == "ooooooo") << row;
            holes += island[0] == 'o' ? 1 : 0;
        }
        EXPECT_EQ(middle, "########") << "an island of 8 stays rock";
    }
    EXPECT_GT(holes, 0) << "49 attempts on islands covering a fifth of the range find some";
    // Turning every Hole back into Wall must reproduce islands(), so add_hole only ever replaces
    // Wall with Hole.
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
    // The spur runs along row 5 from x = 1, so it touches the left ring at x = 0.
    paint(cave, {std::string(10, '#')}, 1, 5);
    // The island covers columns 8..27 and rows 10..25 (320 cells), with Floor between it and the
    // ring on every side.
    paint(cave, rows(16, std::string(20, '#')), 8, 10);
    const Cave before = cave;
    for (Tile tile : {Tile::Water, Tile::Lava}) {
        SCOPED_TRACE(static_cast<int>(tile));
        // Each tile starts from the same grid, so the Lava run is not affected by the Water run.
        cave = before;
        cave.add_spice(tile);
        Picture expected = picture_of(before);
        // The expected picture is the same room with the island drawn in the spice tile's own
        // character; the spur stays rock.
        for (int y = 10; y < 26; ++y) expected[y].replace(8, 20, std::string(20, tile_char(tile)));
        EXPECT_EQ(picture_of(cave), expected) << to_string(picture_of(cave));
    }
}

TEST(CaveSpice, LeavesRockJoinedToTheRingAlone) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.fill_borders();
    // Columns 1..10 and rows 3..22 all touch the left ring, so the room has no island that
    // add_spice may fill.
    paint(cave, rows(20, std::string(10, '#')), 1, 3);  // a block grown out of the left ring
    const Picture before = picture_of(cave);
    cave.add_spice(Tile::Water);
    EXPECT_EQ(picture_of(cave), before) << "every attempt undone";
}

}  // namespace

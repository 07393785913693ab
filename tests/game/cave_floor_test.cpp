#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "game/cave_floor.h"
#include "tests/support/floor_checks.h"
#include "tests/support/headless.h"
#include "tests/support/pictures.h"
#include "tests/support/same_outputs.h"

namespace {

using Tile = Cave::Tile;
using Path = CaveFloor::Path;

constexpr Direction kSides[] = {Direction::North, Direction::East, Direction::South, Direction::West};

// Seeds for the whole-floor tables: small, large and the generator's default.
std::vector<std::uint32_t> floor_seeds() {
    std::vector<std::uint32_t> seeds{0u, 5489u, 0xffffffffu, 0x80000000u};
    for (std::uint32_t s = 1; s <= 36; ++s) {
        seeds.push_back(s * 2654435761u);
    }
    return seeds;
}

CaveFloor generated(std::uint32_t seed, int depth) {
    CaveFloor floor(seed, depth);
    floor.generate();
    return floor;
}

// A floor whose rooms are all solid rock, for driving the joins by hand.
CaveFloor rock_floor(std::uint32_t seed = 1) {
    CaveFloor floor(seed, 0);
    for (Cave& room : floor.caves) {
        fill(room, Tile::Wall);
    }
    return floor;
}

// ---------------------------------------------------------------------------------------------
// Reading and carving edges

TEST(CaveFloorGetPath, SpansEveryOpenKindOnTheEdge) {
    struct Case {
        const char* what;
        Direction side;
        std::vector<std::pair<int, Tile>> edge;  // positions set on the edge line
        Path expected;
    };
    // clang-format off
    const Case cases[] = {
        {"solid edge", Direction::West, {}, {99, -1}},
        {"one open tile", Direction::East, {{7, Tile::Floor}}, {7, 7}},
        {"min and max, gaps inside", Direction::North, {{4, Tile::Floor}, {9, Tile::Floor}}, {4, 9}},
        {"entrance tiles count", Direction::South, {{10, Tile::Entrance}, {11, Tile::Entrance}}, {10, 11}},
        {"exit tiles count", Direction::North, {{30, Tile::Exit}, {31, Tile::Exit}}, {30, 31}},
        {"water and chests do not", Direction::West, {{3, Tile::Water}, {5, Tile::Chest}, {6, Tile::Floor}}, {6, 6}},
        {"corners belong to both edges", Direction::East, {{0, Tile::Floor}, {27, Tile::Floor}}, {0, 27}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaveFloor floor = rock_floor();
        Cave& room = floor.cave(1, 2);
        for (const auto& [position, tile] : c.edge) {
            switch (c.side) {
            case Direction::North: room.set_tile(position, 0, tile); break;
            case Direction::South: room.set_tile(position, 27, tile); break;
            case Direction::West: room.set_tile(0, position, tile); break;
            case Direction::East: room.set_tile(31, position, tile); break;
            }
        }
        EXPECT_EQ(floor.get_path(1, 2, c.side), c.expected);
    }
}

// Each line is carved from the edge inward up to the first tile that is not rock.
TEST(CaveFloorMakePath, CarvesEachLineUpToOpenGround) {
    const Cave room = cave_from({
        "################################",
        "################################",
        "#######.........################",
        "###.............################",
        "##~.............################",
        "################################",
    });
    CaveFloor floor = rock_floor();
    const CaveFloor before = floor;
    floor.cave(2, 1) = room;
    floor.make_path(2, 1, Direction::West, {2, 4});
    EXPECT_EQ(picture_of(floor.cave(2, 1), 0, 0, 32, 6), (Picture{
                                                             "################################",
                                                             "################################",
                                                             "................################",
                                                             "................################",
                                                             "..~.............################",
                                                             "################################",
                                                         }))
        << "each row stops at the open ground, row 4 at the water";
    EXPECT_EQ(picture_of(floor.cave(2, 1), 0, 6, 32, 22), picture_of(room, 0, 6, 32, 22));
    for (int i = 0; i < 16; ++i) {
        if (i != 2 + 4 * 1) {
            EXPECT_EQ(floor.caves[i].cells, before.caves[i].cells) << "room " << i;
        }
    }
}

// The fault: a line of solid rock right across the room carried the tunnel through the far
// edge, opening that side with no partner beyond it (or opening the floor's rim).
TEST(CaveFloorMakePath, NeverOpensTheFarEdge) {
    struct Case {
        Direction side;
        std::pair<int, int> last_cell;  // where the tunnel along position 5 must stop
        std::pair<int, int> far_cell;   // the far edge's cell on that line
    };
    const Case cases[] = {
        {Direction::West, {30, 5}, {31, 5}},
        {Direction::East, {1, 5}, {0, 5}},
        {Direction::North, {5, 26}, {5, 27}},
        {Direction::South, {5, 1}, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        CaveFloor floor = rock_floor();
        floor.make_path(1, 1, c.side, {5, 6});
        const Cave& room = floor.cave(1, 1);
        EXPECT_EQ(room.get_tile(c.last_cell.first, c.last_cell.second), Tile::Floor);
        EXPECT_EQ(room.get_tile(c.far_cell.first, c.far_cell.second), Tile::Wall);
        EXPECT_EQ(floor.get_path(1, 1, opposite(c.side)), (Path{99, -1}));
        EXPECT_EQ(floor.get_path(1, 1, c.side), (Path{5, 6}));
    }
}

TEST(CaveFloorMakePath, IgnoresRoomsOutsideTheGridAndEmptySpans) {
    const std::pair<int, int> rooms[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 4}, {2, 2}};
    for (const auto& [x, y] : rooms) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        CaveFloor floor = rock_floor();
        const Path span = x == 2 ? Path{99, -1} : Path{3, 6};
        floor.make_path(x, y, Direction::South, span);
        EXPECT_TRUE(same_tiles(floor, rock_floor()));
    }
}

// ---------------------------------------------------------------------------------------------
// Choosing a span

// A column of open ground in the band: every span drawn lies inside it, has 2-5 lines on
// East/West edges and 2-10 on North/South ones, and every allowed span turns up.
TEST(CaveFloorPickPath, DrawsEverySpanInsideTheOpenGroundFound) {
    struct Case {
        Direction side;
        std::vector<std::pair<int, int>> open;  // Floor cells of the fixture
        int min;
        int max;
        int longest;  // positions in the longest span
    };
    std::vector<std::pair<int, int>> west_strip, east_strip, north_strip, south_strip;
    for (int i = 10; i <= 17; ++i) {
        west_strip.emplace_back(5, i);   // column 5: two lines past the first scanned
        east_strip.emplace_back(28, i);  // column 28: the first line scanned
    }
    for (int i = 4; i <= 27; ++i) {
        north_strip.emplace_back(i, 9);
        south_strip.emplace_back(i, 24);
    }
    const Case cases[] = {
        {Direction::West, west_strip, 10, 17, 5},
        {Direction::East, east_strip, 10, 17, 5},
        {Direction::North, north_strip, 4, 27, 10},
        {Direction::South, south_strip, 4, 27, 10},
        // Scanning keeps min and max across lines: one tile on the first line, one further in.
        {Direction::West, {{3, 8}, {4, 12}}, 8, 12, 5},
        {Direction::North, {{6, 3}, {7, 4}}, 6, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << static_cast<int>(c.side) << " [" << c.min << ", " << c.max
                                        << "]");
        std::set<std::pair<int, int>> seen;
        CaveFloor floor = rock_floor();
        for (const auto& [x, y] : c.open) {
            floor.cave(0, 0).set_tile(x, y, Tile::Floor);
        }
        for (std::uint32_t seed = 0; seed < 3000; ++seed) {
            floor.rng.seed(seed);
            const Path p = floor.pick_path(0, 0, c.side);
            ASSERT_GE(p.first, c.min);
            ASSERT_LE(p.last, c.max);
            ASSERT_GE(p.last - p.first + 1, 2);
            ASSERT_LE(p.last - p.first + 1, c.longest);
            seen.insert({p.first, p.last});
        }
        std::size_t possible = 0;
        for (int len = 1; len < c.longest; ++len) {
            possible += static_cast<std::size_t>(std::max(0, c.max - c.min - len + 1));
        }
        EXPECT_EQ(seen.size(), possible) << "some spans are never drawn";
    }
}

// Tiles outside positions 2-25 (rows) or 2-29 (columns), and open kinds other than Floor, are
// not looked at.
TEST(CaveFloorPickPath, LooksOnlyAtFloorInsideTheBand) {
    CaveFloor floor = rock_floor();
    Cave& room = floor.cave(3, 3);
    room.set_tile(3, 1, Tile::Floor);
    room.set_tile(3, 26, Tile::Floor);
    room.set_tile(3, 5, Tile::Entrance);
    room.set_tile(3, 20, Tile::Exit);
    room.set_tile(4, 12, Tile::Floor);
    room.set_tile(4, 13, Tile::Floor);
    EXPECT_EQ(floor.pick_path(3, 3, Direction::West), (Path{12, 13}));
}

// Not two open tiles anywhere in the band: the scan stops at the far edge and a two-line
// opening in the middle of the edge is taken, without drawing.
TEST(CaveFloorPickPath, FallsBackToTheMiddleWithoutOpenGround) {
    for (Direction side : kSides) {
        SCOPED_TRACE(static_cast<int>(side));
        CaveFloor floor = rock_floor();
        floor.cave(1, 1).set_tile(10, 10, Tile::Floor);
        const Mt19937 before = floor.rng;
        const bool rows = side == Direction::East || side == Direction::West;
        EXPECT_EQ(floor.pick_path(1, 1, side), rows ? (Path{13, 14}) : (Path{15, 16}));
        EXPECT_EQ(floor.rng, before);
    }
}

// ---------------------------------------------------------------------------------------------
// Joining rooms

TEST(CaveFloorJoin, CarvesTheSameSpanIntoBothRooms) {
    for (Direction side : kSides) {
        SCOPED_TRACE(static_cast<int>(side));
        CaveFloor floor = generated(11, 0);
        for (Cave& room : floor.caves) {
            room.generate(99);  // same rooms everywhere, no openings yet
        }
        const Path p = floor.join(1, 1, side, true);
        const int nx = side == Direction::East ? 2 : side == Direction::West ? 0 : 1;
        const int ny = side == Direction::South ? 2 : side == Direction::North ? 0 : 1;
        EXPECT_TRUE(p.is_opening());
        EXPECT_EQ(floor.get_path(1, 1, side), p);
        EXPECT_EQ(floor.get_path(nx, ny, opposite(side)), p);
        EXPECT_TRUE(unpaired_openings(floor).empty());
    }
}

TEST(CaveFloorJoin, ReusesAnExistingOpeningButNotASingleLine) {
    CaveFloor floor = generated(12, 0);
    for (Cave& room : floor.caves) {
        room.generate(7);
    }
    // An opening of two rows on room (1, 1)'s east edge only: copied across, no draw.
    floor.make_path(1, 1, Direction::East, {20, 21});
    Mt19937 before = floor.rng;
    EXPECT_EQ(floor.join(1, 1, Direction::East, true), (Path{20, 21}));
    EXPECT_EQ(floor.get_path(2, 1, Direction::West), (Path{20, 21}));
    EXPECT_EQ(floor.rng, before);

    // A single open line is not an opening: a new span is picked and carved on both sides.
    floor.make_path(1, 1, Direction::South, {6, 6});
    const Path p = floor.join(1, 1, Direction::South, true);
    EXPECT_NE(floor.rng, before);
    EXPECT_TRUE(p.is_opening());
    const std::vector<int> below = open_positions(floor, 1, 2, Direction::North);
    EXPECT_EQ(below.front(), p.first);
    EXPECT_EQ(below.back(), p.last);

    // join_existing copies only real openings.
    CaveFloor copy = floor;
    copy.make_path(3, 3, Direction::North, {9, 9});
    const CaveFloor single = copy;
    EXPECT_EQ(copy.join_existing(3, 3, Direction::North), (Path{9, 9}));
    EXPECT_TRUE(same_tiles(copy, single));
}

// ---------------------------------------------------------------------------------------------
// Generated floors

TEST(CaveFloorGenerate, SameSeedSameFloor) {
    for (int depth = 0; depth <= 4; ++depth) {
        for (std::uint32_t seed : {0u, 42u, 0xdeadbeefu}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " depth " << depth);
            EXPECT_TRUE(same_floor(generated(seed, depth), generated(seed, depth)));
        }
    }
}

TEST(CaveFloorGenerate, DifferentSeedsDifferentFloors) { EXPECT_FALSE(same_tiles(generated(1, 0), generated(2, 0))); }

TEST(CaveFloorGenerate, StartsEmptyWithArrivalsAtRoomCentres) {
    const CaveFloor floor(3, 2);
    EXPECT_EQ(floor.depth, 2);
    EXPECT_EQ(floor.entrance, (CaveFloor::Position{0, 3, 256, 224}));
    EXPECT_EQ(floor.exit, (CaveFloor::Position{0, 0, 256, 224}));
    EXPECT_TRUE(floor.visited.empty());
    EXPECT_EQ(floor.cave(2, 2).get_tile(5, 5), Tile::OutOfBounds);
    EXPECT_TRUE(same_outputs(floor.rng, std::mt19937(3)));
}

// The layout's promises, over many seeds and every depth.
TEST(CaveFloorGenerate, KeepsTheLayoutPromises) {
    for (int depth = 0; depth <= 4; ++depth) {
        for (std::uint32_t seed : floor_seeds()) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " depth " << depth);
            const CaveFloor floor = generated(seed, depth);

            // An opening's tiles lie along one edge row of one room in the rim's row of rooms,
            // and its arrival point stands in that room, in the middle of the span.
            const auto check_opening = [&](Tile tile, const CaveFloor::Position& arrival, int room_row, int edge_row,
                                           int feet_y) {
                SCOPED_TRACE(tile_char(tile));
                const std::vector<FloorCell> cells = cells_with(floor, tile);
                ASSERT_FALSE(cells.empty());
                for (const FloorCell& c : cells) {
                    EXPECT_EQ(c.room_x, arrival.cave_x);
                    EXPECT_EQ(c.room_y, room_row);
                    EXPECT_EQ(c.y, edge_row);
                }
                EXPECT_EQ(arrival.cave_y, room_row);
                EXPECT_EQ(arrival.y, feet_y);
                EXPECT_EQ(arrival.x, (cells.front().x + cells.back().x) * 8);
            };
            check_opening(Tile::Entrance, floor.entrance, 3, 27, 439);

            const std::vector<FloorCell> chests = cells_with(floor, Tile::Chest);
            if (depth < 4) {
                check_opening(Tile::Exit, floor.exit, 0, 0, 7);
                EXPECT_TRUE(chests.empty());
            } else {
                EXPECT_TRUE(cells_with(floor, Tile::Exit).empty());
                ASSERT_EQ(chests.size(), 1u);
                EXPECT_EQ(chests[0].room_y, 0);
            }
            EXPECT_TRUE(cells_with(floor, Tile::OpenChest).empty());

            for (const std::string& problem : unpaired_openings(floor)) ADD_FAILURE() << problem;
            for (const std::string& problem : rim_openings(floor)) ADD_FAILURE() << problem;
            for (const std::string& problem : badly_shaped_openings(floor)) ADD_FAILURE() << problem;

            // Every room has at least one way out.
            for (int i = 0; i < 16; ++i) {
                bool open = false;
                for (Direction side : kSides) {
                    open = open || !open_positions(floor, i % 4, i / 4, side).empty();
                }
                EXPECT_TRUE(open) << "room " << i << " is sealed";
            }
        }
    }
}

// The property players rely on: from the entrance a walk reaches the exit, or a tile facing
// the chest on the deepest floor.
TEST(CaveFloorGenerate, ExitReachableFromTheEntrance) {
    for (int depth = 0; depth <= 4; ++depth) {
        for (std::uint32_t seed : floor_seeds()) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " depth " << depth);
            const CaveFloor floor = generated(seed, depth);
            const std::vector<bool> reached = reachable_from(floor, cells_with(floor, Tile::Entrance));
            const std::vector<FloorCell> goals = depth < 4 ? cells_with(floor, Tile::Exit) : cells_facing_chest(floor);
            ASSERT_FALSE(goals.empty());
            bool found = false;
            for (const FloorCell& c : goals) {
                found = found || reached[cell_index(c)];
            }
            EXPECT_TRUE(found) << floor_picture(floor);
        }
    }
}

// The map tells apart what the player looks for: open ground, the ways in and on, rock, the
// three kinds of ground that stop a walk, and chests shut or open; Reserved shows as rock. What
// is no tile of a room (OutOfBounds, Marker, any other value) shows in a colour of its own, and
// no tile is black, which the play screen's map keeps for cells not seen yet. All opaque.
TEST(CaveFloorMapColour, TellsApartWhatThePlayerLooksFor) {
    const Tile shown[] = {Tile::Floor, Tile::Entrance, Tile::Exit,  Tile::Wall,     Tile::Hole,
                          Tile::Water, Tile::Lava,     Tile::Chest, Tile::OpenChest};
    std::set<unsigned int> colours;
    for (Tile tile : shown) {
        SCOPED_TRACE(tile_char(tile));
        EXPECT_EQ(CaveFloor::map_colour(tile) & 0xffu, 0xffu);
        EXPECT_NE(CaveFloor::map_colour(tile), 0x000000ffu);
        colours.insert(CaveFloor::map_colour(tile));
    }
    EXPECT_EQ(colours.size(), std::size(shown));
    EXPECT_EQ(CaveFloor::map_colour(Tile::Reserved), CaveFloor::map_colour(Tile::Wall));
    const unsigned int no_tile = CaveFloor::map_colour(Tile::OutOfBounds);
    EXPECT_EQ(no_tile & 0xffu, 0xffu);
    EXPECT_FALSE(colours.contains(no_tile));
    EXPECT_EQ(CaveFloor::map_colour(Tile::Marker), no_tile);
    EXPECT_EQ(CaveFloor::map_colour(static_cast<Tile>(200)), no_tile);
}

// A golden floor, looked at by eye when pinned (see pictures.h for the characters).
// Four rooms of one floor after its joins, entrance and chest: a change in the order of the
// floor's draws (room seeds, the walks, the joins, the chest) moves an opening or a room here.
TEST(CaveFloorGenerate, PinnedFloorKeepsItsRooms) {
    struct PinnedFloorRoom {
        int x, y;
        const char* what;
        Picture tiles;
    };
    // clang-format off
    const PinnedFloorRoom pins[] = {
        {0, 0, "the first room the floor seeds",
         {
             "################################",
             "#########..##...#######.....####",
             "########.........######........#",
             "########..........####.........#",
             "#########...####..####...###...#",
             "#########..######..##...#####..#",
             "########...#######......#####..#",
             "##..###....########......####..#",
             "#...........##########....##...#",
             "#.............#########........#",
             "##......####...#######.........#",
             "###.....#####...###............#",
             "####....######...#.............#",
             "####........#.......##..###....#",
             "###................#########...#",
             "##.................#########...#",
             "#............##....########...##",
             "#...........####....#####.....##",
             "#...........#####..............#",
             "#............####..............#",
             "#.............##....~~.........#",
             "#...................~~.........#",
             "#..............................#",
             "##.............................#",
             "##......###.........#..........#",
             "###....#####.......##.........##",
             "#############...#####.........##",
             "#####################.........##",
         }},
        {1, 0, "the chest",
         {
             "################################",
             "##....###########...############",
             "#......#########.....###########",
             "#......#####.........###########",
             "#......####..........####.......",
             "#......####..........###........",
             "#.......##......................",
             "##..~~.........................#",
             "##..~~~...................##...#",
             "##...~~~.................####..#",
             "##....~~~.........###....####..#",
             "##.....~~.........####..#####..#",
             "##.....~~~.........#########...#",
             "##......~............######...##",
             "#...............###...####...###",
             "#...............####..####...###",
             "#...............####..####...###",
             "##...............##...####....##",
             "###....###.............##......#",
             "###...####.....................#",
             "####..####.........C..........##",
             "####...###...................###",
             "####....##..................####",
             "####....##...................###",
             "#####..###....................##",
             "##########.....................#",
             "##########........######.......#",
             "##########........##############",
         }},
        {1, 2, "a middle room",
         {
             "################################",
             "##############....###...########",
             "##########...............##..###",
             "#########.....................##",
             "#########.....................##",
             "##...####.............ooo.....##",
             "#.....##...............oo....###",
             "#.....#...o.................####",
             ".....##..ooo.......o.......#####",
             "....###..ooo......ooo....#######",
             "....####..........oo...#########",
             "##..####........................",
             "#....###.....~~~................",
             "#....###....~~~~~...............",
             "#...####...~~~~~~~..############",
             "#...#####..~~~~~~~..############",
             "#....####..~~~~~~~..############",
             "#.....##...~~~~~~~...##......###",
             "#..........~~~~~~~............##",
             "#..........~~~~~~~.............#",
             "#..........~~~~~~~.............#",
             "#.........~~~~~~~..............#",
             "#........~~~~~~~...............#",
             "#........~~~~~~~...............#",
             "#.........~~~~~................#",
             "#....##..................##....#",
             "##..####.........###....####..##",
             "################################",
         }},
        {3, 3, "the entrance",
         {
             "#################...############",
             "###.....#####..##.......########",
             "##.......###.......###...#######",
             "##.................###...#######",
             "###................###...#######",
             "####.........###.........#######",
             "#####...o....###..........######",
             "####....oo...###.............###",
             "###...........##.............###",
             "##.........................#####",
             "#......................#########",
             "#......~~............###########",
             "#.....~~~~..........############",
             "##....~~~~..........############",
             "###...~~~~.....##...############",
             "###....~~.....####...###########",
             "###...........#####....#########",
             "###............####......#######",
             "###.............##........######",
             "........####..................##",
             ".......######..................#",
             ".......######...##.............#",
             "###...#######..###.............#",
             "####.########..###.............#",
             "#############..###.............#",
             "############...................#",
             "###########........#..........##",
             "####################EEEEEEEEEE##",
         }},
    };
    // clang-format on
    CaveFloor floor(5489u, 4);
    floor.generate();
    for (const PinnedFloorRoom& pin : pins) {
        SCOPED_TRACE(pin.what);
        EXPECT_EQ(to_string(picture_of(floor.cave(pin.x, pin.y))), to_string(pin.tiles));
    }
}

class CaveFloorDraw : public HeadlessGraphicsTest {};

// Every tile a 4 x 4 square at (128 * room column + 4 * column, 112 * room row + 4 * row),
// coloured by the table: the whole 512 x 448 map, pixel for pixel.
TEST_F(CaveFloorDraw, MapsEveryTileInPlace) {
    open(512, 448);
    CaveFloor floor = generated(17, 4);
    floor.cave(3, 1).set_tile(9, 9, Tile::Lava);
    floor.cave(0, 2).set_tile(30, 1, Tile::OpenChest);
    floor.draw(*graphics);
    std::vector<std::uint32_t> expected(512 * 448);
    for (int y = 0; y < 448; ++y) {
        for (int x = 0; x < 512; ++x) {
            const Tile tile = floor.cave(x / 128, y / 112).get_tile(x % 128 / 4, y % 112 / 4);
            expected[static_cast<std::size_t>(y * 512 + x)] = CaveFloor::map_colour(tile);
        }
    }
    EXPECT_TRUE(same_frame(read_frame(*graphics), expected, 512));
}

}  // namespace

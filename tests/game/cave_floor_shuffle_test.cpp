#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/rect.h"
#include "game/cave_floor.h"
#include "game/random_draw.h"
#include "tests/support/floor_checks.h"
#include "tests/support/pictures.h"

namespace {

using Tile = Cave::Tile;

CaveFloor generated(std::uint32_t seed, int depth) {
    CaveFloor floor(seed, depth);
    floor.generate();
    return floor;
}

// Tiles a shuffle may give the player's room: a cut turns rock into floor, the end of a walk
// marks floor on the rim, and at depth 4 a new chest may land on floor (freshly cut or not).
bool allowed_change(Tile before, Tile after) {
    const bool marked_floor =
        after == Tile::Floor || after == Tile::Entrance || after == Tile::Exit || after == Tile::Chest;
    return before == after || (before == Tile::Wall && marked_floor) || (before == Tile::Floor && marked_floor);
}

// The checks every shuffle must pass, as failure lines.
std::vector<std::string> shuffle_problems(const CaveFloor& floor, int x, int y) {
    std::vector<std::string> problems = unpaired_openings(floor);
    for (const std::string& p : rim_openings(floor)) problems.push_back(p);
    for (const std::string& p : badly_shaped_openings(floor)) problems.push_back(p);

    const std::vector<FloorCell> entrance = cells_with(floor, Tile::Entrance);
    const std::vector<FloorCell> goals = floor.depth < 4 ? cells_with(floor, Tile::Exit) : cells_facing_chest(floor);
    if (entrance.empty()) problems.emplace_back("no entrance");
    if (goals.empty()) problems.emplace_back(floor.depth < 4 ? "no exit" : "no open side by the chest");

    const std::vector<bool> reached = reachable_from(floor, {main_region_cell(floor, x, y)});
    const auto any_reached = [&](const std::vector<FloorCell>& cells) {
        for (const FloorCell& c : cells) {
            if (reached[cell_index(c)]) return true;
        }
        return false;
    };
    if (!any_reached(entrance)) problems.emplace_back("the entrance cannot be reached from the player's room");
    if (!any_reached(goals)) problems.emplace_back("the exit or chest cannot be reached from the player's room");
    return problems;
}

void expect_sound(const CaveFloor& floor, int x, int y) {
    const std::vector<std::string> problems = shuffle_problems(floor, x, y);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    if (!problems.empty()) {
        ADD_FAILURE() << "player in room (" << x << ", " << y << ")\n" << floor_picture(floor);
    }
}

// The fault report's history: two earthquakes on a depth-4 floor left room (1, 0) with a tunnel
// through its east edge on row 25 that room (2, 0) does not continue.
TEST(CaveFloorShuffle, ReportedHistoryKeepsOpeningsPaired) {
    CaveFloor floor(28, 4);
    floor.generate();
    floor.shuffle_rooms(0, 0);
    floor.shuffle_rooms(2, 3);
    EXPECT_EQ(open_positions(floor, 1, 0, Direction::East), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(open_positions(floor, 2, 0, Direction::West), (std::vector<int>{3, 4, 5}));
    for (const std::string& p : unpaired_openings(floor)) ADD_FAILURE() << p;
    for (const std::string& p : rim_openings(floor)) ADD_FAILURE() << p;
}

// The player's room keeps what it had (tiles and the record of seen cells) and stays joined to
// an entrance and an exit, from every room of the floor in turn.
TEST(CaveFloorShuffle, KeepsThePlayersRoomAndItsWays) {
    for (int depth = 0; depth <= 4; ++depth) {
        for (std::uint32_t seed : {3u, 1234567u, 0xfeedfaceu}) {
            CaveFloor floor = generated(seed, depth);
            for (int i = 0; i < 16; ++i) {
                const int x = i % 4;
                const int y = i / 4;
                SCOPED_TRACE(testing::Message() << "seed " << seed << " depth " << depth << " room " << x << ", " << y);
                const FloorCell stand = main_region_cell(floor, x, y);
                floor.cave(x, y).calculate_visibility(stand.x, stand.y, 7);
                const Cave before = floor.cave(x, y);

                floor.shuffle_rooms(x, y);

                const Cave& after = floor.cave(x, y);
                for (int c = 0; c < Cave::width * Cave::height; ++c) {
                    ASSERT_TRUE(allowed_change(before.cells[c].tile, after.cells[c].tile))
                        << "cell " << c % 32 << ", " << c / 32 << ": " << tile_char(before.cells[c].tile) << " became "
                        << tile_char(after.cells[c].tile);
                    ASSERT_EQ(before.cells[c].seen, after.cells[c].seen) << "cell " << c % 32 << ", " << c / 32;
                }
                // Other rooms start unexplored.
                for (int j = 0; j < 16; ++j) {
                    if (j != i) {
                        for (const Cave::Cell& cell : floor.caves[j].cells) {
                            ASSERT_FALSE(cell.seen) << "room " << j;
                        }
                    }
                }
                expect_sound(floor, x, y);
                if (depth == 4) {
                    EXPECT_EQ(cells_with(floor, Tile::Chest).size() + cells_with(floor, Tile::OpenChest).size(), 1u);
                    EXPECT_TRUE(cells_with(floor, Tile::Exit).empty());
                } else {
                    EXPECT_TRUE(cells_with(floor, Tile::Chest).empty());
                }
            }
        }
    }
}

// A player standing in the room of the entrance (or of the exit) keeps it where it was.
TEST(CaveFloorShuffle, EntranceAndExitStayWithThePlayer) {
    struct Case {
        const char* what;
        Tile tile;
        CaveFloor::Position CaveFloor::*arrival;
        int room_row, feet_y;
        int depths;  // seeds spread over depths 0 to depths - 1: the deepest floor has no exit
    };
    const Case cases[] = {
        {"entrance", Tile::Entrance, &CaveFloor::entrance, 3, 431, 5},
        {"exit", Tile::Exit, &CaveFloor::exit, 0, 7, 4},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            CaveFloor floor = generated(seed, static_cast<int>(seed) % c.depths);
            const int x = (floor.*c.arrival).cave_x;
            const std::vector<FloorCell> before = cells_with(floor, c.tile);
            floor.shuffle_rooms(x, c.room_row);
            EXPECT_EQ(cells_with(floor, c.tile), before);
            EXPECT_EQ(floor.*c.arrival,
                      (CaveFloor::Position{x, c.room_row, (before.front().x + before.back().x) * 8, c.feet_y}));
        }
    }
}

// Away from the player the entrance and the exit move with the walks.
TEST(CaveFloorShuffle, EntranceAndExitFollowTheWalks) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        CaveFloor floor = generated(seed, 1);
        floor.shuffle_rooms(1, 1);
        const std::vector<FloorCell> entrance = cells_with(floor, Tile::Entrance);
        const std::vector<FloorCell> exits = cells_with(floor, Tile::Exit);
        ASSERT_FALSE(entrance.empty());
        ASSERT_FALSE(exits.empty());
        EXPECT_EQ(floor.entrance,
                  (CaveFloor::Position{entrance.front().room_x, 3, (entrance.front().x + entrance.back().x) * 8, 431}));
        EXPECT_EQ(floor.exit,
                  (CaveFloor::Position{exits.front().room_x, 0, (exits.front().x + exits.back().x) * 8, 7}));
    }
}

// Depth 4: the chest stays with a player who stands by it, opened or not; from anywhere else a
// single new closed chest appears in the top row.
TEST(CaveFloorShuffle, OneChestOnTheDeepestFloor) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        for (bool opened : {false, true}) {
            CaveFloor floor = generated(seed, 4);
            const FloorCell chest = cells_with(floor, Tile::Chest).at(0);
            if (opened) {
                floor.cave(chest.room_x, 0).open_chest();
            }
            const Tile kind = opened ? Tile::OpenChest : Tile::Chest;
            floor.shuffle_rooms(chest.room_x, 0);
            EXPECT_EQ(cells_with(floor, kind), (std::vector<FloorCell>{chest}));
            EXPECT_TRUE(cells_with(floor, opened ? Tile::Chest : Tile::OpenChest).empty());
        }
        CaveFloor floor = generated(seed, 4);
        const FloorCell chest = cells_with(floor, Tile::Chest).at(0);
        floor.cave(chest.room_x, 0).open_chest();
        const int away = (chest.room_x + 2) % 4;
        floor.shuffle_rooms(away, 2);
        EXPECT_TRUE(cells_with(floor, Tile::OpenChest).empty()) << "the chest's room was not regenerated";
        const std::vector<FloorCell> chests = cells_with(floor, Tile::Chest);
        ASSERT_EQ(chests.size(), 1u);
        EXPECT_EQ(chests[0].room_y, 0);
    }
}

TEST(CaveFloorShuffle, SameSeedSameShufflesSameFloor) {
    const int history[][2] = {{0, 3}, {2, 1}, {3, 0}, {2, 1}, {1, 2}};
    for (int depth : {0, 4}) {
        SCOPED_TRACE(depth);
        CaveFloor a = generated(99, depth);
        CaveFloor b = generated(99, depth);
        for (const auto& room : history) {
            a.shuffle_rooms(room[0], room[1]);
            b.shuffle_rooms(room[0], room[1]);
            ASSERT_TRUE(same_tiles(a, b));
        }
        EXPECT_EQ(a.entrance, b.entrance);
        EXPECT_EQ(a.exit, b.exit);
        EXPECT_EQ(a.rng, b.rng);
        // A different history gives a different floor.
        b.shuffle_rooms(0, 0);
        a.shuffle_rooms(1, 0);
        EXPECT_FALSE(same_tiles(a, b));
    }
}

// Depth-4 shuffles in which the exit walk puts the new chest into the player's own room: with
// the player's box passed, a chest drawn under it is drawn again; nothing else changes.
TEST(CaveFloorShuffle, KeepsTheChestOffThePlayer) {
    int cases = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        for (int x = 0; x < 4; ++x) {
            const CaveFloor start = generated(seed, 4);
            if (start.cave(x, 0).has_treasure()) {
                continue;
            }
            CaveFloor plain = start;
            plain.shuffle_rooms(x, 0);
            const std::vector<FloorCell> chest = cells_with(plain, Tile::Chest);
            if (chest.at(0).room_x != x) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "seed " << seed << " room " << x);
            ++cases;
            // A player whose 12 x 10 box covers the chest's tile (and its neighbours to the
            // right and below): the chest must land elsewhere.
            const double left = chest[0].x * 16 + 10;
            const double top = chest[0].y * 16 + 9;
            const Rect box(left, top, left + 12, top + 10);
            CaveFloor kept = start;
            kept.shuffle_rooms(x, 0, box);
            const std::vector<FloorCell> moved = cells_with(kept, Tile::Chest);
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(moved[0].room_x, x);
            EXPECT_EQ(moved[0].room_y, 0);
            const bool under = moved[0].x >= chest[0].x && moved[0].x <= chest[0].x + 1 && moved[0].y >= chest[0].y &&
                               moved[0].y <= chest[0].y + 1;
            EXPECT_FALSE(under) << "chest at " << moved[0].x << ", " << moved[0].y;
            // Only the chest moved: the floor's draws and the other tiles are as without the box.
            EXPECT_EQ(kept.rng, plain.rng);
            EXPECT_EQ(kept.entrance, plain.entrance);
            kept.cave(x, 0).set_tile(moved[0].x, moved[0].y, Tile::Floor);
            kept.cave(x, 0).set_tile(chest[0].x, chest[0].y, Tile::Chest);
            EXPECT_TRUE(same_tiles(kept, plain));

            // A box elsewhere changes nothing at all.
            CaveFloor far = start;
            far.shuffle_rooms(x, 0, Rect(20, 20, 32, 30));  // row 1: no chest is ever drawn there
            EXPECT_TRUE(same_tiles(far, plain));
            EXPECT_EQ(far.cave(x, 0).rng, plain.cave(x, 0).rng);
        }
    }
    EXPECT_GE(cases, 5) << "too few shuffles put the chest in the player's room to show anything";
}

// Many floors through many earthquakes, the player's room drawn at random each time (from a
// generator of the test's own, so the histories are fixed): every shuffle must leave the
// openings paired, the rim closed but for entrance and exit, and the player's room joined to
// both. Returns the number of shuffles done.
int shuffle_histories(std::uint32_t first_seed, int floors, int shuffles_each) {
    std::mt19937 history(first_seed);
    int done = 0;
    for (int f = 0; f < floors; ++f) {
        const std::uint32_t seed = static_cast<std::uint32_t>(history());
        const int depth = f % 5;
        CaveFloor floor = generated(seed, depth);
        for (int s = 0; s < shuffles_each; ++s) {
            const int room = draw_in_range(history, 0, 15);
            floor.shuffle_rooms(room % 4, room / 4);
            ++done;
            const std::vector<std::string> problems = shuffle_problems(floor, room % 4, room / 4);
            if (!problems.empty()) {
                ADD_FAILURE() << "seed " << seed << " depth " << depth << ", shuffle " << s + 1 << " from room "
                              << room % 4 << ", " << room / 4 << ": " << problems.front() << "\n"
                              << floor_picture(floor);
                return done;
            }
        }
    }
    return done;
}

TEST(CaveFloorShuffle, ManyHistoriesStaySound) { EXPECT_EQ(shuffle_histories(2024, 50, 20), 1000); }

// The same over ten times as many earthquakes; run with the slow tests.
TEST(CaveFloorShuffleSlow, TenThousandShufflesStaySound) { EXPECT_EQ(shuffle_histories(77, 400, 25), 10000); }

}  // namespace

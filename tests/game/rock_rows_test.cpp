#include "game/rock_rows.h"

#include <gtest/gtest.h>

#include <random>

#include "game/room_cells.h"
#include "tests/support/regions.h"

namespace {

using RockBits::column_bit;
using RockBits::kPad;
using RockBits::kPadBits;
using RockBits::RockRows;
using RockBits::RoomRows;
using RockBits::Row;

bool set_at(const RoomRows& rows, int x, int y) { return (rows[y] & column_bit(x)) != 0; }

// Room rows with each cell set with the given chance.
RoomRows scattered(std::mt19937& random, double chance) {
    std::bernoulli_distribution set(chance);
    RoomRows rows{};
    for (int y = 0; y < RoomCells::height; ++y) {
        for (int x = 0; x < RoomCells::width; ++x) {
            if (set(random)) rows[y] |= column_bit(x);
        }
    }
    return rows;
}

// Rock positions in the square of side 2 * radius + 1 around (x, y); outside the room is rock.
int rock_around(const RoomRows& rock, int x, int y, int radius) {
    int count = 0;
    for (int cy = y - radius; cy <= y + radius; ++cy) {
        for (int cx = x - radius; cx <= x + radius; ++cx) {
            count += !RoomCells::inside(cx, cy) || set_at(rock, cx, cy) ? 1 : 0;
        }
    }
    return count;
}

// The step counted cell by cell, from sparse rock to nearly solid, both rules: the bit planes
// must give the very cells the rule gives, and leave the padding rock.
TEST(RockRows, SmoothingCountsEachBlockAsTheRuleReads) {
    std::mt19937 random(7u);
    for (int grid = 0; grid < 60; ++grid) {
        const double chance = (grid % 10) / 9.0;
        const bool open_rule = grid % 2 == 0;
        SCOPED_TRACE(testing::Message() << "grid " << grid << ", rock chance " << chance << ", open rule "
                                        << open_rule);
        const RoomRows before = scattered(random, chance);
        RockRows rock = RockBits::solid_rock();
        for (int y = 0; y < RoomCells::height; ++y) rock[y + kPad] = before[y] | kPadBits;

        RockBits::smooth_rows(rock, open_rule);

        for (int j = 0; j < kPad; ++j) {
            EXPECT_EQ(rock[j], RockBits::kPaddedRow);
            EXPECT_EQ(rock[RockBits::kPaddedRows - 1 - j], RockBits::kPaddedRow);
        }
        for (int y = 0; y < RoomCells::height; ++y) {
            ASSERT_EQ(rock[y + kPad] & kPadBits, kPadBits) << "row " << y;
            for (int x = 0; x < RoomCells::width; ++x) {
                const bool expected = rock_around(before, x, y, 1) >= RockBits::kCrowdedAtLeast ||
                                      (open_rule && rock_around(before, x, y, 2) < RockBits::kBareBelow);
                ASSERT_EQ((rock[y + kPad] & column_bit(x)) != 0, expected) << "cell " << x << ", " << y;
            }
        }
    }
}

// The fill must reach exactly what a cell-by-cell search from the same seeds reaches: on open
// ground from scattered to dense, and on a one-cell-wide spiral, whose way winds back and forth
// between rows so that it needs many sweeps down and up.
TEST(RockRows, FloodReachesExactlyTheFourConnectedCells) {
    std::mt19937 random(11u);
    std::vector<RoomRows> grounds;
    for (int i = 0; i < 40; ++i) grounds.push_back(scattered(random, 0.35 + 0.01 * i));
    RoomRows spiral{};
    for (int ring = 0; 2 * ring < RoomCells::height; ring += 2) {
        const int left = ring, right = RoomCells::width - 1 - ring, top = ring, bottom = RoomCells::height - 1 - ring;
        if (left > right || top > bottom) break;
        for (int x = left; x <= right; ++x) spiral[top] |= column_bit(x);
        for (int y = top; y <= bottom; ++y) spiral[y] |= column_bit(right);
        for (int x = left; x <= right; ++x) spiral[bottom] |= column_bit(x);
        for (int y = top + 2; y <= bottom; ++y) spiral[y] |= column_bit(left);
        if (left + 1 <= right) spiral[top + 2] |= column_bit(left + 1);
    }
    grounds.push_back(spiral);

    for (std::size_t g = 0; g < grounds.size(); ++g) {
        SCOPED_TRACE(testing::Message() << "ground " << g);
        const RoomRows& open = grounds[g];
        // Seeds: a few open cells, or the spiral's outer end.
        RoomRows region{};
        std::vector<int> seeds;
        for (int y = 0; y < RoomCells::height; ++y) {
            for (int x = 0; x < RoomCells::width; ++x) {
                const bool seed =
                    g + 1 == grounds.size() ? x == 0 && y == 2 : (x * 7 + y * 13 + static_cast<int>(g)) % 61 == 0;
                if (seed && set_at(open, x, y)) {
                    region[y] |= column_bit(x);
                    seeds.push_back(RoomCells::index_of(x, y));
                }
            }
        }
        ASSERT_FALSE(seeds.empty());

        RockBits::flood_rows(region, open);

        const std::vector<bool> expected = reach(
            RoomCells::width, RoomCells::height, [&](int x, int y) { return set_at(open, x, y); }, seeds);
        int reached = 0;
        for (int y = 0; y < RoomCells::height; ++y) {
            ASSERT_EQ(region[y] & ~RockBits::kRoomBits, Row{0}) << "row " << y << " spills outside the room";
            for (int x = 0; x < RoomCells::width; ++x) {
                ASSERT_EQ(set_at(region, x, y), expected[static_cast<std::size_t>(RoomCells::index_of(x, y))])
                    << "cell " << x << ", " << y;
                reached += set_at(region, x, y) ? 1 : 0;
            }
        }
        if (g + 1 == grounds.size()) {
            int open_cells = 0;
            for (int i = 0; i < RoomCells::cell_count; ++i) {
                open_cells += set_at(open, i % RoomCells::width, i / RoomCells::width) ? 1 : 0;
            }
            EXPECT_EQ(reached, open_cells) << "the spiral is one winding way";
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "game/cave_system.h"
#include "tests/support/floor_checks.h"
#include "tests/support/same_outputs.h"

namespace {

// The floor a cave built from `seed` must hold at `depth`: seeded with the (depth + 1)-th output
// of the system's generator, then generated.
CaveFloor expected_floor(std::uint32_t seed, int depth) {
    std::mt19937 rng(seed);
    std::uint32_t floor_seed = 0;
    for (int i = 0; i <= depth; ++i) {
        floor_seed = static_cast<std::uint32_t>(rng());
    }
    CaveFloor floor(floor_seed, depth);
    floor.generate();
    return floor;
}

TEST(CaveSystem, StartsWithTheFirstFloorGenerated) {
    const CaveSystem cave(8);
    EXPECT_EQ(cave.current, 0u);
    ASSERT_EQ(cave.floors.size(), 1u);
    EXPECT_EQ(cave.floors[0].depth, 0);
    EXPECT_TRUE(same_tiles(cave.floors[0], expected_floor(8, 0)));
    EXPECT_EQ(cave.floors[0].entrance, expected_floor(8, 0).entrance);
    std::mt19937 after_one(8);
    after_one.discard(1);
    EXPECT_TRUE(same_outputs(cave.rng, after_one));
}

TEST(CaveSystem, BuildsFloorsOnlyWhenFirstReached) {
    CaveSystem cave(21);
    cave.down();
    EXPECT_EQ(cave.current, 1u);
    ASSERT_EQ(cave.floors.size(), 2u);
    EXPECT_EQ(cave.floors[1].depth, 1);
    EXPECT_TRUE(same_tiles(cave.floors[1], expected_floor(21, 1)));

    // Back up and down again: nothing new is built and no seed is drawn.
    cave.up();
    EXPECT_EQ(cave.current, 0u);
    const Mt19937 before = cave.rng;
    cave.down();
    EXPECT_EQ(cave.current, 1u);
    EXPECT_EQ(cave.floors.size(), 2u);
    EXPECT_EQ(cave.rng, before);
}

TEST(CaveSystem, UpAtTheFirstFloorDoesNothing) {
    CaveSystem cave(5);
    const Mt19937 before = cave.rng;
    cave.up();
    EXPECT_EQ(cave.current, 0u);
    EXPECT_EQ(cave.floors.size(), 1u);
    EXPECT_EQ(cave.rng, before);
}

// Going up and back down finds the floor exactly as it was left, earthquakes included.
TEST(CaveSystem, KeepsTheFloorsChanges) {
    CaveSystem cave(33);
    cave.down();
    cave.floors[cave.current].shuffle_rooms(2, 2);
    cave.floors[cave.current].cave(2, 2).set_visible(5, 5, true);
    const CaveFloor left_behind = cave.floors[cave.current];
    cave.up();
    cave.down();
    EXPECT_TRUE(same_floor(cave.floors[cave.current], left_behind));
}

// Floor k is the (k + 1)-th output's floor whatever the order of the moves before it.
TEST(CaveSystem, SameSeedSameFloorsWhateverTheMoves) {
    struct Case {
        const char* moves;  // 'd' down, 'u' up
    };
    const Case cases[] = {{"dddd"}, {"duddudduddd"}, {"udddud"}, {"ddddduuuuu"}};
    const std::uint32_t seed = 0xabcdef01u;
    std::vector<CaveFloor> expected;
    for (int depth = 0; depth <= 5; ++depth) {
        expected.push_back(expected_floor(seed, depth));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        CaveSystem cave(seed);
        std::size_t deepest = 0;
        for (const char* m = c.moves; *m; ++m) {
            if (*m == 'd') {
                cave.down();
            } else {
                cave.up();
            }
            deepest = std::max(deepest, cave.current);
            ASSERT_EQ(cave.floors.size(), deepest + 1);
        }
        for (std::size_t k = 0; k < cave.floors.size(); ++k) {
            EXPECT_EQ(cave.floors[k].depth, static_cast<int>(k));
            EXPECT_TRUE(same_tiles(cave.floors[k], expected[k])) << "floor " << k;
        }
    }
}

TEST(CaveSystem, DifferentSeedsDifferentCaves) {
    EXPECT_FALSE(same_tiles(CaveSystem(1).floors[0], CaveSystem(2).floors[0]));
}

}  // namespace

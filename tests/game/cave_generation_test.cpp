#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "game/cave.h"
#include "tests/support/pictures.h"
#include "tests/support/step_by_step_room.h"

namespace {

using Tile = Cave::Tile;

// Sizes of the 4-connected regions of `tile`, and whether any of them borders a Wall.
struct Regions {
    std::vector<int> sizes;
    bool touches_wall = false;
};

Regions regions_of(const Cave& cave, Tile tile) {
    Regions found;
    std::array<bool, Cave::width * Cave::height> done{};
    for (int start = 0; start < Cave::width * Cave::height; ++start) {
        if (done[start] || cave.cells[start].tile != tile) continue;
        int size = 0;
        std::vector<int> work{start};
        done[start] = true;
        while (!work.empty()) {
            const int cell = work.back();
            work.pop_back();
            ++size;
            const int x = cell % Cave::width;
            const int y = cell / Cave::width;
            for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                const Tile there = cave.get_tile(nx, ny);
                found.touches_wall = found.touches_wall || there == Tile::Wall;
                const int next = nx + Cave::width * ny;
                if (there == tile && !done[next]) {
                    done[next] = true;
                    work.push_back(next);
                }
            }
        }
        found.sizes.push_back(size);
    }
    return found;
}

TEST(CaveGenerate, MatchesTheStepByStepRecipeTileForTileAndDrawForDraw) {
    Cave cave;
    Cave expected;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        // Spread the seeds over the whole 32-bit range as well as the small ones.
        const std::uint32_t spread = seed * 2654435761u;
        for (std::uint32_t s : {seed, spread}) {
            SCOPED_TRACE(s);
            cave.generate(s);
            generate_step_by_step(expected, s);
            ASSERT_EQ(to_string(picture_of(cave)), to_string(picture_of(expected)));
            ASSERT_EQ(cave.cells, expected.cells) << "flags and sprites are reset too";
            ASSERT_TRUE(cave.rng == expected.rng) << "the room consumed a different number of draws";
        }
    }
}

TEST(CaveSmooth, MatchesTheCellByCellCountsOnMixedGrids) {
    // Every tile kind, OutOfBounds included, scattered at random: the box sums must count
    // exactly what walking each block counts.
    std::mt19937 scatter(2024u);
    for (int grid = 0; grid < 40; ++grid) {
        SCOPED_TRACE(grid);
        Cave cave;
        for (int i = 0; i < Cave::width * Cave::height; ++i) {
            const auto tile = static_cast<Tile>(static_cast<std::uint32_t>(scatter()) % 12u);
            // Mostly Floor and Wall, so both rules get cells on each side of their thresholds.
            const Tile t = scatter() % 3u == 0 ? tile : (scatter() % 2u == 0 ? Tile::Floor : Tile::Wall);
            cave.cells[i].tile = t;
        }
        const bool open_rule = grid % 2 == 0;
        Cave expected = cave;
        cave.smooth(open_rule);
        smooth_cell_by_cell(expected, open_rule);
        for (int i = 0; i < Cave::width * Cave::height; ++i) {
            ASSERT_EQ(cave.cells[i], expected.cells[i]) << "cell " << i % 32 << ", " << i / 32;
        }
    }
}

TEST(CaveGenerate, KeepsItsPromisesOverManySeeds) {
    Cave cave;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const std::uint32_t s = seed * 747796405u + 2891336453u;
        SCOPED_TRACE(s);
        cave.generate(s);

        for (int i = 0; i < Cave::width; ++i) {
            ASSERT_EQ(cave.get_tile(i, 0), Tile::Wall) << "top ring";
            ASSERT_EQ(cave.get_tile(i, Cave::height - 1), Tile::Wall) << "bottom ring";
        }
        for (int i = 0; i < Cave::height; ++i) {
            ASSERT_EQ(cave.get_tile(0, i), Tile::Wall) << "left ring";
            ASSERT_EQ(cave.get_tile(Cave::width - 1, i), Tile::Wall) << "right ring";
        }
        for (const Cave::Cell& cell : cave.cells) {
            ASSERT_TRUE(cell.tile == Tile::Floor || cell.tile == Tile::Wall || cell.tile == Tile::Hole ||
                        cell.tile == Tile::Water);
            ASSERT_FALSE(cell.visible);
            ASSERT_FALSE(cell.seen);
            ASSERT_EQ(cell.sprite, 0);
        }

        const Regions floor = regions_of(cave, Tile::Floor);
        ASSERT_EQ(floor.sizes.size(), 1u) << "one open region\n" << to_string(picture_of(cave));
        EXPECT_GE(floor.sizes[0], 448);
        // Holes and pools were rock when the open region was chosen, so the walk down the
        // middle column passes over them too.
        int row = 14;
        while (row < Cave::height && cave.get_tile(16, row) != Tile::Floor) {
            const Tile t = cave.get_tile(16, row);
            ASSERT_TRUE(t == Tile::Wall || t == Tile::Hole || t == Tile::Water) << row;
            ++row;
        }
        EXPECT_LT(row, Cave::height) << "the open region reaches the middle column below its centre";

        const Regions holes = regions_of(cave, Tile::Hole);
        for (int size : holes.sizes) EXPECT_LE(size, 7) << "holes are small islands";
        EXPECT_FALSE(holes.touches_wall) << "a hole is a whole rock island";

        const Regions water = regions_of(cave, Tile::Water);
        EXPECT_LE(water.sizes.size(), 1u) << "at most one pool";
        EXPECT_FALSE(water.touches_wall) << "a pool is a whole rock island";
    }
}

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

}  // namespace

/*
 * Checks Cave's room generator against LiteralRoom, a slow step-by-step restatement of the same
 * recipe, and against properties every generated room must have. LiteralRoom draws from its own
 * mt19937 in the same order as Cave::generate, so equal tiles plus equal engine state afterwards
 * show that both consumed identical draws. regions_of measures connected regions for the property
 * checks, and fnv1a reduces a room's tiles to a 64-bit digest for the pinned rooms.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cmath>
#include <random>
#include <vector>

#include "game/cave.h"
#include "tests/support/pictures.h"

namespace {

using Tile = Cave::Tile;

// The room recipe written out step by step, as plainly as it reads: every count walks its
// whole block, every fill floods and undoes. Cave::generate takes short cuts and must still
// match it tile for tile and draw for draw.
struct LiteralRoom {
    // Same 32 x 28 grid as Cave, so index x + 32 * y lines up with Cave::cells when the two are
    // compared.
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 28;

    std::mt19937 rng;
    std::array<Tile, kWidth * kHeight> tiles{};

    Tile at(int x, int y) const {
        // Anything off the grid reads as OutOfBounds, which walkable treats as rock, so counts
        // near the edge see solid ground beyond it.
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) {
            return Tile::OutOfBounds;
        }
        return tiles[x + kWidth * y];
    }

    static bool walkable(Tile t) { return t == Tile::Floor || t == Tile::Entrance || t == Tile::Exit; }

    // Scales one 32-bit draw by 2^-32; generate compares this with 0.45 to seed roughly 45% of the
    // grid as Wall.
    float fraction() { return static_cast<float>(static_cast<std::uint32_t>(rng())) * std::ldexp(1.0f, -32); }

    // Rejection sampling: 28 * 153391689 = 4294967292, so accepting u up to 4294967291 spreads u /
    // 153391689 evenly over 0..27, giving columns 2..29. A rejected draw still advances the
    // engine.
    int column() {
        std::uint32_t u = static_cast<std::uint32_t>(rng());
        while (u > 4294967291u) {
            u = static_cast<std::uint32_t>(rng());
        }
        return 2 + static_cast<int>(u / 153391689u);
    }

    // Same scheme with 24 buckets: 24 * 178956970 = 4294967280, so rows come out evenly in 2..25.
    int row() {
        std::uint32_t u = static_cast<std::uint32_t>(rng());
        while (u > 4294967279u) {
            u = static_cast<std::uint32_t>(rng());
        }
        return 2 + static_cast<int>(u / 178956970u);
    }

    // Counts non-walkable cells in the (2r+1)-square around (x, y), centre included. Off-grid
    // cells count as rock, so a corner cell with radius 1 already scores 5 from outside the grid
    // and always becomes Wall.
    int walls_near(int x, int y, int radius) const {
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                count += walkable(at(x + dx, y + dy)) ? 0 : 1;
            }
        }
        return count;
    }

    // Every cell is computed from the old grid into next before the swap, so results do not depend
    // on scan order. A cell becomes Wall when more than 4 of its 9-cell box are rock, or, under
    // open_rule, when fewer than 3 of its 25-cell box are rock, which breaks up wide empty areas.
    // Everything else becomes Floor, so no other tile kind survives a pass.
    void smooth(bool open_rule) {
        std::array<Tile, kWidth * kHeight> next{};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool wall = walls_near(x, y, 1) > 4 || (open_rule && walls_near(x, y, 2) < 3);
                next[x + kWidth * y] = wall ? Tile::Wall : Tile::Floor;
            }
        }
        tiles = next;
    }

    // Iterative 4-way flood over cells equal to from, returning how many were changed. A cell is
    // recoloured before its neighbours are pushed, and that is what stops revisits, so from and to
    // must differ.
    int flood(int x, int y, Tile from, Tile to) {
        std::vector<std::pair<int, int>> work{{x, y}};
        int count = 0;
        while (!work.empty()) {
            auto [px, py] = work.back();
            work.pop_back();
            if (at(px, py) != from) {
                continue;
            }
            tiles[px + kWidth * py] = to;
            ++count;
            work.insert(work.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
        }
        return count;
    }

    // Walks down column 16 from row 14 to the first non-Wall cell and fails if it reaches the
    // bottom. That region must exceed half the room: 2 * count > 895 means at least 448 of 896
    // cells. On success the Marker pass keeps the region as Floor and turns every other Floor cell
    // into Wall; failure makes generate redraw the whole grid.
    bool keep_only_biggest() {
        int y = 14;
        while (at(16, y) == Tile::Wall) {
            ++y;
            if (y == kHeight || at(16, y) == Tile::OutOfBounds) {
                return false;
            }
        }
        if (2 * flood(16, y, Tile::Floor, Tile::Marker) <= 895) {
            return false;
        }
        for (Tile& t : tiles) {
            t = t == Tile::Marker ? Tile::Floor : t == Tile::Floor ? Tile::Wall : t;
        }
        return true;
    }

    // True if any cell on the outermost ring holds tile.
    bool ring_holds(Tile tile) const {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool ring = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
                if (ring && at(x, y) == tile) {
                    return true;
                }
            }
        }
        return false;
    }

    // The draw order is part of the recipe: one fraction per cell for each grid tried, then column
    // before row for every attempt, and Cave::generate must follow the same sequence.
    void generate(std::uint32_t seed) {
        rng.seed(seed);
        do {
            for (Tile& t : tiles) {
                t = fraction() < 0.45f ? Tile::Wall : Tile::Floor;
            }
            for (int i = 0; i < 5; ++i) smooth(true);
            for (int i = 0; i < 2; ++i) smooth(false);
            // The ring is forced to Wall after smoothing, so the region search and the pool test
            // below both see a closed rim.
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) tiles[x + kWidth * y] = Tile::Wall;
                }
            }
        } while (!keep_only_biggest());
        // Five rounds of 49 attempts. A Wall cell whose connected rock has at most 7 cells stays
        // Hole; a larger region, such as anything joined to the rim, is flooded back to Wall.
        // Attempts that land on non-Wall cells still spend their two draws.
        for (int call = 0; call < 5; ++call) {
            for (int attempt = 0; attempt < 49; ++attempt) {
                const int x = column();
                const int y = row();
                if (at(x, y) == Tile::Wall && flood(x, y, Tile::Wall, Tile::Hole) > 7) {
                    flood(x, y, Tile::Hole, Tile::Wall);
                }
            }
        }
        // Up to 19 tries at a single pool: the chosen rock region becomes Water, and the loop
        // stops if none of it reaches the ring; otherwise it is restored. Because the ring is all
        // Wall, only a rock island apart from the rim can become a pool.
        for (int attempt = 0; attempt < 19; ++attempt) {
            const int x = column();
            const int y = row();
            if (at(x, y) != Tile::Wall) continue;
            flood(x, y, Tile::Wall, Tile::Water);
            if (!ring_holds(Tile::Water)) break;
            flood(x, y, Tile::Water, Tile::Wall);
        }
    }
};

// 64-bit FNV-1a over each cell's tile byte in cells order; visibility, seen flags and sprites do
// not affect the digest.
std::uint64_t fnv1a(const Cave& cave) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const Cave::Cell& cell : cave.cells) {
        hash ^= static_cast<std::uint8_t>(cell.tile);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Sizes of the 4-connected regions of `tile`, and whether any of them borders a Wall.
struct Regions {
    std::vector<int> sizes;
    bool touches_wall = false;
};

// Scans cells in index order and floods each unvisited cell of tile with its own stack. done is
// set when a cell is pushed, so each cell is counted once. Any Wall neighbour sets touches_wall
// for the whole call, not for one region.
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

TEST(CaveGenerate, MatchesTheLiteralRecipeTileForTileAndDrawForDraw) {
    Cave cave;
    LiteralRoom literal;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        // Spread the seeds over the whole 32-bit range as well as the small ones.
        const std::uint32_t spread = seed * 2654435761u;
        for (std::uint32_t s : {seed, spread}) {
            SCOPED_TRACE(s);
            cave.generate(s);
            literal.generate(s);
            Cave expected;
            for (int i = 0; i < Cave::width * Cave::height; ++i) {
                expected.cells[i].tile = literal.tiles[i];
            }
            ASSERT_EQ(to_string(picture_of(cave)), to_string(picture_of(expected)));
            // Equal engine state after generation catches a different number of draws even when
            // the tiles happen to agree.
            ASSERT_TRUE(cave.rng == literal.rng) << "the room consumed a different number of draws";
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
        LiteralRoom literal;
        for (int i = 0; i < Cave::width * Cave::height; ++i) {
            const auto tile = static_cast<Tile>(static_cast<std::uint32_t>(scatter()) % 12u);
            // Mostly Floor and Wall, so both rules get cells on each side of their thresholds.
            const Tile t = scatter() % 3u == 0 ? tile : (scatter() % 2u == 0 ? Tile::Floor : Tile::Wall);
            cave.cells[i].tile = t;
            literal.tiles[i] = t;
        }
        // Even grids use the open rule and odd ones the plain rule, so both branches of smooth are
        // compared.
        const bool open_rule = grid % 2 == 0;
        cave.smooth(open_rule);
        literal.smooth(open_rule);
        for (int i = 0; i < Cave::width * Cave::height; ++i) {
            ASSERT_EQ(cave.cells[i].tile, literal.tiles[i]) << "cell " << i % 32 << ", " << i / 32;
        }
    }
}

TEST(CaveGenerate, KeepsItsPromisesOverManySeeds) {
    Cave cave;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        // An affine map over 32 bits, so these 200 seeds differ from those in the literal-recipe
        // test.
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
        // 448 follows from keep_only_biggest accepting only regions with 2 * size > 895.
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

    // Regenerating after treasure, an exit, sprites and visibility must reset every cell and
    // reseed the engine, so nothing carries over from b's earlier state.
    b.generate(77);
    EXPECT_EQ(b.cells, a.cells) << "a regenerated room forgets its edits, sprites and sight";
    EXPECT_TRUE(b.rng == a.rng);
}

// Pinned rooms, FNV-1a over the 896 tile bytes: any change to the recipe or to the draws shows
// here. The rooms were looked at by eye when pinned; a failure prints the room it got.
TEST(CaveGenerate, PinnedRoomsKeepTheirDigests) {
    struct Pin {
        std::uint32_t seed;
        std::uint64_t digest;
    };
    const Pin pins[] = {
        {0u, 0xd48f0fd6cd724d39ull},
        {1u, 0xefc74adc0fd1ffb5ull},
        {5489u, 0x38f8bf26a5bf1d7cull},
        {0xffffffffu, 0x47f4f3514a01cad6ull},
    };
    Cave cave;
    for (const Pin& pin : pins) {
        SCOPED_TRACE(pin.seed);
        cave.generate(pin.seed);
        // On failure the digest is printed in hex alongside the room picture, so a new digest can
        // be checked by eye before it is pinned.
        EXPECT_EQ(fnv1a(cave), pin.digest) << std::hex << "0x" << fnv1a(cave) << "\n" << to_string(picture_of(cave));
    }
}

}  // namespace

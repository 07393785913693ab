/*
 * Builds a 32 x 28 room from a seed by a fixed recipe: random walls, smoothing, a wall border,
 * keeping only the big open area, holes in small wall clumps, and water in one enclosed clump.
 * Every draw comes from rng in one order, column before row, even on attempts that are thrown
 * away, so the number of draws is part of the result. Cells past the edge read as OutOfBounds,
 * which counts as wall.
 */
#include "tests/support/literal_room.h"

#include <cmath>
#include <utility>
#include <vector>

using Tile = Cave::Tile;

Cave::Tile LiteralRoom::at(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) {
        return Tile::OutOfBounds;
    }
    return tiles[x + kWidth * y];
}

bool LiteralRoom::walkable(Tile t) {
    return t == Tile::Floor || t == Tile::Entrance || t == Tile::Exit;
}

float LiteralRoom::fraction() {
    // The 32-bit draw is multiplied by 2^-32, so the fraction is the draw divided by 2^32.
    return static_cast<float>(static_cast<std::uint32_t>(rng())) * std::ldexp(1.0f, -32);
}

int LiteralRoom::column() {
    std::uint32_t u = static_cast<std::uint32_t>(rng());
    // Rejecting draws above 28 * 153391689 - 1 = 4294967291 leaves 28 equally likely quotients, 0
    // to 27, so columns run from 2 to 29.
    while (u > 4294967291u) {
        u = static_cast<std::uint32_t>(rng());
    }
    return 2 + static_cast<int>(u / 153391689u);
}

int LiteralRoom::row() {
    std::uint32_t u = static_cast<std::uint32_t>(rng());
    // Likewise 24 * 178956970 = 4294967280, so the quotients 0 to 23 give rows 2 to 25.
    while (u > 4294967279u) {
        u = static_cast<std::uint32_t>(rng());
    }
    return 2 + static_cast<int>(u / 178956970u);
}

int LiteralRoom::walls_near(int x, int y, int radius) const {
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            count += walkable(at(x + dx, y + dy)) ? 0 : 1;
        }
    }
    return count;
}

void LiteralRoom::smooth(bool open_rule) {
    std::array<Tile, kWidth * kHeight> next{};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Each pass reads only the old tiles and writes into next, so every cell sees the same
            // state. A cell becomes wall with 5 or more walls among its 9, or, under the open
            // rule, with fewer than 3 among its 25.
            const bool wall = walls_near(x, y, 1) > 4 || (open_rule && walls_near(x, y, 2) < 3);
            next[x + kWidth * y] = wall ? Tile::Wall : Tile::Floor;
        }
    }
    tiles = next;
}

int LiteralRoom::flood(int x, int y, Tile from, Tile to) {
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

bool LiteralRoom::keep_only_biggest() {
    int y = 14;
    while (at(16, y) == Tile::Wall) {
        ++y;
        if (y == kHeight || at(16, y) == Tile::OutOfBounds) {
            return false;
        }
    }
    // Floods from the first non-wall cell at or below (16, 14). The area must exceed 895 / 2, so
    // it needs at least 448 of the 896 cells, or the room is drawn again.
    if (2 * flood(16, y, Tile::Floor, Tile::Marker) <= 895) {
        return false;
    }
    for (Tile& t : tiles) {
        t = t == Tile::Marker ? Tile::Floor : t == Tile::Floor ? Tile::Wall : t;
    }
    return true;
}

bool LiteralRoom::ring_holds(Tile tile) const {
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

void LiteralRoom::generate(std::uint32_t seed) {
    rng.seed(seed);
    do {
        for (Tile& t : tiles) {
            t = fraction() < 0.45f ? Tile::Wall : Tile::Floor;
        }
        for (int i = 0; i < 5; ++i) smooth(true);
        for (int i = 0; i < 2; ++i) smooth(false);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) tiles[x + kWidth * y] = Tile::Wall;
            }
        }
    } while (!keep_only_biggest());
    for (int call = 0; call < 5; ++call) {
        for (int attempt = 0; attempt < 49; ++attempt) {
            const int x = column();
            const int y = row();
            // A wall clump of 7 cells or fewer stays as Hole; a larger one is turned back into
            // wall.
            if (at(x, y) == Tile::Wall && flood(x, y, Tile::Wall, Tile::Hole) > 7) {
                flood(x, y, Tile::Hole, Tile::Wall);
            }
        }
    }
    for (int attempt = 0; attempt < 19; ++attempt) {
        const int x = column();
        const int y = row();
        if (at(x, y) != Tile::Wall) continue;
        flood(x, y, Tile::Wall, Tile::Water);
        // Water is kept only in a clump that does not touch the border, and the first such clump
        // ends the search.
        if (!ring_holds(Tile::Water)) break;
        flood(x, y, Tile::Water, Tile::Wall);
    }
}

// Room generation (the recipe and its contract are in cave_generation.h).
//
// The step-by-step operations do the recipe as it reads. `generate` takes a faster path,
// FastRoom, with only the bookkeeping changed, so it is exact:
// - The grid is held as bit rows (rock_rows.h), whose smoothing and flood fill give exactly the
//   cell-by-cell results; each cell takes the same draw in the same row-major order, and the
//   "fraction < wall chance" test is replaced by a threshold on the raw output, found once in
//   the same single-precision arithmetic.
// - After keep_only_biggest the grid holds only Floor and Wall, and every later flood fill of
//   Wall covers one whole rock region as it is at that moment. No hole or pool ever touches
//   another rock region, so the regions never change: they are found once (the ring's region,
//   which no hole or pool may take, and the islands with their sizes), and each hole or pool
//   attempt becomes a lookup that draws the same position and decides the same way.
#include "game/cave_generation.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/rock_rows.h"

namespace {

using Cell = RoomCells::Cell;
using Cells = RoomCells::Cells;
using Tile = RoomCells::Tile;
using namespace CaveRecipe;
using RockBits::column_bit;
using RockBits::kPad;
using RockBits::kPadBits;
using RockBits::kPaddedRow;
using RockBits::kRoomBits;
using RockBits::RockRows;
using RockBits::RoomRows;
using RockBits::Row;

constexpr int kCells = RoomCells::cell_count;

bool on_ring(int x, int y) { return x == 0 || y == 0 || x == RoomCells::width - 1 || y == RoomCells::height - 1; }

// The fraction grows with the output, so "fraction < chance" holds exactly for the outputs
// below the first one whose fraction reaches the chance.
constexpr std::uint64_t first_output_reaching(float chance) {
    std::uint64_t low = 0;
    std::uint64_t high = std::uint64_t{1} << 32;  // no output reaches it when this is the answer
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        if (fraction_of(static_cast<std::uint32_t>(mid)) < chance) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}
constexpr std::uint64_t kWallBelow = first_output_reaching(kWallChance);
static_assert(fraction_of(static_cast<std::uint32_t>(kWallBelow - 1)) < kWallChance);
static_assert(!(fraction_of(static_cast<std::uint32_t>(kWallBelow)) < kWallChance));

// One row of the random fill, cell by cell from the left, each cell one draw (the row's 32
// draws are taken as one block of the same sequence).
Row random_rock_row(Mt19937& rng) {
    static_assert(RoomCells::width == 32);
    std::array<std::uint32_t, RoomCells::width> draws;
    rng.take(draws);
    // Branch-free: the outcome is a coin toss the processor cannot predict.
    Row row = 0;
    for (int x = RoomCells::width - 1; x >= 0; --x) {
        row = (row << 1) | static_cast<Row>(draws[x] < kWallBelow);
    }
    return (row << kPad) | kPadBits;
}

// The recipe on bit rows, then on labelled rock regions (see the heading).
class FastRoom {
public:
    // Writes its tiles straight into `cells`, which it alone uses until it is done.
    FastRoom(Mt19937& rng, Cells& cells) : rng_(rng), rock_(RockBits::solid_rock()), cells_(cells) {}

    void attempt_layouts() {
        do {
            for (int y = 0; y < RoomCells::height; ++y) {
                rock_[y + kPad] = random_rock_row(rng_);
            }
            for (int i = 0; i < kOpenRuleSteps; ++i) RockBits::smooth_rows(rock_, true);
            for (int i = 0; i < kPlainSteps; ++i) RockBits::smooth_rows(rock_, false);
            rock_[kPad] = kPaddedRow;
            rock_[kPad + RoomCells::height - 1] = kPaddedRow;
            for (int y = 0; y < RoomCells::height; ++y) {
                rock_[y + kPad] |= column_bit(0) | column_bit(RoomCells::width - 1);
            }
        } while (!keep_only_biggest());
    }

    // Writes the kept layout into the cells and labels its rock regions: the ring's, and each
    // island with its cells and size.
    void find_regions() {
        RoomRows rock;
        for (int y = 0; y < RoomCells::height; ++y) rock[y] = rock_[y + kPad] & kRoomBits;
        const RoomRows ring = ring_region(rock);
        write_tiles(rock);
        for (int y = 0; y < RoomCells::height; ++y) {
            island_[y] = rock[y] & ~ring[y];
        }
        label_islands();
    }

    // A fill bigger than kLargestHole is undone at once; no Hole ever touches a rock region,
    // so the undo restores exactly what the fill took and the attempt changes nothing.
    void add_hole() {
        for (int attempt = 0; attempt < kHoleAttempts; ++attempt) {
            const int x = random_column(rng_);
            const int y = random_row(rng_);
            const int cell = RoomCells::index_of(x, y);
            const bool island = cells_[cell].tile == Tile::Wall && label_[cell] != kRing;
            if (island && region_size_[label_[cell]] <= kLargestHole) {
                paint(label_[cell], Tile::Hole);
            }
        }
    }

    // A fill reaches the ring exactly when it is the ring's region, and is then undone.
    void add_water() {
        for (int attempt = 0; attempt < kPoolAttempts; ++attempt) {
            const int x = random_column(rng_);
            const int y = random_row(rng_);
            const int cell = RoomCells::index_of(x, y);
            if (cells_[cell].tile == Tile::Wall && label_[cell] != kRing) {
                paint(label_[cell], Tile::Water);
                return;
            }
        }
    }

private:
    static constexpr std::int16_t kRing = -1;  // also "not labelled yet"

    // Same walk down the search column and the same size rule as keep_only_biggest below.
    // On success the rock rows hold everything but the main region.
    bool keep_only_biggest() {
        int row = kSearchRow;
        while ((rock_[row + kPad] & column_bit(kSearchColumn)) != 0) {
            if (++row == RoomCells::height) return false;
        }
        RoomRows open;
        RoomRows region{};
        for (int y = 0; y < RoomCells::height; ++y) open[y] = ~rock_[y + kPad] & kRoomBits;
        region[row] = column_bit(kSearchColumn);
        RockBits::flood_rows(region, open);
        int count = 0;
        for (Row r : region) count += std::popcount(r);
        if (!big_enough(count)) return false;
        for (int y = 0; y < RoomCells::height; ++y) rock_[y + kPad] = (~region[y] & kRoomBits) | kPadBits;
        return true;
    }

    // The rock joined to the outer ring.
    static RoomRows ring_region(const RoomRows& rock) {
        RoomRows ring{};
        ring[0] = rock[0];
        ring[RoomCells::height - 1] = rock[RoomCells::height - 1];
        for (int y = 1; y < RoomCells::height - 1; ++y) {
            ring[y] = rock[y] & (column_bit(0) | column_bit(RoomCells::width - 1));
        }
        RockBits::flood_rows(ring, rock);
        return ring;
    }

    // Every cell Wall or Floor by the rock rows, unseen, not visible, sprite 0.
    void write_tiles(const RoomRows& rock) {
        static_assert(static_cast<int>(Tile::Floor) == 0 && static_cast<int>(Tile::Wall) == 1);
        for (int y = 0; y < RoomCells::height; ++y) {
            const Row bits = rock[y] >> kPad;
            for (int x = 0; x < RoomCells::width; ++x) {
                cells_[RoomCells::index_of(x, y)] = Cell{static_cast<Tile>((bits >> x) & 1), false, false, 0};
            }
        }
    }

    // Numbers the islands in the order their first cells come row by row, each with its cells
    // side by side in members_; every other cell keeps the label kRing.
    void label_islands() {
        label_.fill(kRing);
        int filled = 0;
        int regions = 0;
        for (int y = 0; y < RoomCells::height; ++y) {
            for (Row bits = island_[y]; bits != 0; bits &= bits - 1) {
                const int start = RoomCells::index_of(std::countr_zero(bits) - kPad, y);
                if (label_[start] != kRing) continue;
                const int region = regions++;
                region_start_[region] = filled;
                int taken = filled;
                label_[start] = static_cast<std::int16_t>(region);
                members_[filled++] = static_cast<std::int16_t>(start);
                // members_ doubles as the work queue, so a region's cells end up together.
                while (taken < filled) {
                    const int cell = members_[taken++];
                    const int cx = cell % RoomCells::width;
                    const int cy = cell / RoomCells::width;
                    const int neighbours[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
                    for (const auto& n : neighbours) {
                        // Islands never reach the ring, so their neighbours all lie inside.
                        const int next = RoomCells::index_of(n[0], n[1]);
                        if ((island_[n[1]] & column_bit(n[0])) != 0 && label_[next] == kRing) {
                            label_[next] = static_cast<std::int16_t>(region);
                            members_[filled++] = static_cast<std::int16_t>(next);
                        }
                    }
                }
                region_size_[region] = filled - region_start_[region];
            }
        }
    }

    void paint(int region, Tile tile) {
        const int start = region_start_[region];
        for (int i = start; i < start + region_size_[region]; ++i) {
            cells_[members_[i]].tile = tile;
        }
    }

    Mt19937& rng_;
    RockRows rock_;
    RoomRows island_{};
    Cells& cells_;
    std::array<std::int16_t, kCells> label_;
    std::array<std::int16_t, kCells> members_;
    std::array<int, kCells> region_start_;
    std::array<int, kCells> region_size_;
};

}  // namespace

namespace CaveGeneration {

void generate(Cells& cells, Mt19937& rng, std::uint32_t seed) {
    rng.seed(seed);
    FastRoom room(rng, cells);
    room.attempt_layouts();
    room.find_regions();
    for (int i = 0; i < kHoleCalls; ++i) {
        room.add_hole();
    }
    room.add_water();
}

void fill_random(Cells& cells, Mt19937& rng, float wall_chance) {
    for (Cell& cell : cells) {
        cell.tile = draw_fraction(rng) < wall_chance ? Tile::Wall : Tile::Floor;
    }
}

void smooth(Cells& cells, bool open_rule) {
    RockRows rock = RockBits::solid_rock();
    for (int y = 0; y < RoomCells::height; ++y) {
        Row row = kPadBits;
        for (int x = 0; x < RoomCells::width; ++x) {
            if (!RoomCells::walkable_tile(cells[RoomCells::index_of(x, y)].tile)) row |= column_bit(x);
        }
        rock[y + kPad] = row;
    }
    RockBits::smooth_rows(rock, open_rule);
    for (int y = 0; y < RoomCells::height; ++y) {
        for (int x = 0; x < RoomCells::width; ++x) {
            const bool wall = (rock[y + kPad] & column_bit(x)) != 0;
            cells[RoomCells::index_of(x, y)] = Cell{wall ? Tile::Wall : Tile::Floor, false, false, 0};
        }
    }
}

void fill_borders(Cells& cells) {
    for (int x = 0; x < RoomCells::width; ++x) {
        cells[RoomCells::index_of(x, 0)].tile = Tile::Wall;
        cells[RoomCells::index_of(x, RoomCells::height - 1)].tile = Tile::Wall;
    }
    for (int y = 0; y < RoomCells::height; ++y) {
        cells[RoomCells::index_of(0, y)].tile = Tile::Wall;
        cells[RoomCells::index_of(RoomCells::width - 1, y)].tile = Tile::Wall;
    }
}

int flood_fill(Cells& cells, int x, int y, Tile from, Tile to) {
    if (from == to) {
        return 0;
    }
    std::vector<std::pair<int, int>> work{{x, y}};
    int count = 0;
    while (!work.empty()) {
        const auto [px, py] = work.back();
        work.pop_back();
        if (!RoomCells::inside(px, py) || cells[RoomCells::index_of(px, py)].tile != from) {
            continue;
        }
        RoomCells::put_tile(cells[RoomCells::index_of(px, py)], to);
        ++count;
        work.emplace_back(px + 1, py);
        work.emplace_back(px - 1, py);
        work.emplace_back(px, py + 1);
        work.emplace_back(px, py - 1);
    }
    return count;
}

bool keep_only_biggest(Cells& cells) {
    int row = kSearchRow;
    while (RoomCells::tile_at(cells, kSearchColumn, row) == Tile::Wall) {
        ++row;
        if (row == RoomCells::height || RoomCells::tile_at(cells, kSearchColumn, row) == Tile::OutOfBounds) {
            return false;
        }
    }
    if (!big_enough(flood_fill(cells, kSearchColumn, row, Tile::Floor, Tile::Marker))) {
        return false;
    }
    for (Cell& cell : cells) {
        if (cell.tile == Tile::Marker) {
            cell.tile = Tile::Floor;
        } else if (cell.tile == Tile::Floor) {
            cell.tile = Tile::Wall;
        }
    }
    return true;
}

void add_hole(Cells& cells, Mt19937& rng) {
    for (int attempt = 0; attempt < kHoleAttempts; ++attempt) {
        const int x = random_column(rng);
        const int y = random_row(rng);
        if (RoomCells::tile_at(cells, x, y) == Tile::Wall &&
            flood_fill(cells, x, y, Tile::Wall, Tile::Hole) > kLargestHole) {
            flood_fill(cells, x, y, Tile::Hole, Tile::Wall);
        }
    }
}

void add_spice(Cells& cells, Mt19937& rng, Tile tile) {
    for (int attempt = 0; attempt < kPoolAttempts; ++attempt) {
        const int x = random_column(rng);
        const int y = random_row(rng);
        if (RoomCells::tile_at(cells, x, y) != Tile::Wall) {
            continue;
        }
        flood_fill(cells, x, y, Tile::Wall, tile);
        bool reaches_ring = false;
        for (int i = 0; i < kCells; ++i) {
            reaches_ring =
                reaches_ring || (on_ring(i % RoomCells::width, i / RoomCells::width) && cells[i].tile == tile);
        }
        if (!reaches_ring) {
            return;
        }
        flood_fill(cells, x, y, tile, Tile::Wall);
    }
}

}  // namespace CaveGeneration

#include "game/cave.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "framework/graphics.h"
#include "framework/rect.h"

namespace {

using Tile = Cave::Tile;

constexpr int kCells = Cave::width * Cave::height;
constexpr int kSpriteSize = 16;
constexpr unsigned kDimColor = 128;  // black at half alpha

bool inside(int x, int y) {
    return x >= 0 && x < Cave::width && y >= 0 && y < Cave::height;
}

int index_of(int x, int y) {
    return x + Cave::width * y;
}

// Floor, Entrance and Exit are the bits of 0xC1 over the values 0-7.
bool walkable_tile(Tile tile) {
    const auto value = static_cast<unsigned>(tile);
    return value < 8 && ((0xC1u >> value) & 1u) != 0;
}

bool on_ring(int x, int y) {
    return x == 0 || y == 0 || x == Cave::width - 1 || y == Cave::height - 1;
}

// The next output times 2^-32, in single precision as the room's layouts were made.
float random_fraction(std::mt19937& rng) {
    return static_cast<float>(static_cast<std::uint32_t>(rng())) * 0x1p-32f;
}

// The fraction grows with u, so "fraction < 0.45f" holds exactly for the outputs below the
// first one whose fraction reaches 0.45f. Found once, in the same single-precision arithmetic.
constexpr std::uint64_t first_output_reaching(float chance) {
    std::uint64_t low = 0;
    std::uint64_t high = std::uint64_t{1} << 32;  // no output reaches it when this is the answer
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        if (static_cast<float>(static_cast<std::uint32_t>(mid)) * 0x1p-32f < chance) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}
constexpr std::uint64_t kWallBelow = first_output_reaching(0.45f);
static_assert(static_cast<float>(static_cast<std::uint32_t>(kWallBelow - 1)) * 0x1p-32f < 0.45f);
static_assert(!(static_cast<float>(static_cast<std::uint32_t>(kWallBelow)) * 0x1p-32f < 0.45f));

// Columns 2-29 by rejection: 28 * 153391689 = 4294967292.
int random_column(std::mt19937& rng) {
    std::uint32_t u = 0;
    do {
        u = static_cast<std::uint32_t>(rng());
    } while (u > 4294967291u);
    return 2 + static_cast<int>(u / 153391689u);
}

// Rows 2-25 by rejection: 24 * 178956970 = 4294967280.
int random_row(std::mt19937& rng) {
    std::uint32_t u = 0;
    do {
        u = static_cast<std::uint32_t>(rng());
    } while (u > 4294967279u);
    return 2 + static_cast<int>(u / 178956970u);
}

// Pixel coordinate to cell coordinate, or -1 when it falls outside [0, limit).
// Compared as doubles first so that huge values and NaN never reach the int conversion.
int cell_of(double pixels, int limit) {
    const double cell = std::floor(pixels / kSpriteSize);
    if (!(cell >= 0.0 && cell < limit)) {
        return -1;
    }
    return static_cast<int>(cell);
}

// Rock as bit rows: bit x + 2 of a row is column x, with two columns of rock on either side,
// and two rows of rock above and below, so every 5 x 5 block of a room cell reads inside the
// map. A row of the room is one word, and one step of the automaton is a few dozen word
// operations per row instead of 34 reads per cell.
using Row = std::uint64_t;
constexpr int kPad = 2;
constexpr int kPaddedRows = Cave::height + 2 * kPad;
constexpr Row kRoomBits = ((Row{1} << Cave::width) - 1) << kPad;
constexpr Row kPaddedRow = (Row{1} << (Cave::width + 2 * kPad)) - 1;
constexpr Row kPadBits = kPaddedRow & ~kRoomBits;
using RockRows = std::array<Row, kPaddedRows>;  // index y + 2 for room row y
using RoomRows = std::array<Row, Cave::height>;   // room rows only, same bit layout

constexpr Row column_bit(int x) {
    return Row{1} << (x + kPad);
}

RockRows solid_rock() {
    RockRows rock;
    rock.fill(kPaddedRow);
    return rock;
}

// Counters kept as bit planes: `at_leastN` has a bit set where the count is at least N.
// Adding two counters that saturate at 3 needs only ANDs and ORs.
struct Saturated3 {
    Row at_least1 = 0, at_least2 = 0, at_least3 = 0;

    void add_bit(Row b) {
        at_least3 |= at_least2 & b;
        at_least2 |= at_least1 & b;
        at_least1 |= b;
    }

    Saturated3 operator+(const Saturated3& o) const {
        return {at_least1 | o.at_least1, at_least2 | o.at_least2 | (at_least1 & o.at_least1),
                at_least3 | o.at_least3 | (at_least2 & o.at_least1) | (at_least1 & o.at_least2)};
    }
};

// One automaton step. Per row, the 3-wide sums as 2-bit binary numbers and the 5-wide sums
// as counters saturating at 3; then per room row the 3 x 3 total (0-9, only "more than 4"
// matters) and the 5 x 5 total (only "fewer than 3" matters). Reads the old rows only.
void smooth_rows(RockRows& rock, bool open_rule) {
    std::array<Row, kPaddedRows> low;
    std::array<Row, kPaddedRows> high;
    std::array<Saturated3, kPaddedRows> wide;
    for (int j = 0; j < kPaddedRows; ++j) {
        const Row w = rock[j];
        const Row a = w << 1;
        const Row c = w >> 1;
        low[j] = a ^ w ^ c;
        high[j] = (a & w) | (c & (a ^ w));
        if (open_rule) {
            Saturated3 sum;
            for (Row b : {w << 2, a, w, c, w >> 2}) sum.add_bit(b);
            wide[j] = sum;
        }
    }
    for (int y = 0; y < Cave::height; ++y) {
        const int j = y + kPad;
        // (high, low) of row j-1 plus that of row j: a 3-bit number (c1, m, l).
        const Row l = low[j - 1] ^ low[j];
        const Row k0 = low[j - 1] & low[j];
        const Row m = high[j - 1] ^ high[j] ^ k0;
        const Row c1 = (high[j - 1] & high[j]) | (k0 & (high[j - 1] ^ high[j]));
        // Plus row j+1: a 4-bit number (t2, t, m2, l2).
        const Row l2 = l ^ low[j + 1];
        const Row k1 = l & low[j + 1];
        const Row m2 = m ^ high[j + 1] ^ k1;
        const Row k2 = (m & high[j + 1]) | (k1 & (m ^ high[j + 1]));
        const Row t = c1 ^ k2;
        const Row t2 = c1 & k2;
        Row wall = t2 | (t & (m2 | l2));  // at least 5
        if (open_rule) {
            const Saturated3 sum = wide[j - 2] + wide[j - 1] + wide[j] + wide[j + 1] + wide[j + 2];
            wall |= ~sum.at_least3;
        }
        rock[j] = (wall & kRoomBits) | kPadBits;
    }
}

// Spreads seeds along a row within `open`, both ways, by doubling steps.
Row fill_row(Row seeds, Row open) {
    Row up = seeds;
    Row down = seeds;
    Row pass_up = open;
    Row pass_down = open;
    for (int shift = 1; shift <= 32; shift *= 2) {
        up |= pass_up & (up << shift);
        pass_up &= pass_up << shift;
        down |= pass_down & (down >> shift);
        pass_down &= pass_down >> shift;
    }
    return up | down;
}

// The 4-connected part of `open` reached from `region` (seeds inside `open`), swept down and
// up the rows until nothing grows. A row is filled again only when it or a neighbouring row
// has grown since its last fill, so the closing sweep costs almost nothing.
void flood_rows(RoomRows& region, const RoomRows& open) {
    std::array<int, Cave::height> grown_at;
    std::array<int, Cave::height> filled_at{};
    for (int y = 0; y < Cave::height; ++y) grown_at[y] = region[y] != 0 ? 1 : 0;
    int step = 1;
    bool grew = true;
    while (grew) {
        grew = false;
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < Cave::height; ++i) {
                const int y = pass == 0 ? i : Cave::height - 1 - i;
                const int above = y > 0 ? y - 1 : y;
                const int below = y < Cave::height - 1 ? y + 1 : y;
                const int latest = std::max({grown_at[y], grown_at[above], grown_at[below]});
                if (latest <= filled_at[y]) continue;
                filled_at[y] = ++step;
                const Row r = fill_row(region[y] | ((region[above] | region[below]) & open[y]), open[y]);
                if (r != region[y]) {
                    region[y] = r;
                    grown_at[y] = step;
                    grew = true;
                }
            }
        }
    }
}

// Generation on bit rows. It must give exactly the tiles and consume exactly the draws of the
// step-by-step operations (fill_random, smooth, fill_borders, keep_only_biggest, add_hole,
// add_spice); only the bookkeeping differs. After keep_only_biggest the grid holds just Floor
// and Wall, and every later flood fill of Wall covers one whole rock region of that moment.
// So the regions are found once: the ring's region, which no hole or pool may take, and the
// islands, labelled with their sizes. A hole or pool attempt is then a lookup.
class FastRoom {
public:
    explicit FastRoom(std::mt19937& rng) : rng_(rng), rock_(solid_rock()) {}

    void attempt_layouts() {
        do {
            for (int y = 0; y < Cave::height; ++y) {
                // Branch-free: the outcome is a coin toss the processor cannot predict.
                Row row = kPadBits;
                for (int x = 0; x < Cave::width; ++x) {
                    const bool wall = static_cast<std::uint32_t>(rng_()) < kWallBelow;
                    row |= static_cast<Row>(wall) << (x + kPad);
                }
                rock_[y + kPad] = row;
            }
            for (int i = 0; i < 5; ++i) smooth_rows(rock_, true);
            for (int i = 0; i < 2; ++i) smooth_rows(rock_, false);
            rock_[kPad] = kPaddedRow;
            rock_[kPad + Cave::height - 1] = kPaddedRow;
            for (int y = 0; y < Cave::height; ++y) {
                rock_[y + kPad] |= column_bit(0) | column_bit(Cave::width - 1);
            }
        } while (!keep_only_biggest());
    }

    void find_regions() {
        RoomRows rock;
        for (int y = 0; y < Cave::height; ++y) rock[y] = rock_[y + kPad] & kRoomBits;
        RoomRows ring{};
        ring[0] = rock[0];
        ring[Cave::height - 1] = rock[Cave::height - 1];
        for (int y = 1; y < Cave::height - 1; ++y) {
            ring[y] = rock[y] & (column_bit(0) | column_bit(Cave::width - 1));
        }
        flood_rows(ring, rock);

        for (int i = 0; i < kCells; ++i) {
            tiles_[i] = (rock[i / Cave::width] & column_bit(i % Cave::width)) != 0 ? Tile::Wall : Tile::Floor;
        }
        label_.fill(kRing);
        int filled = 0;
        int regions = 0;
        for (int y = 0; y < Cave::height; ++y) {
            island_[y] = rock[y] & ~ring[y];
        }
        for (int y = 0; y < Cave::height; ++y) {
            for (Row bits = island_[y]; bits != 0; bits &= bits - 1) {
                const int start = index_of(std::countr_zero(bits) - kPad, y);
                if (label_[start] != kRing) continue;
                const int region = regions++;
                region_start_[region] = filled;
                int taken = filled;
                label_[start] = static_cast<std::int16_t>(region);
                members_[filled++] = static_cast<std::int16_t>(start);
                // members_ doubles as the work queue, so a region's cells end up together.
                while (taken < filled) {
                    const int cell = members_[taken++];
                    const int cx = cell % Cave::width;
                    const int cy = cell / Cave::width;
                    const int neighbours[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
                    for (const auto& n : neighbours) {
                        // Islands never reach the ring, so their neighbours all lie inside.
                        const int next = index_of(n[0], n[1]);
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

    // A fill bigger than 7 is undone at once; no Hole ever touches a rock region, so the
    // undo restores exactly what the fill took and the attempt changes nothing.
    void add_hole() {
        for (int attempt = 0; attempt < 49; ++attempt) {
            const int x = random_column(rng_);
            const int y = random_row(rng_);
            const int cell = index_of(x, y);
            if (tiles_[cell] == Tile::Wall && label_[cell] != kRing && region_size_[label_[cell]] <= 7) {
                paint(label_[cell], Tile::Hole);
            }
        }
    }

    // A fill reaches the ring exactly when it is the ring's region, and is then undone.
    void add_water() {
        for (int attempt = 0; attempt < 19; ++attempt) {
            const int x = random_column(rng_);
            const int y = random_row(rng_);
            const int cell = index_of(x, y);
            if (tiles_[cell] == Tile::Wall && label_[cell] != kRing) {
                paint(label_[cell], Tile::Water);
                return;
            }
        }
    }

    void write(std::array<Cave::Cell, kCells>& cells) const {
        for (int i = 0; i < kCells; ++i) {
            cells[i] = Cave::Cell{tiles_[i], false, false, 0};
        }
    }

private:
    static constexpr std::int16_t kRing = -1;  // also "not labelled yet"

    // Same walk down column 16 and the same half-the-grid rule as Cave::keep_only_biggest.
    // On success the rock rows hold everything but the main region.
    bool keep_only_biggest() {
        int row = 14;
        while ((rock_[row + kPad] & column_bit(16)) != 0) {
            if (++row == Cave::height) return false;
        }
        RoomRows open;
        RoomRows region{};
        for (int y = 0; y < Cave::height; ++y) open[y] = ~rock_[y + kPad] & kRoomBits;
        region[row] = column_bit(16);
        flood_rows(region, open);
        int count = 0;
        for (Row r : region) count += std::popcount(r);
        if (2 * count <= kCells - 1) return false;
        for (int y = 0; y < Cave::height; ++y) rock_[y + kPad] = (~region[y] & kRoomBits) | kPadBits;
        return true;
    }

    void paint(int region, Tile tile) {
        const int start = region_start_[region];
        for (int i = start; i < start + region_size_[region]; ++i) {
            tiles_[members_[i]] = tile;
        }
    }

    std::mt19937& rng_;
    RockRows rock_;
    RoomRows island_{};
    std::array<Tile, kCells> tiles_;
    std::array<std::int16_t, kCells> label_;
    std::array<std::int16_t, kCells> members_;
    std::array<int, kCells> region_start_;
    std::array<int, kCells> region_size_;
};

// The slopes a position covers, (col / (row + 1), (col + 1) / row), for the rows a viewer in the
// room can reach, divided once at compile time (correctly rounded, as at run time).
constexpr int kProjectedRows = 48;

struct Projections {
    double start[kProjectedRows][kProjectedRows + 1] = {};
    double end[kProjectedRows][kProjectedRows + 1] = {};
};

constexpr Projections make_projections() {
    Projections p;
    for (int row = 1; row < kProjectedRows; ++row) {
        for (int col = 0; col <= row; ++col) {
            p.start[row][col] = static_cast<double>(col) / (row + 1);
            p.end[row][col] = static_cast<double>(col + 1) / row;
        }
    }
    return p;
}

constexpr Projections kProjections = make_projections();

Cave::Shadow project(int row, int col) {
    if (row < kProjectedRows) {
        return {kProjections.start[row][col], kProjections.end[row][col]};
    }
    return {static_cast<double>(col) / (row + 1), static_cast<double>(col + 1) / row};
}

// transform is linear in (row, col); these are its two columns for each octant, so the scan
// reads them from memory instead of through a switch it cannot predict.
struct OctantAxes {
    int dx_row, dy_row, dx_col, dy_col;
};
constexpr OctantAxes kOctantAxes[8] = {
    {0, -1, 1, 0}, {1, 0, 0, -1}, {1, 0, 0, 1},  {0, 1, 1, 0},
    {0, 1, -1, 0}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {0, -1, -1, 0},
};

// The last col from `col` to `cols` whose end slope, (col + 1) / row, is at most `limit`,
// given that `col`'s is. The product guesses it: `limit` is a fraction with a denominator
// below 50, so limit * row is a whole number or at least 1/50 away from one, and the guess is
// at most one off either way; the table's slopes, compared as the scan compares them, settle
// it without a walk along the row.
int last_within(const double* ends, double limit, int row, int col, int cols) {
    int last = std::clamp(static_cast<int>(limit * row + 1e-9) - 1, col, cols);
    while (last < cols && ends[last + 1] <= limit) ++last;
    while (last > col && ends[last] > limit) --last;
    return last;
}

// The widest col inside the light (row^2 + col^2 < radius^2) for the radii and rows of the
// slope table, or -1 when none is.
struct Reach {
    std::int8_t col[kProjectedRows][kProjectedRows] = {};
};

constexpr Reach make_reach() {
    Reach r;
    for (int radius = 0; radius < kProjectedRows; ++radius) {
        for (int row = 0; row < kProjectedRows; ++row) {
            int col = -1;
            while (row * row + (col + 1) * (col + 1) < radius * radius) ++col;
            r.col[radius][row] = static_cast<std::int8_t>(col);
        }
    }
    return r;
}

constexpr Reach kReach = make_reach();

// ShadowLine::add once its insertion index is known: the first entry whose start is not below
// the shadow's start, or the end of the line.
void merge_at(std::vector<Cave::Shadow>& shadows, std::size_t index, const Cave::Shadow& shadow) {
    const bool previous = index > 0 && shadows[index - 1].end > shadow.start;
    const bool next = index < shadows.size() && shadows[index].start < shadow.end;
    if (previous && next) {
        shadows[index - 1].end = shadows[index].end;
        shadows.erase(shadows.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (next) {
        shadows[index].start = shadow.start;
    } else if (previous) {
        shadows[index - 1].end = shadow.end;
    } else {
        shadows.insert(shadows.begin() + static_cast<std::ptrdiff_t>(index), shadow);
    }
}

}  // namespace

bool Cave::Shadow::contains(const Shadow& other) const {
    return other.start >= start && other.end <= end;
}

bool Cave::ShadowLine::is_shadowed(const Shadow& projection) const {
    for (const Shadow& shadow : shadows) {
        if (shadow.contains(projection)) {
            return true;
        }
    }
    return false;
}

// Only the immediate neighbours merge, and a merged entry keeps the bound named below even
// where the new shadow reaches further. The field of view only adds projections that no
// shadow contains and that contain no earlier projection, so for it this is a true union.
void Cave::ShadowLine::add(const Shadow& shadow) {
    std::size_t index = 0;
    while (index < shadows.size() && shadows[index].start < shadow.start) {
        ++index;
    }
    merge_at(shadows, index, shadow);
}

std::pair<int, int> transform(int row, int col, int octant) {
    if (octant < 0 || octant >= 8) {
        return {0, 0};
    }
    const OctantAxes& a = kOctantAxes[octant];
    return {a.dx_row * row + a.dx_col * col, a.dy_row * row + a.dy_col * col};
}

Cave::Cave() : sprites("tiles.png", 8, kSpriteSize, kSpriteSize), rng(5489u), cells() {}

void Cave::generate(std::uint32_t seed) {
    rng.seed(seed);
    FastRoom room(rng);
    room.attempt_layouts();
    room.find_regions();
    for (int i = 0; i < 5; ++i) {
        room.add_hole();
    }
    room.add_water();
    room.write(cells);
}

void Cave::fill_random(float wall_chance) {
    for (Cell& cell : cells) {
        cell.tile = random_fraction(rng) < wall_chance ? Tile::Wall : Tile::Floor;
    }
}

void Cave::smooth(bool open_rule) {
    RockRows rock = solid_rock();
    for (int y = 0; y < height; ++y) {
        Row row = kPadBits;
        for (int x = 0; x < width; ++x) {
            if (!walkable_tile(cells[index_of(x, y)].tile)) row |= column_bit(x);
        }
        rock[y + kPad] = row;
    }
    smooth_rows(rock, open_rule);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool wall = (rock[y + kPad] & column_bit(x)) != 0;
            cells[index_of(x, y)] = Cell{wall ? Tile::Wall : Tile::Floor, false, false, 0};
        }
    }
}

void Cave::fill_borders() {
    for (int x = 0; x < width; ++x) {
        cells[index_of(x, 0)].tile = Tile::Wall;
        cells[index_of(x, height - 1)].tile = Tile::Wall;
    }
    for (int y = 0; y < height; ++y) {
        cells[index_of(0, y)].tile = Tile::Wall;
        cells[index_of(width - 1, y)].tile = Tile::Wall;
    }
}

int Cave::flood_fill(int x, int y, Tile from, Tile to) {
    if (from == to) {
        return 0;
    }
    std::vector<std::pair<int, int>> work{{x, y}};
    int count = 0;
    while (!work.empty()) {
        const auto [px, py] = work.back();
        work.pop_back();
        if (!inside(px, py) || cells[index_of(px, py)].tile != from) {
            continue;
        }
        set_tile(px, py, to);
        ++count;
        work.push_back({px + 1, py});
        work.push_back({px - 1, py});
        work.push_back({px, py + 1});
        work.push_back({px, py - 1});
    }
    return count;
}

bool Cave::keep_only_biggest() {
    int row = 14;
    while (get_tile(16, row) == Tile::Wall) {
        ++row;
        if (row == height || get_tile(16, row) == Tile::OutOfBounds) {
            return false;
        }
    }
    const int marked = flood_fill(16, row, Tile::Floor, Tile::Marker);
    // Half the grid or more is necessarily the largest region.
    if (2 * marked <= kCells - 1) {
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

void Cave::add_hole() {
    for (int attempt = 0; attempt < 49; ++attempt) {
        const int x = random_column(rng);
        const int y = random_row(rng);
        if (get_tile(x, y) == Tile::Wall && flood_fill(x, y, Tile::Wall, Tile::Hole) > 7) {
            flood_fill(x, y, Tile::Hole, Tile::Wall);
        }
    }
}

void Cave::add_spice(Tile tile) {
    for (int attempt = 0; attempt < 19; ++attempt) {
        const int x = random_column(rng);
        const int y = random_row(rng);
        if (get_tile(x, y) != Tile::Wall) {
            continue;
        }
        flood_fill(x, y, Tile::Wall, tile);
        bool reaches_ring = false;
        for (int i = 0; i < kCells; ++i) {
            reaches_ring = reaches_ring || (on_ring(i % width, i / width) && cells[i].tile == tile);
        }
        if (!reaches_ring) {
            return;
        }
        flood_fill(x, y, tile, Tile::Wall);
    }
}

void Cave::make_exit(int row, Tile tile) {
    if (row < 0 || row >= height) {
        return;
    }
    for (int x = 0; x < width; ++x) {
        if (get_tile(x, row) == Tile::Floor) {
            set_tile(x, row, tile);
        }
    }
}

// A room without Floor in the drawing range would never end the draws; such a room gets no
// chest and consumes no draws. A generated room always has Floor there.
void Cave::add_treasure() {
    bool any_floor = false;
    for (int y = 2; y <= 25 && !any_floor; ++y) {
        for (int x = 2; x <= 29 && !any_floor; ++x) {
            any_floor = get_tile(x, y) == Tile::Floor;
        }
    }
    if (!any_floor) {
        return;
    }
    for (;;) {
        const int x = random_column(rng);
        const int y = random_row(rng);
        if (get_tile(x, y) == Tile::Floor) {
            set_tile(x, y, Tile::Chest);
            return;
        }
    }
}

bool Cave::has_treasure() const {
    return std::any_of(cells.begin(), cells.end(), [](const Cell& cell) {
        return cell.tile == Tile::Chest || cell.tile == Tile::OpenChest;
    });
}

void Cave::open_chest() {
    for (Cell& cell : cells) {
        if (cell.tile == Tile::Chest) {
            cell.tile = Tile::OpenChest;
            cell.sprite = 73;
            return;
        }
    }
}

Cave::Tile Cave::get_tile(int x, int y) const {
    return inside(x, y) ? cells[index_of(x, y)].tile : Tile::OutOfBounds;
}

Cave::Cell Cave::get_cell(int x, int y) const {
    return inside(x, y) ? cells[index_of(x, y)] : Cell{};
}

void Cave::set_tile(int x, int y, Tile tile) {
    if (!inside(x, y)) {
        return;
    }
    Cell& cell = cells[index_of(x, y)];
    cell.tile = tile;
    if (tile == Tile::Chest) {
        cell.sprite = 72;
    } else if (tile == Tile::OpenChest) {
        cell.sprite = 73;
    }
}

void Cave::set_visible(int x, int y, bool visible) {
    if (!inside(x, y)) {
        return;
    }
    Cell& cell = cells[index_of(x, y)];
    cell.visible = visible;
    cell.seen = cell.seen || visible;
}

// Every position of the square is rock except the walkable cells inside the grid.
int Cave::walls_near(int x, int y, int radius) const {
    if (radius < 0) {
        return 0;
    }
    const long long side = 2LL * radius + 1;
    long long open = 0;
    const long long x0 = std::max<long long>(0, static_cast<long long>(x) - radius);
    const long long x1 = std::min<long long>(width - 1, static_cast<long long>(x) + radius);
    const long long y0 = std::max<long long>(0, static_cast<long long>(y) - radius);
    const long long y1 = std::min<long long>(height - 1, static_cast<long long>(y) + radius);
    for (long long cy = y0; cy <= y1; ++cy) {
        for (long long cx = x0; cx <= x1; ++cx) {
            open += walkable_tile(cells[index_of(static_cast<int>(cx), static_cast<int>(cy))].tile) ? 1 : 0;
        }
    }
    return static_cast<int>(std::min<long long>(side * side - open, std::numeric_limits<int>::max()));
}

bool Cave::match_or_oob(int x, int y, Tile tile) const {
    const Tile there = get_tile(x, y);
    return there == Tile::OutOfBounds || there == tile;
}

void Cave::pick_sprite(int x, int y) {
    if (!inside(x, y)) {
        return;
    }
    Cell& cell = cells[index_of(x, y)];
    const Tile tile = cell.tile;
    switch (tile) {
    case Tile::Chest: cell.sprite = 72; return;
    case Tile::OpenChest: cell.sprite = 73; return;
    case Tile::Floor: cell.sprite = 4; return;
    default: break;
    }
    const int left = match_or_oob(x - 1, y, tile) ? 1 : 0;
    const int right = match_or_oob(x + 1, y, tile) ? 1 : 0;
    if (tile == Tile::Entrance) {
        cell.sprite = left + 2 * right;
        return;
    }
    if (tile == Tile::Exit) {
        cell.sprite = 4 + left + 2 * right;
        return;
    }
    const int below = match_or_oob(x, y + 1, tile) ? 2 : 0;
    const int above = match_or_oob(x, y - 1, tile) ? 8 : 0;
    const int mask = left + below + 4 * right + above;
    switch (tile) {
    case Tile::Wall: cell.sprite = 8 + mask; break;
    case Tile::Hole: cell.sprite = 24 + mask; break;
    case Tile::Water: cell.sprite = 40 + mask; break;
    case Tile::Lava: cell.sprite = 56 + mask; break;
    default: cell.sprite = 0; break;
    }
}

void Cave::pick_all_sprites() {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pick_sprite(x, y);
        }
    }
}

void Cave::draw(Graphics& graphics, int dx, int dy) const {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Cell& cell = cells[index_of(x, y)];
            if (!cell.seen) {
                continue;
            }
            const int sx = kSpriteSize * x - dx;
            const int sy = kSpriteSize * y - dy;
            sprites.draw(graphics, cell.sprite, sx, sy);
            if (!cell.visible) {
                graphics.draw_rect({sx, sy}, {sx + kSpriteSize, sy + kSpriteSize}, kDimColor, true);
            }
        }
    }
}

// Shadow casting, one octant at a time, each scanned row by row away from the viewer
// without recursion. A row's position is (row, col) with col from the axis (0) to the
// diagonal (row); its projection is the slope interval (col / (row + 1), (col + 1) / row).
// Rock and everything outside the grid cast shadows; a cell whose projection lies wholly
// inside one shadow is dark. Cells on the axes and diagonals are scanned by two octants,
// and the later one decides `visible`.
//
// Rows within the slope table go a run of cols at a time, with a cursor into the line instead
// of a search, and give exactly what the position-by-position scan gives, because:
// - Every entry of a line built by `add` from an empty line has start < end and ends where
//   or before the next one starts, so starts and ends both grow along the line. The only
//   entry that can hold a projection whole is therefore the last one whose start is at most
//   the projection's start (the cursor's candidate): any earlier one ends sooner.
// - Along a row the projections' starts and ends both grow with col. So the cursor only moves
//   forward; a shadowed col's candidate also hides every later col whose end it reaches (a
//   shadowed run); and a lit col stays lit, with the same candidate, until a col's start
//   reaches the next entry's start (a lit run) or a col adds a shadow.
// - `add` changes the line only from its insertion index on (and the end of the entry before
//   it), and that index is the cursor, or one less when the entry before starts exactly at
//   the projection's start; after an add the cursor restarts there.
// - A cell strictly inside an octant is scanned once, so a shadowed one keeps the false the
//   clearing gave it; only the axis and the diagonal, scanned by two octants, are put out.
// - The slopes are quotients of integers below 50, correctly rounded, so two of them compare
//   as the fractions do. Where a run's end is guessed from a product of slopes, the table's
//   slopes compared as the scan compares them settle it (last_within).
// Rows beyond the table (far viewers with a long reach) go position by position.
void Cave::calculate_visibility(int x, int y, int radius) {
    // Unrolled by hand: a byte in every eighth, too sparse for the compiler to widen.
    for (int i = 0; i < kCells; i += 4) {
        cells[i].visible = false;
        cells[i + 1].visible = false;
        cells[i + 2].visible = false;
        cells[i + 3].visible = false;
    }
    set_visible(x, y, true);
    if (radius <= 1) {
        return;
    }
    const long long light = static_cast<long long>(radius) * radius;
    // Once a row's main-axis coordinate has left the grid, so have all further rows: their
    // positions are all outside, change no cell, and can only shadow each other.
    const int last_row[8] = {y, width - 1 - x, width - 1 - x, height - 1 - y,
                             height - 1 - y, x, x, y};
    ShadowLine shadow_line;
    shadow_line.shadows.reserve(32);
    std::vector<Shadow>& line = shadow_line.shadows;
    constexpr double kBeyondAll = 4.0;  // above every slope
    const auto opaque = [](Tile tile) { return tile == Tile::Wall || tile == Tile::OutOfBounds; };
    const auto put_out = [this](int px, int py) {
        if (inside(px, py)) cells[index_of(px, py)].visible = false;
    };
    for (int octant = 0; octant < 8; ++octant) {
        line.clear();
        const auto [dx_row, dy_row, dx_col, dy_col] = kOctantAxes[octant];
        const int rows = std::min(radius - 1, last_row[octant]);
        long long reach = radius - 1;  // beyond the table: the widest col inside the light
        for (int row = 1; row <= rows; ++row) {
            int cols = 0;
            if (radius < kProjectedRows) {
                cols = std::min<int>(row, kReach.col[radius][row]);
            } else {
                while (static_cast<long long>(row) * row + reach * reach >= light) --reach;
                cols = static_cast<int>(std::min<long long>(row, reach));
            }
            const int row_x = x + dx_row * row;
            const int row_y = y + dy_row * row;
            if (row >= kProjectedRows) {
                // Far viewers with a long reach: position by position, as the design reads.
                for (int col = 0; col <= cols; ++col) {
                    const Shadow projection = project(row, col);
                    const int px = row_x + dx_col * col;
                    const int py = row_y + dy_col * col;
                    if (shadow_line.is_shadowed(projection)) {
                        set_visible(px, py, false);
                    } else if (!inside(px, py) || opaque(cells[index_of(px, py)].tile)) {
                        set_visible(px, py, true);
                        shadow_line.add(projection);
                    } else {
                        set_visible(px, py, true);
                    }
                }
                continue;
            }
            const double* const starts = kProjections.start[row];
            const double* const ends = kProjections.end[row];
            std::size_t cursor = 0;
            int col = 0;
            while (col <= cols) {
                while (cursor < line.size() && line[cursor].start <= starts[col]) ++cursor;
                if (cursor > 0 && ends[col] <= line[cursor - 1].end) {
                    // The entry hides every later col of the row whose end it reaches too.
                    const double limit = line[cursor - 1].end;
                    int last = last_within(ends, limit, row, col, cols);
                    // The clearing above darkened the octant's inner cells, each scanned once;
                    // the axis (col 0) and the diagonal (col == row) were lit or not by the
                    // octant before and are put out here.
                    if (col == 0) put_out(row_x, row_y);
                    if (last == row) put_out(row_x + dx_col * row, row_y + dy_col * row);
                    col = last + 1;
                    continue;
                }
                // A lit run: the same entry stays the candidate and the ends only grow, so cols
                // stay lit until one's start reaches the next entry's, or one casts a shadow.
                const double next_start = cursor < line.size() ? line[cursor].start : kBeyondAll;
                for (;;) {
                    const int px = row_x + dx_col * col;
                    const int py = row_y + dy_col * col;
                    if (inside(px, py)) {
                        Cell& cell = cells[index_of(px, py)];
                        cell.visible = true;
                        cell.seen = true;
                        if (!opaque(cell.tile)) {
                            ++col;
                            if (col <= cols && starts[col] < next_start) continue;
                            break;
                        }
                    }
                    break;
                }
                if (col > cols || starts[col] >= next_start) continue;
                if (cursor > 0 && line[cursor - 1].start == starts[col]) --cursor;
                merge_at(line, cursor, {starts[col], ends[col]});
                ++col;
            }
        }
    }
}

bool Cave::walkable(double x, double y) const {
    const int column = cell_of(x, width);
    const int row = cell_of(y, height);
    return column >= 0 && row >= 0 && walkable_tile(get_tile(column, row));
}

bool Cave::box_walkable(const Rect& box) const {
    const int left = cell_of(box.left, width);
    const int top = cell_of(box.top, height);
    if (left < 0 || top < 0 || !walkable_tile(get_tile(left, top))) {
        return false;
    }
    const int bottom = cell_of(box.bottom, height);
    if (bottom < 0 || !walkable_tile(get_tile(left, bottom))) {
        return false;
    }
    const int right = cell_of(box.right, width);
    if (right < 0 || !walkable_tile(get_tile(right, top))) {
        return false;
    }
    return walkable_tile(get_tile(right, bottom));
}

#include "game/cave.h"

#include <algorithm>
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

// The rock map: 1 for rock, 0 for open ground, with two rings of rock around the room
// so that every 5 x 5 block of a room cell reads inside the array without bounds checks.
constexpr int kPad = 2;
constexpr int kPaddedWidth = Cave::width + 2 * kPad;
constexpr int kPaddedHeight = Cave::height + 2 * kPad;
using RockMap = std::array<std::uint8_t, kPaddedWidth * kPaddedHeight>;

int padded(int x, int y) {
    return (x + kPad) + kPaddedWidth * (y + kPad);
}

// One automaton step by box sums: column sums over 3 and 5 rows first, then the rows of
// those sums. Counts read the old map only; the pads stay rock.
void smooth_rock(RockMap& rock, bool open_rule) {
    std::array<std::uint8_t, Cave::height * kPaddedWidth> sum3;
    std::array<std::uint8_t, Cave::height * kPaddedWidth> sum5;
    for (int y = 0; y < Cave::height; ++y) {
        const std::uint8_t* top = &rock[kPaddedWidth * y];  // room row y - 2
        std::uint8_t* out3 = &sum3[kPaddedWidth * y];
        std::uint8_t* out5 = &sum5[kPaddedWidth * y];
        for (int c = 0; c < kPaddedWidth; ++c) {
            const std::uint8_t three = static_cast<std::uint8_t>(
                top[c + kPaddedWidth] + top[c + 2 * kPaddedWidth] + top[c + 3 * kPaddedWidth]);
            out3[c] = three;
            out5[c] = static_cast<std::uint8_t>(three + top[c] + top[c + 4 * kPaddedWidth]);
        }
    }
    for (int y = 0; y < Cave::height; ++y) {
        const std::uint8_t* in3 = &sum3[kPaddedWidth * y + kPad];
        const std::uint8_t* in5 = &sum5[kPaddedWidth * y + kPad];
        std::uint8_t* out = &rock[padded(0, y)];
        for (int x = 0; x < Cave::width; ++x) {
            const int count3 = in3[x - 1] + in3[x] + in3[x + 1];
            const int count5 = in5[x - 2] + in5[x - 1] + in5[x] + in5[x + 1] + in5[x + 2];
            out[x] = static_cast<std::uint8_t>(count3 > 4 || (open_rule && count5 < 3));
        }
    }
}

RockMap solid_rock() {
    RockMap rock;
    rock.fill(1);
    return rock;
}

// Generation on the rock map. It must give exactly the tiles and consume exactly the draws of
// the step-by-step operations (fill_random, smooth, fill_borders, keep_only_biggest, add_hole,
// add_spice); only the bookkeeping differs. After keep_only_biggest the grid holds just Floor
// and Wall, so every later flood fill of Wall covers one whole rock region of that moment:
// label the regions once and every hole or pool attempt becomes a lookup.
class FastRoom {
public:
    explicit FastRoom(std::mt19937& rng) : rng_(rng), rock_(solid_rock()) {}

    void attempt_layouts() {
        do {
            for (int y = 0; y < Cave::height; ++y) {
                for (int x = 0; x < Cave::width; ++x) {
                    rock_[padded(x, y)] = random_fraction(rng_) < 0.45f ? 1 : 0;
                }
            }
            for (int i = 0; i < 5; ++i) {
                smooth_rock(rock_, true);
            }
            for (int i = 0; i < 2; ++i) {
                smooth_rock(rock_, false);
            }
            for (int x = 0; x < Cave::width; ++x) {
                rock_[padded(x, 0)] = 1;
                rock_[padded(x, Cave::height - 1)] = 1;
            }
            for (int y = 0; y < Cave::height; ++y) {
                rock_[padded(0, y)] = 1;
                rock_[padded(Cave::width - 1, y)] = 1;
            }
        } while (!keep_only_biggest());
    }

    void label_rock() {
        regions_ = 0;
        int filled = 0;
        label_.fill(kNoRegion);
        for (int start = 0; start < kCells; ++start) {
            if (tiles_[start] != Tile::Wall || label_[start] != kNoRegion) {
                continue;
            }
            const int region = regions_++;
            region_start_[region] = filled;
            bool ring = false;
            int taken = filled;
            label_[start] = static_cast<std::int16_t>(region);
            members_[filled++] = static_cast<std::int16_t>(start);
            // members_ doubles as the work queue: a region's cells end up contiguous.
            while (taken < filled) {
                const int cell = members_[taken++];
                const int x = cell % Cave::width;
                const int y = cell / Cave::width;
                ring = ring || on_ring(x, y);
                const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : neighbours) {
                    if (!inside(n[0], n[1])) {
                        continue;
                    }
                    const int next = index_of(n[0], n[1]);
                    if (tiles_[next] == Tile::Wall && label_[next] == kNoRegion) {
                        label_[next] = static_cast<std::int16_t>(region);
                        members_[filled++] = static_cast<std::int16_t>(next);
                    }
                }
            }
            region_size_[region] = filled - region_start_[region];
            region_on_ring_[region] = ring;
        }
    }

    // A fill bigger than 7 is undone at once; no Hole ever touches a rock region, so the
    // undo restores exactly what the fill took and the attempt changes nothing.
    void add_hole() {
        for (int attempt = 0; attempt < 49; ++attempt) {
            const int x = random_column(rng_);
            const int y = random_row(rng_);
            const int cell = index_of(x, y);
            if (tiles_[cell] == Tile::Wall && region_size_[label_[cell]] <= 7) {
                paint(label_[cell], Tile::Hole);
            }
        }
    }

    // The ring is one rock region; a fill reaches the ring exactly when it is that region.
    void add_water() {
        for (int attempt = 0; attempt < 19; ++attempt) {
            const int x = random_column(rng_);
            const int y = random_row(rng_);
            const int cell = index_of(x, y);
            if (tiles_[cell] == Tile::Wall && !region_on_ring_[label_[cell]]) {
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
    static constexpr std::int16_t kNoRegion = -1;

    // Same walk down column 16 and the same half-the-grid rule as Cave::keep_only_biggest.
    // On success the tiles hold the main region as Floor and everything else as Wall.
    bool keep_only_biggest() {
        int row = 14;
        while (rock_[padded(16, row)] != 0) {
            if (++row == Cave::height) {
                return false;
            }
        }
        std::array<bool, kCells> marked{};
        std::array<std::int16_t, kCells> stack;
        int top = 0;
        int count = 0;
        stack[top++] = static_cast<std::int16_t>(index_of(16, row));
        marked[index_of(16, row)] = true;
        while (top > 0) {
            const int cell = stack[--top];
            ++count;
            const int x = cell % Cave::width;
            const int y = cell / Cave::width;
            // The pads are rock, so the walk never steps outside the room.
            const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : neighbours) {
                if (rock_[padded(n[0], n[1])] != 0) {
                    continue;
                }
                const int next = index_of(n[0], n[1]);
                if (!marked[next]) {
                    marked[next] = true;
                    stack[top++] = static_cast<std::int16_t>(next);
                }
            }
        }
        if (2 * count <= kCells - 1) {
            return false;
        }
        for (int i = 0; i < kCells; ++i) {
            tiles_[i] = marked[i] ? Tile::Floor : Tile::Wall;
        }
        return true;
    }

    void paint(int region, Tile tile) {
        const int start = region_start_[region];
        for (int i = start; i < start + region_size_[region]; ++i) {
            tiles_[members_[i]] = tile;
        }
    }

    std::mt19937& rng_;
    RockMap rock_;
    std::array<Tile, kCells> tiles_{};
    std::array<std::int16_t, kCells> label_{};
    std::array<std::int16_t, kCells> members_{};
    std::array<int, kCells> region_start_{};
    std::array<int, kCells> region_size_{};
    std::array<bool, kCells> region_on_ring_{};
    int regions_ = 0;
};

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

std::pair<int, int> transform(int row, int col, int octant) {
    switch (octant) {
    case 0: return {col, -row};
    case 1: return {row, -col};
    case 2: return {row, col};
    case 3: return {col, row};
    case 4: return {-col, row};
    case 5: return {-row, col};
    case 6: return {-row, -col};
    case 7: return {-col, -row};
    default: return {0, 0};
    }
}

Cave::Cave() : sprites("tiles.png", 8, kSpriteSize, kSpriteSize), rng(5489u), cells() {}

void Cave::generate(std::uint32_t seed) {
    rng.seed(seed);
    FastRoom room(rng);
    room.attempt_layouts();
    room.label_rock();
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
    RockMap rock = solid_rock();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rock[padded(x, y)] = walkable_tile(cells[index_of(x, y)].tile) ? 0 : 1;
        }
    }
    smooth_rock(rock, open_rule);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            cells[index_of(x, y)] = Cell{rock[padded(x, y)] != 0 ? Tile::Wall : Tile::Floor, false, false, 0};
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
void Cave::calculate_visibility(int x, int y, int radius) {
    for (Cell& cell : cells) {
        cell.visible = false;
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
    ShadowLine line;
    line.shadows.reserve(32);
    for (int octant = 0; octant < 8; ++octant) {
        line.shadows.clear();
        const int rows = std::min(radius - 1, last_row[octant]);
        for (int row = 1; row <= rows; ++row) {
            for (int col = 0; col <= row; ++col) {
                const Shadow projection{static_cast<double>(col) / (row + 1),
                                        static_cast<double>(col + 1) / row};
                const auto [dx, dy] = transform(row, col, octant);
                if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy >= light) {
                    continue;
                }
                const int px = x + dx;
                const int py = y + dy;
                const bool in_grid = inside(px, py);
                if (line.is_shadowed(projection)) {
                    if (in_grid) {
                        cells[index_of(px, py)].visible = false;
                    }
                    continue;
                }
                if (!in_grid) {
                    line.add(projection);
                    continue;
                }
                Cell& cell = cells[index_of(px, py)];
                cell.visible = true;
                cell.seen = true;
                if (cell.tile == Tile::Wall || cell.tile == Tile::OutOfBounds) {
                    line.add(projection);
                }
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

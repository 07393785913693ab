// The field of view (the method, its terms and its contract are in field_of_view.h).
//
// The octant keeps a sorted line of shadows. A position whose interval lies wholly inside one
// shadow is dark; otherwise it is lit, and if it is rock its interval joins the line.
//
// A viewer outside the grid (never the player) is scanned position by position, as that reads.
// A viewer inside it takes the fast scan below, which gives the same answer because:
// - The slopes are divided once at compile time. IEEE division is correctly rounded, so the
//   table holds the very doubles the scan would compute, and every comparison comes out alike.
//   They are fractions with denominators of at most the grid's width, so two of them compare
//   as the fractions do, and a slope times a row is a whole number or at least 1/width away
//   from one: rounded down after a nudge far smaller than that, it gives the exact col bound.
// - ShadowLine::add merges only with its immediate neighbours, which in general loses bounds;
//   the scan only adds intervals that no shadow contains, in order of col within a row and row
//   by row outward, so there every add is a true union.
// - Every entry of such a line has start < end and ends where or before the next one starts,
//   so starts and ends both grow along the line. The only entry that can hold a position's
//   interval whole is the last one starting at or before it (the cursor's candidate).
// - Along a row the intervals' starts and ends both grow with col. So the cursor only moves
//   forward; a shadowed col's candidate also hides every later col whose end it reaches (a
//   shadowed run); a lit col stays lit, with the same candidate, until a col's start reaches
//   the next entry's start (a lit run) or a col adds a shadow. Both run ends are col bounds of
//   one slope, worked out as above.
// - `add` changes the line only from its insertion index on (and the end of the entry before),
//   and that index is the cursor, or one less when the entry before starts exactly at the
//   interval's start; after an add the cursor restarts there.
// - Once one entry hides a whole row it hides every later row too: their cols end at lower
//   slopes than the row's last. The octant then only puts out its later axis and diagonal cells.
// - A cell strictly inside an octant is scanned once, so a shadowed one keeps the false the
//   clearing gave it; only the axis and the diagonal, which two octants scan, are put out.
// - Positions outside the grid change no cell, and for a viewer inside it they shadow nothing
//   that is inside: rows stop where the main axis leaves the grid, and a col beyond the edge of
//   its row (the edge lies at the same col in every row) covers slopes from col / (row + 1)
//   up, while every later row's cols inside the edge end at or below that slope. So the scan
//   leaves them out, with their shadows.
// - Beyond the room's diagonal every cell of the grid is in reach, so larger radii light the
//   same cells as that one.
#include "game/field_of_view.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using FieldOfView::Shadow;
using FieldOfView::ShadowLine;
using Cell = RoomCells::Cell;
using Cells = RoomCells::Cells;
using Tile = RoomCells::Tile;

// The tiles that stop light, as a table over every byte value: one load in the scan's innermost
// loop, whatever the byte.
constexpr std::array<bool, 256> make_opaque_table() {
    std::array<bool, 256> table{};
    for (int value = 0; value < 256; ++value) {
        table[static_cast<std::size_t>(value)] = RoomCells::facts(static_cast<Tile>(value)).stops_light;
    }
    return table;
}
constexpr std::array<bool, 256> kOpaque = make_opaque_table();

bool opaque(Tile tile) { return kOpaque[static_cast<std::uint8_t>(tile)]; }

// A viewer inside the grid scans at most this many rows and cols (0 to 31).
constexpr int kProjectedRows = std::max(RoomCells::width, RoomCells::height);

// The smallest radius whose light reaches every cell of the grid from any cell of it.
constexpr int full_radius() {
    constexpr int across = RoomCells::width - 1;
    constexpr int down = RoomCells::height - 1;
    const int far = across * across + down * down;
    int radius = 0;
    while (radius * radius <= far) ++radius;
    return radius;
}
constexpr int kFullRadius = full_radius();

// The slopes position (row, col) covers: (col / (row + 1), (col + 1) / row), divided once.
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

// The widest col inside the light (row^2 + col^2 < radius^2) for each radius up to the full one
// and each row, or -1 when none is.
struct Reach {
    std::int8_t col[kFullRadius + 1][kProjectedRows] = {};
};

constexpr Reach make_reach() {
    Reach r;
    for (int radius = 0; radius <= kFullRadius; ++radius) {
        for (int row = 0; row < kProjectedRows; ++row) {
            int col = -1;
            while (row * row + (col + 1) * (col + 1) < radius * radius) ++col;
            r.col[radius][row] = static_cast<std::int8_t>(col);
        }
    }
    return r;
}

constexpr Reach kReach = make_reach();

// Far smaller than the 1/width that separates a slope times a row from the next whole number,
// far larger than the rounding of the product.
constexpr double kNudge = 1e-9;

// The last col of `row` whose end, (col + 1) / row, is at most `slope`.
int last_ending_by(double slope, int row) { return static_cast<int>(slope * row + kNudge) - 1; }

// The last col of `row` whose start, col / (row + 1), is below `slope` (which is above 0).
int last_starting_below(double slope, int row) { return static_cast<int>(slope * (row + 1) - kNudge); }

// transform is linear in (row, col); these are its two columns for each octant, so the scan
// reads them from memory instead of through a switch it cannot predict.
struct OctantAxes {
    int dx_row, dy_row, dx_col, dy_col;
};
constexpr OctantAxes kOctantAxes[8] = {
    {0, -1, 1, 0}, {1, 0, 0, -1}, {1, 0, 0, 1},   {0, 1, 1, 0},
    {0, 1, -1, 0}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {0, -1, -1, 0},
};

// ShadowLine::add once its insertion index is known: the first entry whose start is not below
// the shadow's start, or the end of the line. `Entries` is the line's vector or the scan's array.
template <typename Entries>
void merge_at(Entries& shadows, std::size_t index, const Shadow& shadow) {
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

// The scan's shadow line, on the stack. Its entries are disjoint unions of projections, each at
// least 1 / row wide within slopes 0 to 2, so a line never holds more than 2 * kProjectedRows,
// and one place more for the sentinel. Entries are plain pairs of slopes, so that a new line
// costs nothing to set up.
class ShadowArray {
public:
    struct Entry {
        double start;
        double end;
    };

    explicit ShadowArray(const Shadow& sentinel) { entries_[0] = {sentinel.start, sentinel.end}; }

    std::size_t size() const { return size_; }
    Entry* begin() { return entries_; }
    Entry& operator[](std::size_t i) { return entries_[i]; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }

    void insert(Entry* at, const Shadow& shadow) {
        assert(size_ < kCapacity);
        std::memmove(at + 1, at, sizeof(Entry) * static_cast<std::size_t>(end() - at));
        *at = {shadow.start, shadow.end};
        ++size_;
    }
    void erase(Entry* at) {
        std::memmove(at, at + 1, sizeof(Entry) * static_cast<std::size_t>(end() - at - 1));
        --size_;
    }

private:
    static constexpr std::size_t kCapacity = 2 * kProjectedRows + 1;
    Entry* end() { return entries_ + size_; }

    Entry entries_[kCapacity];
    std::size_t size_ = 1;  // the sentinel
};

// Clears `visible` a whole cell at a time: a byte in every eighth is too sparse for the compiler
// to widen, an AND over whole cells is not.
void hide_all(Cells& cells) {
    static_assert(sizeof(Cell) == sizeof(std::uint64_t));
    unsigned char keep_bytes[sizeof(Cell)];
    std::memset(keep_bytes, 0xFF, sizeof keep_bytes);
    keep_bytes[offsetof(Cell, visible)] = 0;
    std::uint64_t keep = 0;
    std::memcpy(&keep, keep_bytes, sizeof keep);
    auto* bytes = reinterpret_cast<unsigned char*>(cells.data());
#pragma GCC unroll 8
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + sizeof(Cell) * i, sizeof word);
        word &= keep;
        std::memcpy(bytes + sizeof(Cell) * i, &word, sizeof word);
    }
}

// How many steps from (x, y) in direction (dx, dy), one of the four axis directions, stay in the grid.
int steps_inside(int x, int y, int dx, int dy) {
    if (dx != 0) return dx > 0 ? RoomCells::width - 1 - x : x;
    return dy > 0 ? RoomCells::height - 1 - y : y;
}

}  // namespace

bool FieldOfView::Shadow::contains(const Shadow& other) const { return other.start >= start && other.end <= end; }

bool FieldOfView::ShadowLine::is_shadowed(const Shadow& projection) const {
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
void FieldOfView::ShadowLine::add(const Shadow& shadow) {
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

namespace {

// The room's set_visible on `cells`: outside the grid nothing changes, and `seen` is never cleared.
void set_visible(Cells& cells, int x, int y, bool visible) {
    if (RoomCells::inside(x, y)) {
        Cell& cell = cells[RoomCells::index_of(x, y)];
        cell.visible = visible;
        cell.seen = cell.seen || visible;
    }
}

// Viewers outside the grid: every position of every octant in order, the projection divided
// out each time.
void scan_each_position(Cells& cells, int x, int y, int radius) {
    const long long light = static_cast<long long>(radius) * radius;
    for (int octant = 0; octant < 8; ++octant) {
        // Once the main axis has left the grid, so have all further rows: they change no cell.
        const OctantAxes& axes = kOctantAxes[octant];
        const int rows = std::min(radius - 1, steps_inside(x, y, axes.dx_row, axes.dy_row));
        ShadowLine line;
        for (int row = 1; row <= rows; ++row) {
            for (int col = 0; col <= row; ++col) {
                const auto [dx, dy] = transform(row, col, octant);
                if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy >= light) break;
                const Shadow projection{static_cast<double>(col) / (row + 1), static_cast<double>(col + 1) / row};
                const int px = x + dx;
                const int py = y + dy;
                if (line.is_shadowed(projection)) {
                    set_visible(cells, px, py, false);
                } else {
                    set_visible(cells, px, py, true);
                    if (!RoomCells::inside(px, py) || opaque(RoomCells::tile_at(cells, px, py))) line.add(projection);
                }
            }
        }
    }
}

// One octant of the fast scan from the viewer's cell `origin` (see the heading for why it is
// exact): `rows` rows before the room's edge or the light's, cols up to `edge` and `reach`.
// Kept inline: as a call of its own the scan runs measurably slower.
[[gnu::always_inline]] inline void scan_octant(Cell* const origin, const OctantAxes& axes, int rows, int edge,
                                               const std::int8_t* reach) {
    // A last entry beyond every slope (they stay below 2) ends each search along the line
    // without a length test. No projection reaches it, so it never merges, never shadows, and
    // every insertion lands before it.
    ShadowArray line(Shadow{4.0, 4.0});
    const int row_step = axes.dx_row + RoomCells::width * axes.dy_row;
    const int col_step = axes.dx_col + RoomCells::width * axes.dy_col;
    const auto last_col = [&](int row) { return std::min({row, static_cast<int>(reach[row]), edge}); };
    for (int row = 1; row <= rows; ++row) {
        const int cols = last_col(row);
        Cell* const first = origin + row * row_step;
        const double* const starts = kProjections.start[row];
        const double* const ends = kProjections.end[row];
        std::size_t cursor = 0;
        int col = 0;
        while (col <= cols) {
            while (line[cursor].start <= starts[col]) ++cursor;
            if (cursor > 0 && ends[col] <= line[cursor - 1].end) {
                // The entry hides every later col of the row whose end it reaches too.
                const int last = std::min(cols, last_ending_by(line[cursor - 1].end, row));
                // The clearing darkened the octant's inner cells, each scanned once; the axis
                // (col 0) and the diagonal (col == row) were lit or not by the octant before and
                // are put out here.
                if (col == 0) first->visible = false;
                if (last == row) first[row * col_step].visible = false;
                if (col == 0 && last == cols) {
                    // One entry hides the whole row, so it hides every later row too (their last
                    // cols end at lower slopes): only their axis and diagonal cells need putting out.
                    for (int later = row + 1; later <= rows; ++later) {
                        Cell* const axis = origin + later * row_step;
                        axis->visible = false;
                        if (last_col(later) == later) axis[later * col_step].visible = false;
                    }
                    return;
                }
                col = last + 1;
                continue;
            }
            // A lit run: cols stay lit until one's start reaches the next entry's, or one casts
            // a shadow.
            const int run_end = std::min(cols, last_starting_below(line[cursor].start, row));
            Cell* cell = first + col * col_step;
            bool rock = false;
            for (;; ++col, cell += col_step) {
                cell->visible = true;
                cell->seen = true;
                rock = opaque(cell->tile);
                if (rock || col == run_end) break;
            }
            if (rock) {
                if (cursor > 0 && line[cursor - 1].start == starts[col]) --cursor;
                merge_at(line, cursor, {starts[col], ends[col]});
            }
            ++col;
        }
    }
}

}  // namespace

void FieldOfView::calculate(Cells& cells, int x, int y, int radius) {
    hide_all(cells);
    set_visible(cells, x, y, true);
    if (radius <= 1) {
        return;
    }
    if (!RoomCells::inside(x, y)) {
        scan_each_position(cells, x, y, radius);
        return;
    }
    const std::int8_t* const reach = kReach.col[std::min(radius, kFullRadius)];
    for (const OctantAxes& axes : kOctantAxes) {
        const int rows = std::min(radius - 1, steps_inside(x, y, axes.dx_row, axes.dy_row));
        scan_octant(cells.data() + RoomCells::index_of(x, y), axes, rows, steps_inside(x, y, axes.dx_col, axes.dy_col),
                    reach);
    }
}

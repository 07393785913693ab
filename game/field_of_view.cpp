// The field of view: shadow casting over eight octants, without recursion.
//
// Terms. The viewer stands in a cell; each octant is a 45-degree sector scanned row by row
// away from the viewer. A position is (row, col): row is its distance along the octant's main
// axis (1 outward), col its distance from the axis (0 to row, the diagonal). `transform` maps
// it to a displacement (dx, dy). A position covers the slope interval
// (col / (row + 1), (col + 1) / row); a shadow is such an interval of hidden directions.
//
// Idea. The octant keeps a sorted line of shadows. A position whose interval lies wholly inside
// one shadow is dark; otherwise it is lit, and if it is rock (Wall, OutOfBounds, or outside the
// grid) its interval joins the line. Light reaches the positions with dx^2 + dy^2 < radius^2.
// Cells on the axes and diagonals belong to two octants; the later octant decides `visible`.
//
// Why the fast scan gives the same answer as visiting every position in order:
// - The slopes are divided once at compile time. IEEE division is correctly rounded, so the
//   table holds the very doubles the scan would compute, and every comparison comes out alike.
//   They are fractions with denominators below 50, so two of them compare as the fractions do.
// - ShadowLine::add merges only with its immediate neighbours, which in general loses bounds;
//   the scan only adds intervals that no shadow contains, in order of col within a row and row
//   by row outward, so there every add is a true union.
// - Every entry of such a line has start < end and ends where or before the next one starts,
//   so starts and ends both grow along the line. The only entry that can hold a position's
//   interval whole is the last one starting at or before it (the cursor's candidate).
// - Along a row the intervals' starts and ends both grow with col. So the cursor only moves
//   forward; a shadowed col's candidate also hides every later col whose end it reaches (a
//   shadowed run); a lit col stays lit, with the same candidate, until a col's start reaches
//   the next entry's start (a lit run) or a col adds a shadow. A run's end is guessed from a
//   product of slopes and settled by comparing the table's slopes (last_within).
// - `add` changes the line only from its insertion index on (and the end of the entry before),
//   and that index is the cursor, or one less when the entry before starts exactly at the
//   interval's start; after an add the cursor restarts there.
// - A cell strictly inside an octant is scanned once, so a shadowed one keeps the false the
//   clearing gave it; only the axis and the diagonal, which two octants scan, are put out.
// - Once an octant's main axis has left the grid, every further row lies outside: it changes no
//   cell and can only shadow positions that are outside too, so the scan stops there.
// Rows beyond the slope table (far viewers with a long reach) go position by position.
#include "game/field_of_view.h"

#include <algorithm>

#include "game/cave.h"

namespace {

using Tile = Cave::Tile;

// The slopes for the rows a viewer in the room can reach, divided once at compile time.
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

// The slopes position (row, col) covers: (col / (row + 1), (col + 1) / row).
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


// The scan, a run of cols at a time within the slope table (see the heading for why it is exact).
void Cave::calculate_visibility(int x, int y, int radius) {
    // Unrolled by hand: a byte in every eighth, too sparse for the compiler to widen.
    for (int i = 0; i < cell_count; i += 4) {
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
    // A last entry beyond every slope (they stay below 2) ends each search along the line
    // without a length test. No projection reaches it, so it never merges, never shadows, and
    // every insertion lands before it.
    const Shadow kSentinel{4.0, 4.0};
    const auto opaque = [](Tile tile) { return tile == Tile::Wall || tile == Tile::OutOfBounds; };
    const auto put_out = [this](int px, int py) {
        if (inside(px, py)) cells[index_of(px, py)].visible = false;
    };
    for (int octant = 0; octant < 8; ++octant) {
        line.assign(1, kSentinel);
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
                while (line[cursor].start <= starts[col]) ++cursor;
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
                const double next_start = line[cursor].start;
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


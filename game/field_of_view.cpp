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
// Why the fast path gives the same answer as the plain scan:
// - The slopes are divided once at compile time. IEEE division is correctly rounded, so the
//   table holds the very doubles the scan would compute, and every comparison comes out alike.
// - ShadowLine::add merges only with its immediate neighbours, which in general loses bounds;
//   the scan only adds intervals that no shadow contains, in order of col within a row and row
//   by row outward, so there every add is a true union.
// - Once an octant's main axis has left the grid, every further row lies outside: it changes no
//   cell and can only shadow positions that are outside too, so the scan stops there.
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

void Cave::calculate_visibility(int x, int y, int radius) {
    for (Cell& cell : cells) {
        cell.visible = false;
    }
    set_visible(x, y, true);
    if (radius <= 1) {
        return;
    }
    const long long light = static_cast<long long>(radius) * radius;
    // The last row of each octant whose main-axis coordinate is still inside the grid.
    const int last_row[8] = {y, width - 1 - x, width - 1 - x, height - 1 - y,
                             height - 1 - y, x, x, y};
    ShadowLine line;
    line.shadows.reserve(32);
    for (int octant = 0; octant < 8; ++octant) {
        line.shadows.clear();
        // transform is linear in (row, col): take its two columns once per octant.
        const auto [dx_row, dy_row] = transform(1, 0, octant);
        const auto [dx_col, dy_col] = transform(0, 1, octant);
        const int rows = std::min(radius - 1, last_row[octant]);
        for (int row = 1; row <= rows; ++row) {
            for (int col = 0; col <= row; ++col) {
                const int dx = dx_row * row + dx_col * col;
                const int dy = dy_row * row + dy_col * col;
                if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy >= light) {
                    continue;
                }
                const Shadow projection = project(row, col);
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

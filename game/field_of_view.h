#pragma once
#include <utility>
#include <vector>

#include "game/room_cells.h"

// A room's field of view, by recursive shadow casting over eight octants (done with a line of
// shadows per octant in place of the recursion, which gives the same cells).
//
// Terms. The viewer stands in a cell; each octant is a 45-degree sector scanned row by row away
// from the viewer. A position is (row, col): row its distance along the octant's main axis (1
// outward), col its distance from the axis (0 on the axis, row on the diagonal). `transform`
// turns it into a displacement (dx, dy). A shadow is an interval of slopes (Shadow below; 0 on
// the axis, 1 on the diagonal) that rock hides; an octant keeps its shadows in a ShadowLine.
//
// Why a position covers the slopes (col / (row + 1), (col + 1) / row): it stands for the unit
// square from (row, col) to (row + 1, col + 1), seen from the corner of the viewer's square, and
// the lines from that corner through the square run from its far corner on the axis side (slope
// col / (row + 1)) to its near corner on the diagonal side ((col + 1) / row). So a rock casts a
// shadow over every direction that touches it, and a position is dark only when one shadow holds
// every direction that reaches it.
//
// Reads: each cell's tile; Wall and OutOfBounds stop light, as do positions outside the grid.
// Writes: `visible` of every cell (true exactly for the lit ones), and sets `seen` on the lit
// ones; tiles and sprites are untouched.
// Promises: the viewer's own cell is lit; a position is lit when dx^2 + dy^2 < radius^2 and no
// single shadow holds it whole; cells on the axes and diagonals belong to two octants, and the
// later octant in `transform`'s order decides. The result is exactly that of scanning every
// position of every octant in order, with the slopes divided out each time (field_of_view.cpp
// says why the fast scan is exact). Cost: one pass over the room's cells to clear `visible`, then
// each lit position once per octant that holds it, and each hidden run of a row once; a viewer
// outside the grid takes the plain scan, position by position.
namespace FieldOfView {

// An interval of directions within one octant, as slopes (0 on the axis, 1 on the diagonal).
// The room calls it Cave::Shadow.
struct Shadow {
    double start = 0.0;
    double end = 0.0;

    // Both bounds inclusive.
    bool contains(const Shadow& other) const;
};

// The shadows found so far in one octant, ordered by start, not overlapping. The room calls it
// Cave::ShadowLine.
struct ShadowLine {
    ShadowLine() = default;

    // True when one shadow holds the projection whole; two together do not count.
    bool is_shadowed(const Shadow& projection) const;
    // Merges with the immediate neighbours only, keeping their outer bounds; exact for the
    // field of view, which only adds projections that no shadow contains.
    void add(const Shadow& shadow);

    std::vector<Shadow> shadows;
};

// The field of view from cell (x, y) of `cells` with light radius `radius` (1 or less: the
// viewer's cell only).
void calculate(RoomCells::Cells& cells, int x, int y, int radius);

}  // namespace FieldOfView

// Turns (row, col) of an octant into a displacement (dx, dy) from the viewer; y grows downward.
// Octants outside 0-7 give (0, 0).
std::pair<int, int> transform(int row, int col, int octant);

#pragma once
#include <functional>
#include <vector>

// Four-neighbour searches over a grid of width x height cells, cell (x, y) at index
// x + width * y, written plainly (a work list, one cell at a time) so that they can check the
// game's faster fills and serve the tests' own questions about rooms and floors.

// Whether cell (x, y), which lies inside the grid, belongs to what is searched.
using CellTest = std::function<bool(int x, int y)>;

// The cells reachable from `seeds` through cells for which `open` holds, seeds included
// (those that are open). Indexed by cell index.
std::vector<bool> reach(int width, int height, const CellTest& open, const std::vector<int>& seeds);

// Every 4-connected region of the cells for which `open` holds, each as its cells' indices,
// the region's first cell in row-major order first; regions in the row-major order of those
// first cells.
std::vector<std::vector<int>> regions(int width, int height, const CellTest& open);

/*
 * Breadth-first fills in which the list of found cells is also the queue. A cell is marked taken
 * as it is queued, so it joins the list once. reach and regions each share one taken array over
 * all their starts, so a cell belongs to at most one grown region and a later start inside it is
 * skipped.
 */
#include "tests/support/regions.h"

namespace {

// Grows the region of `start`, which is open and not yet taken, into `taken`; returns its cells.
std::vector<int> grow(int width, int height, const CellTest& open, std::vector<bool>& taken, int start) {
    std::vector<int> cells{start};
    taken[static_cast<std::size_t>(start)] = true;
    for (std::size_t next = 0; next < cells.size(); ++next) {
        const int x = cells[next] % width;
        const int y = cells[next] / width;
        const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& [nx, ny] : neighbours) {
            // Bounds are checked before open is asked, so the test only sees cells inside the
            // grid.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int n = nx + width * ny;
            if (taken[static_cast<std::size_t>(n)] || !open(nx, ny)) continue;
            taken[static_cast<std::size_t>(n)] = true;
            cells.push_back(n);
        }
    }
    return cells;
}

}  // namespace

std::vector<bool> reach(int width, int height, const CellTest& open, const std::vector<int>& seeds) {
    std::vector<bool> taken(static_cast<std::size_t>(width * height), false);
    for (int seed : seeds) {
        if (!taken[static_cast<std::size_t>(seed)] && open(seed % width, seed / width)) {
            grow(width, height, open, taken, seed);
        }
    }
    return taken;
}

std::vector<std::vector<int>> regions(int width, int height, const CellTest& open) {
    std::vector<bool> taken(static_cast<std::size_t>(width * height), false);
    std::vector<std::vector<int>> found;
    for (int start = 0; start < width * height; ++start) {
        if (!taken[static_cast<std::size_t>(start)] && open(start % width, start / width)) {
            // Example: on a 3 x 1 grid open at x 0 and x 2, this gives {0} and then {2}.
            found.push_back(grow(width, height, open, taken, start));
        }
    }
    return found;
}

#include "framework/box.h"

#include "framework/graphics.h"

Box::Box(const std::string& file, int width, int height) : file(file), width(width), height(height) {}

namespace {

// One axis of the panel: for each of the sheet's three cells, the part of the cell used
// (offset, length) and where it lands (position, length).
struct Span {
    int source, source_length, dest, dest_length;
};

// Normally the corners keep their size and the middle stretches. A panel shorter than two
// cells gives each half to its corner, cropped, so the frame never spills outside the panel.
void layout(int cell, int at, int size, Span spans[3]) {
    if (size >= 2 * cell) {
        spans[0] = {0, cell, at, cell};
        spans[1] = {cell, cell, at + cell, size - 2 * cell};
        spans[2] = {2 * cell, cell, at + size - cell, cell};
    } else {
        const int first = size / 2;
        const int last = size - first;
        spans[0] = {0, first, at, first};
        spans[1] = {cell, cell, at + first, 0};
        spans[2] = {3 * cell - last, last, at + first, last};
    }
}

}  // namespace

void Box::draw(Graphics& graphics, int x, int y, int w, int h) const {
    if (w <= 0 || h <= 0) return;
    Span columns[3];
    Span rows[3];
    layout(width, x, w, columns);
    layout(height, y, h, rows);
    // Corners first, then the edges, then the middle.
    static constexpr int kOrder[9][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 0}, {1, 2}, {0, 1}, {2, 1}, {1, 1}};
    for (const auto& [i, j] : kOrder) {
        const Span& c = columns[i];
        const Span& r = rows[j];
        if (c.dest_length <= 0 || r.dest_length <= 0) continue;
        graphics.blit(file, {c.source, r.source, c.source_length, r.source_length},
                      {c.dest, r.dest, c.dest_length, r.dest_length});
    }
}

#include "framework/parallax_backdrop.h"

#include <cmath>
#include <limits>

#include "framework/graphics.h"

ParallaxBackdrop::ParallaxBackdrop(const std::string& file, int width, int height, double depth)
    : file(file), width(width), height(height), depth(depth) {}

void ParallaxBackdrop::draw(Graphics& graphics, double scroll_x, double /*scroll_y*/) const {
    // A zero width would never reach the right edge; a zero depth has no start column.
    const double start = std::trunc(-scroll_x / depth);
    if (width <= 0 || !std::isfinite(start) || start >= graphics.width() || start < std::numeric_limits<int>::min()) {
        return;
    }
    long long x = static_cast<long long>(start);
    // Tiles wholly left of the screen draw nothing; skip them so a large scroll stays cheap.
    if (x + width <= 0) x += -x / width * width;  // first tile whose right edge is past 0
    for (; x < graphics.width(); x += width) {
        graphics.blit(file, {0, 0, width, height}, {static_cast<int>(x), 0, width, height});
    }
}

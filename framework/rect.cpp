/*
 * Holds four edges in world pixels, tests overlap and point containment against them, and draws
 * the rectangle shifted by a camera offset.
 */
#include "framework/rect.h"

#include "framework/graphics.h"

Rect::Rect(double left_x, double top_y, double right_x, double bottom_y)
    : top(top_y), left(left_x), right(right_x), bottom(bottom_y) {}

bool Rect::intersect(const Rect& other) const {
    return other.right > left && right > other.left && other.bottom > top && bottom > other.top;
}

bool Rect::contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }

void Rect::draw(Graphics& graphics, int camera_x, int camera_y, unsigned int color, bool filled) const {
    // The camera is subtracted before the cast, which truncates toward zero: left 10.7 with
    // camera_x 3 gives 7.
    const Graphics::Point a{static_cast<int>(left - camera_x), static_cast<int>(top - camera_y)};
    const Graphics::Point b{static_cast<int>(right - camera_x), static_cast<int>(bottom - camera_y)};
    graphics.draw_rect(a, b, color, filled);
}

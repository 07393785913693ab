#pragma once

class Graphics;

// Axis-aligned collision rectangle in world pixels.
class Rect {
public:
    Rect() = default;
    // From its top-left and bottom-right corners, each x before y, as points are written.
    Rect(double left_x, double top_y, double right_x, double bottom_y);

    // Overlap with positive area; touching edges do not intersect.
    bool intersect(const Rect& other) const;
    // All four edges belong to the rectangle.
    bool contains(double x, double y) const;
    void draw(Graphics& graphics, int camera_x, int camera_y, unsigned int color, bool filled) const;

    double top = 0.0;
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

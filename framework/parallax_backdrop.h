#pragma once
#include <string>

class Graphics;

// An image tiled along the top of the screen, shifted by scroll / depth.
class ParallaxBackdrop {
public:
    ParallaxBackdrop(const std::string& file, int width, int height, double depth);

    // scroll_y is accepted for symmetry but the strip always sits at y = 0.
    void draw(Graphics& graphics, double scroll_x, double scroll_y) const;

    std::string file;
    int width;
    int height;
    double depth;
};

#pragma once
#include <string>

class Graphics;

// One fixed region of an image, drawn at its own size.
class Sprite {
public:
    Sprite(const std::string& file, int x, int y, int width, int height);

    virtual void draw(Graphics& graphics, int x, int y) const;
    virtual void draw_flip(Graphics& graphics, int x, int y, bool flip_x, bool flip_y) const;
    // Clockwise about (center_x, center_y), measured from (x, y).
    virtual void draw_rot(Graphics& graphics, int x, int y, float angle, int center_x, int center_y) const;
    virtual ~Sprite() = default;

    int x;
    int y;
    int width;
    int height;
    std::string file;
};

#pragma once
#include <string>

class Graphics;

// An image sheet cut into equal cells, numbered row by row from the top-left.
class SpriteMap {
public:
    SpriteMap(const std::string& file, int columns, int width, int height);

    void draw(Graphics& graphics, int n, int x, int y) const;
    void draw_flip(Graphics& graphics, int n, int x, int y, bool flip_x, bool flip_y) const;
    void draw_rot(Graphics& graphics, int n, int x, int y, float angle, int center_x, int center_y) const;

    std::string file;
    int columns;
    int width;
    int height;
};

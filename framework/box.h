#pragma once
#include <string>

class Graphics;

// A framed panel of any size from a 3 x 3 sheet: corners at their own size,
// edges stretched along the panel, the middle stretched both ways.
class Box {
public:
    Box(const std::string& file, int width, int height);

    // Covers (x, y) to (x + width - 1, y + height - 1).
    void draw(Graphics& graphics, int x, int y, int width, int height) const;

    std::string file;
    int width;
    int height;
};

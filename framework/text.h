#pragma once
#include <string>

class Graphics;

// Bitmap text from a font sheet: codes 32..126 in cells of width x height, 16 to a row.
// Every other byte draws the (blank) space cell, so text never draws garbage.
class Text {
public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };

    Text(const std::string& file, int width, int height);

    // Center and Right measure the whole string as one line; only Left breaks at newlines.
    void draw(Graphics& graphics, const std::string& text, int x, int y, Alignment alignment) const;

    std::string file;
    int width;
    int height;
};

#pragma once
#include <string>

class Graphics;

// Bitmap text from a font sheet of cells of width x height.
class Text {
public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };

    // Every font sheet's layout: the codes kFirstCode to kLastCode in code order, kColumns cells
    // a row. Every other byte draws the first cell, the space, which a sheet keeps blank, so
    // text never draws garbage.
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 126;
    static constexpr int kColumns = 16;
    static constexpr int kRows = (kLastCode - kFirstCode) / kColumns + 1;

    Text(const std::string& file, int width, int height);

    // Center and Right measure the whole string as one line; only Left breaks at newlines.
    void draw(Graphics& graphics, const std::string& text, int x, int y, Alignment alignment) const;

    std::string file;
    int width;
    int height;
};

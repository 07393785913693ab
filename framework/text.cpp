/*
 * Draws a string from a bitmap font sheet through Graphics blits, one fixed-size cell per byte.
 * The start is moved left for Center and Right alignment.
 */
#include "framework/text.h"

#include "framework/graphics.h"

Text::Text(const std::string& file, int width, int height) : file(file), width(width), height(height) {}

void Text::draw(Graphics& graphics, const std::string& text, int x, int y, Alignment alignment) const {
    const int n = static_cast<int>(text.size());
    int start = x;
    // Example: width 8 and 5 bytes start at x - 20. For odd widths, width / 2 rounds down.
    if (alignment == Center) start = x - (width / 2) * n;
    if (alignment == Right) start = x - width * n;

    int pen_x = start;
    int pen_y = y;
    for (const char c : text) {
        // The cast through unsigned char makes bytes above 127 read 128 to 255 rather than
        // negative, so they draw the blank first cell.
        const int ch = static_cast<unsigned char>(c);
        Graphics::Rect source{0, 0, width, height};
        if (ch >= kFirstCode && ch <= kLastCode) {
            source.x = width * ((ch - kFirstCode) % kColumns);
            source.y = height * ((ch - kFirstCode) / kColumns);
        }
        graphics.blit(file, source, {pen_x, pen_y, width, height});
        // A newline still draws the blank cell at the pen, because its code 10 is below
        // kFirstCode.
        if (ch == '\n' && alignment == Left) {
            pen_y += height;
            pen_x = x;
        } else {
            pen_x += width;
        }
    }
}

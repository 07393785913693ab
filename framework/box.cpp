#include "framework/box.h"

#include "framework/graphics.h"

Box::Box(const std::string& file, int width, int height) : file(file), width(width), height(height) {}

void Box::draw(Graphics& graphics, int x, int y, int w, int h) const {
    const int cw = width;
    const int ch = height;
    // A panel smaller than two cells has pieces of zero or negative size; those are
    // left out rather than handed to the renderer, which would mirror or drop them.
    auto piece = [&](int sx, int sy, Graphics::Rect dest) {
        if (dest.w > 0 && dest.h > 0) graphics.blit(file, {sx, sy, cw, ch}, dest);
    };
    piece(0, 0, {x, y, cw, ch});
    piece(2 * cw, 0, {x + w - cw, y, cw, ch});
    piece(0, 2 * ch, {x, y + h - ch, cw, ch});
    piece(2 * cw, 2 * ch, {x + w - cw, y + h - ch, cw, ch});
    piece(cw, 0, {x + cw, y, w - 2 * cw, ch});
    piece(cw, 2 * ch, {x + cw, y + h - ch, w - 2 * cw, ch});
    piece(0, ch, {x, y + ch, cw, h - 2 * ch});
    piece(2 * cw, ch, {x + w - cw, y + ch, cw, h - 2 * ch});
    piece(cw, ch, {x + cw, y + ch, w - 2 * cw, h - 2 * ch});
}

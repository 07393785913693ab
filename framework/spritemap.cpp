/*
 * Draws cells of an image sheet cut into equal width by height cells, columns to a row. cell turns
 * a cell number into its source rectangle, and each draw method blits that rectangle at its own
 * size through Graphics.
 */
#include "framework/spritemap.h"

#include "framework/graphics.h"

SpriteMap::SpriteMap(const std::string& file_, int columns_, int width_, int height_)
    : file(file_), columns(columns_), width(width_), height(height_) {}

namespace {

// Cell n, row by row; a negative n yields a rectangle outside the sheet, which draws nothing.
Graphics::Rect cell(const SpriteMap& map, int n) {
    // Example: with 4 columns and 16 by 16 cells, n = 6 is column 6 % 4 = 2 and row 6 / 4 = 1, so
    // the source is (32, 16, 16, 16).
    return {map.width * (n % map.columns), map.height * (n / map.columns), map.width, map.height};
}

}  // namespace

void SpriteMap::draw(Graphics& graphics, int n, int x, int y) const {
    graphics.blit(file, cell(*this, n), {x, y, width, height});
}

void SpriteMap::draw_flip(Graphics& graphics, int n, int x, int y, bool flip_x, bool flip_y) const {
    graphics.blit_flip(file, cell(*this, n), {x, y, width, height}, flip_x, flip_y);
}

void SpriteMap::draw_rot(Graphics& graphics, int n, int x, int y, float angle, int center_x, int center_y) const {
    graphics.blit_rot(file, cell(*this, n), {x, y, width, height}, angle, {center_x, center_y});
}

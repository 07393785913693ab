/*
 * Draws one fixed rectangle of an image file at its own size: each draw method hands Graphics the
 * stored source rectangle and a destination of equal width and height at (dx, dy), so nothing is
 * scaled.
 */
#include "framework/sprite.h"

#include "framework/graphics.h"

Sprite::Sprite(const std::string& file, int x, int y, int width, int height)
    : x(x), y(y), width(width), height(height), file(file) {}

void Sprite::draw(Graphics& graphics, int dx, int dy) const {
    graphics.blit(file, {x, y, width, height}, {dx, dy, width, height});
}

void Sprite::draw_flip(Graphics& graphics, int dx, int dy, bool flip_x, bool flip_y) const {
    graphics.blit_flip(file, {x, y, width, height}, {dx, dy, width, height}, flip_x, flip_y);
}

void Sprite::draw_rot(Graphics& graphics, int dx, int dy, float angle, int center_x, int center_y) const {
    graphics.blit_rot(file, {x, y, width, height}, {dx, dy, width, height}, angle, {center_x, center_y});
}

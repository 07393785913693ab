#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tools/canvas.h"

// Hand-drawn pixel art as text: one character a pixel, looked up in a palette.
// '.' (or any character the palette lacks) is left transparent.
using Palette = std::map<char, std::uint32_t>;
using Grid = std::vector<std::string>;

void draw_grid(Canvas& canvas, int x, int y, const Grid& rows, const Palette& palette);
Canvas grid_canvas(const Grid& rows, const Palette& palette);

// Surrounds every opaque pixel of the picture with a one-pixel ring of the given colour
// (8-neighbourhood), without covering the picture itself.
void outline(Canvas& canvas, std::uint32_t color);

// Deterministic texture noise. `hash01` is white noise in 0..1; `value_noise` is smooth
// noise with cells of `cell` pixels that repeats every `period` pixels (0: no repeat), so
// that tiles built from it join without seams.
float hash01(int x, int y, int seed);
float value_noise(float x, float y, int cell, int period, int seed);
// Sum of octaves of value_noise, in 0..1.
float fractal_noise(float x, float y, int cell, int period, int seed, int octaves);

// Gradient through evenly spaced colour stops, t in 0..1.
std::uint32_t ramp(std::initializer_list<std::uint32_t> stops, float t);

// Cellular (Worley) noise over a square that repeats every `period` pixels: `count` feature
// points; f1 and f2 are the distances to the nearest two, (dx, dy) the offset from the
// nearest, `id` its index. Makes stones, scales and crusts.
struct WorleyCell {
    float f1 = 0.0f;
    float f2 = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    int id = 0;
};
WorleyCell worley(float x, float y, int period, int count, int seed);

#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture in memory, colours packed 0xRRGGBBAA like the game's own.
// Writes outside the picture are ignored, so drawing code never needs to clip.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, std::uint32_t fill = 0);

    std::uint32_t get(int x, int y) const;
    void set(int x, int y, std::uint32_t color);
    // Source-over blending of a colour with its own alpha.
    void blend(int x, int y, std::uint32_t color);
    // Blends the colour at an extra opacity of `amount` (0..1).
    void blend(int x, int y, std::uint32_t color, float amount);
    void fill_rect(int x, int y, int w, int h, std::uint32_t color);
    // Copies another picture in, blending its pixels over ours.
    void draw(const Canvas& source, int x, int y);
    void draw_mirrored(const Canvas& source, int x, int y);
    Canvas region(int x, int y, int w, int h) const;
    // Nearest-neighbour enlargement by a whole factor.
    Canvas scaled(int factor) const;

    // Writes a PNG through our own writer (a palette, RGB or RGBA, as the pixels allow); false
    // (with a message on stderr) on failure.
    bool save_png(const std::string& path) const;

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major
};

namespace color {

constexpr std::uint32_t rgba(int r, int g, int b, int a = 255) {
    return (static_cast<std::uint32_t>(r & 255) << 24) | (static_cast<std::uint32_t>(g & 255) << 16) |
           (static_cast<std::uint32_t>(b & 255) << 8) | static_cast<std::uint32_t>(a & 255);
}
constexpr int red(std::uint32_t c) { return static_cast<int>(c >> 24); }
constexpr int green(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }
constexpr int blue(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
constexpr int alpha(std::uint32_t c) { return static_cast<int>(c & 255); }

// Linear mix of two colours, alpha included; t = 0 gives a, t = 1 gives b.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, float t);
// Multiplies the colour channels (not alpha) by a factor, clamped.
std::uint32_t shade(std::uint32_t c, float factor);
std::uint32_t with_alpha(std::uint32_t c, int a);

}  // namespace color

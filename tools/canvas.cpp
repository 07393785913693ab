/*
 * Keeps an RGBA picture in memory as a row-major vector, with every pixel access bounds-checked.
 * blend, draw, fill_rect, region and scaled all go through get and set, so coordinates outside the
 * picture read as 0 and writes to them are dropped. save_png encodes the pixels with encode_png
 * and writes the bytes through stdio. The color helpers work on packed 0xRRGGBBAA values.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/png.h"

// The pixel count is multiplied in size_t so that a large width times height does not overflow
// int.
Canvas::Canvas(int width, int height, std::uint32_t fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::uint32_t Canvas::get(int x, int y) const {
    // Outside the picture this reads 0, which is transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void Canvas::set(int x, int y, std::uint32_t c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = c;
}

void Canvas::blend(int x, int y, std::uint32_t c) { blend(x, y, c, 1.0f); }

// Source-over with straight alpha: out_a = a + ua(1 − a), and each channel is weighted by its own
// coverage. For example, white at alpha 128 over opaque black gives out_a = 1 and red = 255 ·
// 0.502 + 0.5, which is 128. The early return on a ≤ 0 also keeps out_a above zero for the
// division.
void Canvas::blend(int x, int y, std::uint32_t c, float amount) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = std::clamp(static_cast<float>(color::alpha(c)) / 255.0f * amount, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const std::uint32_t under = get(x, y);
    const float ua = static_cast<float>(color::alpha(under)) / 255.0f;
    const float out_a = a + ua * (1.0f - a);
    auto channel = [&](int top, int bottom) {
        return static_cast<int>((static_cast<float>(top) * a + static_cast<float>(bottom) * ua * (1.0f - a)) / out_a +
                                0.5f);
    };
    set(x, y,
        color::rgba(channel(color::red(c), color::red(under)), channel(color::green(c), color::green(under)),
                    channel(color::blue(c), color::blue(under)), static_cast<int>(out_a * 255.0f + 0.5f)));
}

// Uses set, not blend, so the colour's alpha replaces what was there; a w or h of zero or less
// draws nothing.
void Canvas::fill_rect(int x, int y, int w, int h, std::uint32_t c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) set(i, j, c);
    }
}

// Pixels with alpha 0 in the source leave the destination as it was, through blend's early return.
void Canvas::draw(const Canvas& source, int x, int y) {
    for (int j = 0; j < source.height; ++j) {
        for (int i = 0; i < source.width; ++i) blend(x + i, y + j, source.get(i, j));
    }
}

void Canvas::draw_mirrored(const Canvas& source, int x, int y) {
    for (int j = 0; j < source.height; ++j) {
        for (int i = 0; i < source.width; ++i) blend(x + i, y + j, source.get(source.width - 1 - i, j));
    }
}

// Parts of the rectangle beyond the edges come out transparent, because get returns 0 there.
Canvas Canvas::region(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) out.set(i, j, get(x + i, y + j));
    }
    return out;
}

// With factor 3, output columns 0..2 all copy source column 0.
Canvas Canvas::scaled(int factor) const {
    Canvas out(width * factor, height * factor);
    for (int j = 0; j < out.height; ++j) {
        for (int i = 0; i < out.width; ++i) out.set(i, j, get(i / factor, j / factor));
    }
    return out;
}

bool Canvas::save_png(const std::string& path) const {
    const std::vector<std::uint8_t> png = encode_png(width, height, pixels);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "Unable to write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // errno is saved before fclose, which may change it, so a failed write reports its own error.
    const int error = errno;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "Unable to write %s: %s\n", path.c_str(), std::strerror(written ? errno : error));
        return false;
    }
    return true;
}

namespace color {

// Rounds by adding 0.5: mixing channels 0 and 255 at t = 0.5 gives 127.5 + 0.5, which is 128.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto lerp = [t](int x, int y) {
        return static_cast<int>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
    };
    return rgba(lerp(red(a), red(b)), lerp(green(a), green(b)), lerp(blue(a), blue(b)), lerp(alpha(a), alpha(b)));
}

// 200 shaded by 1.5 gives 300, which is clamped to 255; alpha is left unchanged.
std::uint32_t shade(std::uint32_t c, float factor) {
    auto f = [factor](int v) { return std::clamp(static_cast<int>(static_cast<float>(v) * factor + 0.5f), 0, 255); };
    return rgba(f(red(c)), f(green(c)), f(blue(c)), alpha(c));
}

// Keeps the RGB bits and replaces the low byte with a & 255.
std::uint32_t with_alpha(std::uint32_t c, int a) { return (c & 0xffffff00u) | static_cast<std::uint32_t>(a & 255); }

}  // namespace color

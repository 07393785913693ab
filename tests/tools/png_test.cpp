// Our own PNG writer, read back by SDL_image: every pixel comes back as it went in, through the
// palette, through RGB and RGBA with their row filters, and across the matcher's limits.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/headless.h"
#include "tools/png.h"

namespace {

// One picture to round-trip: a label shown by SCOPED_TRACE when a check fails, its size, and a
// function that gives the packed colour of each pixel from its (x, y).
struct PngCase {
    const char* what;
    int width, height;
    std::function<std::uint32_t(int, int)> colour;
};

// Packs 0xRRGGBBAA with each channel masked to its low 8 bits, so values past 255 wrap: in the
// gradient case x = 299 gives red 299 & 255 = 43.
std::uint32_t rgba(int r, int g, int b, int a) {
    return static_cast<std::uint32_t>(r & 255) << 24 | static_cast<std::uint32_t>(g & 255) << 16 |
           static_cast<std::uint32_t>(b & 255) << 8 | static_cast<std::uint32_t>(a & 255);
}
std::uint32_t rgb(int r, int g, int b) { return rgba(r, g, b, 255); }

// Each case aims at one path of the writer. In the 256-colour case, x * 16 and y * 16 over 16 x 16
// give a distinct (red, green) pair at every pixel, so there are exactly 256 colours.
const PngCase kCases[] = {
    {"one pixel", 1, 1, [](int, int) { return rgb(200, 10, 30); }},
    {"two colours in tiles: the palette, and repeats at the window's reach", 512, 96,
     [](int x, int y) { return (x / 16 + y / 16) % 2 ? rgb(90, 80, 70) : rgb(0, 0, 0); }},
    {"one colour: matches as long as deflate allows", 700, 3, [](int, int) { return rgb(1, 2, 3); }},
    {"exactly 256 colours, still a palette", 16, 16, [](int x, int y) { return rgb(x * 16, y * 16, x ^ y); }},
    {"a gradient of thousands of colours: RGB, every row filter's case", 300, 200,
     [](int x, int y) { return rgb(x, y, (x * y) >> 4); }},
    {"noise: mostly literals", 64, 64,
     [](int x, int y) {
         // Mixes both coordinates into one 32-bit value; the three channels come from its top
         // three bytes, with rgba's masking keeping the low 8 bits of each shift.
         std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
         h ^= h >> 13;
         h *= 0x5bd1e995u;
         return rgb(static_cast<int>(h >> 24), static_cast<int>(h >> 16), static_cast<int>(h >> 8));
     }},
    {"a sprite sheet: a few colours and see-through pixels, RGBA", 48, 32,
     [](int x, int y) { return (x + y) % 5 == 0 ? rgba(0, 0, 0, 0) : rgba(200, 150, x * 5, y % 2 ? 255 : 128); }},
    {"one half-see-through pixel among opaque ones is still RGBA", 20, 20,
     [](int x, int y) { return rgba(x * 12, y * 12, 90, x == 7 && y == 3 ? 254 : 255); }},
};

// Builds each picture row-major, encodes it and decodes it with SDL_image, then compares the
// result with what went in.
TEST(Png, ReadsBackAsWritten) {
    for (const PngCase& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) pixels.push_back(c.colour(x, y));
        const std::vector<std::uint8_t> png = encode_png(c.width, c.height, pixels);

        // The freesrc argument of 1 lets IMG_LoadTyped_RW close the memory stream whether or not
        // loading succeeds.
        SDL_Surface* loaded = IMG_LoadTyped_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1, "PNG");
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Converting to RGBA8888 gives a native 32-bit word per pixel with red in the top byte,
        // matching the 0xRRGGBBAA packing whatever the PNG's colour type.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        ASSERT_EQ(surface->w, c.width);
        ASSERT_EQ(surface->h, c.height);
        std::vector<std::uint32_t> back;
        // Rows are stepped by pitch rather than width * 4, because an SDL surface may pad each
        // row.
        for (int y = 0; y < c.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     y * surface->pitch);
            back.insert(back.end(), row, row + c.width);
        }
        SDL_FreeSurface(surface);
        EXPECT_TRUE(same_frame(back, pixels, c.width));
    }
}

// The palette is only for opaque pictures that fit one: it saves two thirds of the bytes before
// deflate. A see-through pixel keeps the alpha channel whatever the colours.
TEST(Png, FewOpaqueColoursComeAsAPalette) {
    const std::vector<std::uint32_t> few(64 * 64, rgb(5, 6, 7));
    std::vector<std::uint32_t> many;
    // rgb(i, i >> 8, 0) for i in 0..4095 pairs i & 255 with 0..15, giving 4096 distinct colours,
    // too many for a 256-entry palette.
    for (int i = 0; i < 64 * 64; ++i) many.push_back(rgb(i, i >> 8, 0));
    std::vector<std::uint32_t> see_through = few;
    see_through[100] = rgba(5, 6, 7, 0);
    constexpr std::size_t kColourType = 8 + 8 + 9;  // signature, IHDR's length and type, then width, height, depth
    // Colour types from the PNG standard: 3 is a palette, 2 is RGB and 6 is RGBA.
    EXPECT_EQ(encode_png(64, 64, few)[kColourType], 3);
    EXPECT_EQ(encode_png(64, 64, many)[kColourType], 2);
    EXPECT_EQ(encode_png(64, 64, see_through)[kColourType], 6);
}

}  // namespace

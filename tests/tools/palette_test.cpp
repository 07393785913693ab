// Fewer colours for the full-screen pictures: at most the colours asked for, close to the painted
// picture, the dark shades and the small bright details kept, and a picture that already fits
// keeps every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "tools/palette.h"

namespace {

std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 24 |
           static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 16 |
           static_cast<std::uint32_t>(std::clamp(b, 0, 255)) << 8 | 0xffu;
}

int channel(std::uint32_t c, int k) { return static_cast<int>((c >> (24 - 8 * k)) & 255u); }

// A small hash, for texture that looks like the painted rock: no two neighbours alike.
int grain(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<int>((h >> 24) % 9) - 4;
}

std::vector<std::uint32_t> picture(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(colour(x, y));
    return pixels;
}

// How far b lies from a, in levels of one channel: the root mean square and the worst pixel.
struct Distance {
    double rms = 0;
    int worst = 0;
};

Distance distance(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Distance d;
    double squares = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const int off = std::abs(channel(a[i], k) - channel(b[i], k));
            squares += off * off;
            d.worst = std::max(d.worst, off);
        }
    }
    d.rms = std::sqrt(squares / static_cast<double>(3 * a.size()));
    return d;
}

struct Case {
    const char* what;
    int width, height;
    std::function<std::uint32_t(int, int)> colour;
    // How far the result may lie from the picture (see Distance).
    double rms;
    int worst;
};

const Case kCases[] = {
    {"a dusk sky: a smooth ramp down the rows", 64, 330,
     [](int x, int y) { return rgb(14 + y * 218 / 330, 16 + y * 116 / 330, 40 + y * 44 / 330 + (x & 1)); }, 1.0, 2},
    {"rock: three shades of brown with grain over a slow light", 128, 128,
     [](int x, int y) {
         const int light = (x + y) / 2;
         return rgb(60 + light + grain(x, y), 46 + light * 3 / 4 + grain(y, x), 40 + light / 2 + grain(x + 1, y));
     },
     1.5, 6},
    {"every colour of a cube's corner, 32 levels a side", 256, 128,
     [](int x, int y) { return rgb((x % 32) * 8, (x / 32 + (y % 4) * 8) * 8, (y / 4) * 8); }, 16.0, 72},
};

TEST(Palette, AtMostTheColoursAskedForAndCloseToThePicture) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint32_t> pixels = picture(c.width, c.height, c.colour);
        ASSERT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 256u) << "the case must need cutting";

        const std::vector<std::uint32_t> out = palette::reduced(pixels, 256);
        ASSERT_EQ(out.size(), pixels.size());
        EXPECT_LE(std::set<std::uint32_t>(out.begin(), out.end()).size(), 256u);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint32_t p) { return (p & 255u) == 255u; }));
        const Distance d = distance(pixels, out);
        EXPECT_LE(d.rms, c.rms);
        EXPECT_LE(d.worst, c.worst);
    }
}

// The cave's dark mouth beside a bright, grainy cliff of thousands of colours: a step of two
// levels in the dark shows as much as one of ten in the light, so the dark shades keep their
// entries rather than giving them to the cliff.
TEST(Palette, DarkShadesKeepTheirSteps) {
    constexpr int kWidth = 256, kHeight = 256, kDark = 32;
    const std::vector<std::uint32_t> pixels = picture(kWidth, kHeight, [](int x, int y) {
        if (y < kDark) return rgb(x / 8, x / 10, x / 8);  // 32 shades of near-black
        const int light = (x + y) / 3;
        return rgb(90 + light + grain(x, y), 70 + light * 3 / 4 + grain(y, x), 60 + light / 2 + grain(x + 1, y));
    });
    const std::vector<std::uint32_t> out = palette::reduced(pixels, 256);
    const auto dark = [](const std::vector<std::uint32_t>& p) {
        return std::vector<std::uint32_t>(p.begin(), p.begin() + kWidth * kDark);
    };
    const Distance d = distance(dark(pixels), dark(out));
    EXPECT_LE(d.rms, 1.0);
}

// A glint on the amulet or a star is a few pixels of colours of their own beside broad areas of
// thousands of shades: the broad areas must not take every entry.
TEST(Palette, ASmallBrightDetailKeepsItsColour) {
    constexpr int kWidth = 512, kHeight = 512;
    const std::vector<std::uint32_t> pixels = picture(kWidth, kHeight, [](int x, int y) {
        if (y == 100 && x >= 100 && x < 108) return rgb(255, 240 - (x - 100) * 6, 200 + (x - 100) * 5);
        const int light = (x + y) / 6;
        return rgb(60 + light / 2 + grain(x, y), 120 + light / 3 + grain(y, x), 200 + light / 4 + grain(x + 1, y));
    });
    const std::vector<std::uint32_t> out = palette::reduced(pixels, 256);
    const auto glint = [](const std::vector<std::uint32_t>& p) {
        return std::vector<std::uint32_t>(p.begin() + 100 * kWidth + 100, p.begin() + 100 * kWidth + 108);
    };
    const Distance d = distance(glint(pixels), glint(out));
    EXPECT_LE(d.worst, 12);
}

TEST(Palette, APictureThatFitsKeepsEveryPixel) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 4000; ++i) pixels.push_back(rgb((i % 16) * 16, (i / 16 % 16) * 16, 7));
    EXPECT_EQ(palette::reduced(pixels, 256), pixels);
    // Alpha is dropped: the pictures it is for are opaque.
    std::vector<std::uint32_t> translucent = pixels;
    for (std::uint32_t& p : translucent) p &= ~0xffu;
    EXPECT_EQ(palette::reduced(translucent, 256), pixels);
}

TEST(Palette, FewerColoursStillMapEachPixelToTheNearestOfThem) {
    // Two clusters of grey asked into two colours: every pixel goes to one grey inside its own
    // cluster; the clusters lie too far apart to mix.
    std::vector<std::uint32_t> pixels;
    for (int v = 0; v < 10; ++v) pixels.push_back(rgb(20 + v, 20 + v, 20 + v));
    for (int v = 0; v < 10; ++v) pixels.push_back(rgb(200 + v, 200 + v, 200 + v));
    const std::vector<std::uint32_t> out = palette::reduced(pixels, 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i], out[i < 10 ? 0 : 10]);
        const int grey = channel(out[i], 0);
        EXPECT_EQ(channel(out[i], 1), grey);
        EXPECT_EQ(channel(out[i], 2), grey);
        EXPECT_TRUE(i < 10 ? grey >= 20 && grey <= 29 : grey >= 200 && grey <= 209) << grey;
    }
}

}  // namespace

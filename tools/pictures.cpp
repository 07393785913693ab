#include "tools/pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/font.h"
#include "tools/pixel_art.h"

namespace pictures {

namespace {

using color::rgba;

void fill_ellipse(Canvas& c, float cx, float cy, float rx, float ry, std::uint32_t p) {
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) c.blend(x, y, p);
        }
    }
}

// Polygon by even-odd scanlines through pixel centres.
void fill_polygon(Canvas& c, const std::vector<std::pair<float, float>>& points, std::uint32_t p) {
    float top = 1e9f, bottom = -1e9f;
    for (auto [x, y] : points) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        std::vector<float> xs;
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto [x0, y0] = points[i];
            auto [x1, y1] = points[(i + 1) % points.size()];
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) xs.push_back(x0 + (sy - y0) / (y1 - y0) * (x1 - x0));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); x < static_cast<int>(std::ceil(xs[i + 1] - 0.5f));
                 ++x)
                c.blend(x, y, p);
        }
    }
}

// Ordered dithering between two colours, for smooth pixel-art gradients.
bool dither(int x, int y, float t) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return t * 16.0f > static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f;
}

// Rows top to bottom - 1 as a ramp through `stops` over `span` rows, each pixel dithered
// half-and-half with the ramp `lead` further on, so that the steps between shades do not band.
void dithered_band(Canvas& c, int top, int bottom, float span, std::initializer_list<std::uint32_t> stops, float lead) {
    for (int y = top; y < bottom; ++y) {
        const float t = static_cast<float>(y - top) / span;
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t a = ramp(stops, t);
            const std::uint32_t b = ramp(stops, t + lead);
            c.set(x, y, dither(x, y, 0.5f) ? b : a);
        }
    }
}

// Large lettering: the font's shapes, filled with a vertical gradient, ringed and shadowed.
void big_text(Canvas& c, const std::string& text, int cx, int top, int scale, std::initializer_list<std::uint32_t> fill,
              std::uint32_t ring) {
    const Canvas mask = font::shapes(text, scale);
    const int left = cx - mask.width / 2 + scale / 2;
    auto solid = [&](int x, int y) { return color::alpha(mask.get(x, y)) != 0; };
    const int ring_width = std::max(2, scale / 2);
    // Drop shadow, then the ring, then the letters.
    for (int y = -ring_width; y < mask.height + ring_width + scale; ++y) {
        for (int x = -ring_width; x < mask.width + ring_width + scale; ++x) {
            if (solid(x - scale / 2 - 2, y - scale / 2 - 2)) c.blend(left + x, top + y, rgba(0, 0, 0, 150));
        }
    }
    for (int y = -ring_width; y < mask.height + ring_width; ++y) {
        for (int x = -ring_width; x < mask.width + ring_width; ++x) {
            bool near = false;
            for (int dy = -ring_width; dy <= ring_width && !near; ++dy) {
                for (int dx = -ring_width; dx <= ring_width && !near; ++dx) near = solid(x + dx, y + dy);
            }
            if (near) c.set(left + x, top + y, ring);
        }
    }
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (!solid(x, y)) continue;
            std::uint32_t p = ramp(fill, static_cast<float>(y) / static_cast<float>(mask.height - 1));
            // A bevel: lit where the stroke's top or left edge is, shaded at bottom and right.
            if (!solid(x, y - 1) || !solid(x - 1, y)) {
                p = color::mix(p, rgba(255, 255, 240), 0.45f);
            } else if (!solid(x, y + 1) || !solid(x + 1, y)) {
                p = color::shade(p, 0.7f);
            }
            c.set(left + x, top + y, p);
        }
    }
}

void stars(Canvas& c, int bottom, int seed, float density) {
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const float h = hash01(x, y, seed);
            if (h < density) {
                const float fade = 1.0f - static_cast<float>(y) / static_cast<float>(bottom);
                c.blend(x, y, rgba(255, 250, 230), 0.35f + 0.6f * fade * (h / density));
            }
        }
    }
}

// Rock texture for cliffs and stones: fractal noise, lit from the upper left.
std::uint32_t stone(int x, int y, int seed, std::uint32_t dark, std::uint32_t mid, std::uint32_t light) {
    const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 32, 0, seed, 4);
    const float nx = fractal_noise(static_cast<float>(x + 1), static_cast<float>(y + 1), 32, 0, seed, 4);
    const float lit = std::clamp(0.5f + (n - nx) * 12.0f, 0.0f, 1.0f);
    return ramp({dark, mid, light}, 0.25f * n + 0.75f * lit);
}

// The amulet: a gold ring with a sea-green stone, hung on a chain, with a glint.
void amulet(Canvas& c, float cx, float cy, float r, bool chain) {
    if (chain) {
        // Two strands from the bail up out of the picture, as if held up to the light.
        for (int side = -1; side <= 1; side += 2) {
            const float x0 = cx, y0 = cy - r * 1.2f, x1 = cx + static_cast<float>(side) * r * 0.9f, y1 = -4.0f;
            const int beads = static_cast<int>((y0 - y1) / (r * 0.13f));
            for (int i = 0; i <= beads; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(beads);
                const float sag = std::sin(t * 3.14159f) * r * 0.12f * static_cast<float>(side);
                fill_ellipse(c, x0 + (x1 - x0) * t + sag, y0 + (y1 - y0) * t, r * 0.065f, r * 0.065f,
                             i % 2 == 0 ? rgba(236, 196, 96) : rgba(150, 110, 40));
            }
        }
    }
    // Soft glow.
    for (int y = static_cast<int>(cy - r * 2); y < static_cast<int>(cy + r * 2); ++y) {
        for (int x = static_cast<int>(cx - r * 2); x < static_cast<int>(cx + r * 2); ++x) {
            const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / (r * 2.0f);
            if (d < 1.0f) c.blend(x, y, rgba(255, 250, 200), (1.0f - d) * (1.0f - d) * 0.45f);
        }
    }
    fill_ellipse(c, cx + r * 0.08f, cy + r * 0.1f, r * 1.02f, r * 1.12f, rgba(60, 40, 10, 160));
    fill_ellipse(c, cx, cy, r, r * 1.1f, rgba(120, 80, 20));
    fill_ellipse(c, cx - r * 0.04f, cy - r * 0.05f, r * 0.94f, r * 1.03f, rgba(232, 184, 72));
    fill_ellipse(c, cx - r * 0.12f, cy - r * 0.18f, r * 0.6f, r * 0.55f, rgba(255, 230, 140, 160));
    fill_ellipse(c, cx, cy, r * 0.68f, r * 0.76f, rgba(150, 104, 30));
    // The stone, dark at its rim and bright at its heart.
    for (int y = static_cast<int>(cy - r); y < static_cast<int>(cy + r); ++y) {
        for (int x = static_cast<int>(cx - r); x < static_cast<int>(cx + r); ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / (r * 0.6f),
                        dy = (static_cast<float>(y) + 0.5f - cy) / (r * 0.68f);
            const float d = dx * dx + dy * dy;
            if (d > 1.0f) continue;
            std::uint32_t p =
                ramp({rgba(150, 255, 220), rgba(40, 200, 160), rgba(10, 110, 100), rgba(6, 60, 60)}, std::sqrt(d));
            c.set(x, y, p);
        }
    }
    fill_ellipse(c, cx - r * 0.22f, cy - r * 0.3f, r * 0.16f, r * 0.1f, rgba(240, 255, 250, 220));
    // Bail at the top where the chain holds it.
    fill_ellipse(c, cx, cy - r * 1.12f, r * 0.18f, r * 0.16f, rgba(200, 150, 50));
    fill_ellipse(c, cx, cy - r * 1.12f, r * 0.08f, r * 0.07f, rgba(90, 60, 20));
    // A four-pointed glint.
    const float gx = cx + r * 0.55f, gy = cy - r * 0.6f;
    for (int i = -static_cast<int>(r * 0.5f); i <= static_cast<int>(r * 0.5f); ++i) {
        const float a = 1.0f - std::fabs(static_cast<float>(i)) / (r * 0.5f);
        c.blend(static_cast<int>(gx) + i, static_cast<int>(gy), rgba(255, 255, 255), a);
        c.blend(static_cast<int>(gx), static_cast<int>(gy) + i, rgba(255, 255, 255), a);
    }
}

}  // namespace

Canvas box() {
    // Drawn at full size once, then cut: the middle row and column are uniform, so the
    // stretched edges and middle look the same at any box size.
    Canvas c(3 * Content::kBoxCell, 3 * Content::kBoxCell);
    const std::uint32_t outer = rgba(12, 9, 14);
    const std::uint32_t gold = rgba(214, 176, 98);
    const std::uint32_t gold_dark = rgba(132, 98, 48);
    const std::uint32_t panel = rgba(18, 16, 36, 218);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const int dx = std::min(x, 23 - x), dy = std::min(y, 23 - y);
            const int d = std::min(dx, dy);
            // Corners cut round: skip the outermost pixels of each corner.
            if (dx + dy < 2) continue;
            std::uint32_t p = panel;
            if (d == 0 || (dx + dy == 2)) {
                p = outer;
            } else if (d == 1 || (dx + dy == 3)) {
                p = (y < 12 && dy <= dx) || (x < 12 && dx <= dy) ? gold : gold_dark;
            } else if (d == 2) {
                p = rgba(40, 30, 30, 235);
            } else if (d == 3) {
                p = rgba(34, 30, 58, 226);
            }
            c.set(x, y, p);
        }
    }
    // Small gold studs in the corners.
    for (auto [x, y] : {std::pair{3, 3}, {20, 3}, {3, 20}, {20, 20}}) c.set(x, y, rgba(255, 226, 140));
    return c;
}

namespace {

// ---- The title -----------------------------------------------------------------------------
// Dusk over the cliff with the cave mouth, the title above it.

// The cave mouth: centre, arch top, foot and half width.
constexpr float kMouthX = 256.0f;
constexpr float kMouthTop = 262.0f;
constexpr float kMouthBottom = 432.0f;
constexpr float kMouthHalfWidth = 92.0f;

// Dithered bands and a few stars.
void dusk_sky(Canvas& c) {
    dithered_band(c, 0, 330, 330.0f, {rgba(14, 16, 40), rgba(40, 34, 78), rgba(120, 62, 92), rgba(232, 132, 84)},
                  0.02f);
    stars(c, 220, 3, 0.004f);
}

void far_ridge(Canvas& c) {
    for (int x = 0; x < kWidth; ++x) {
        const int ridge = 250 + static_cast<int>(40.0f * fractal_noise(static_cast<float>(x), 0.0f, 64, 0, 5, 3));
        for (int y = ridge; y < 340; ++y) {
            c.set(x, y, color::mix(rgba(58, 40, 70), rgba(90, 54, 74), static_cast<float>(y - ridge) / 90.0f));
        }
    }
}

// The cliff and its outline against the sky; returns the cliff's top row of each column.
std::vector<int> cliff(Canvas& c) {
    std::vector<int> cliff_top(kWidth);
    for (int x = 0; x < kWidth; ++x) {
        const float from_centre = std::fabs(static_cast<float>(x) - 256.0f) / 256.0f;
        const int top = 150 + static_cast<int>(70.0f * from_centre * from_centre) +
                        static_cast<int>(46.0f * fractal_noise(static_cast<float>(x), 7.0f, 32, 0, 9, 4)) - 23;
        cliff_top[static_cast<std::size_t>(x)] = top;
        for (int y = top; y < 432; ++y) {
            std::uint32_t p = stone(x, y, 13, rgba(34, 26, 30), rgba(86, 66, 62), rgba(150, 116, 96));
            // Dusk light grazes the top of the cliff.
            const float warm = std::clamp(1.0f - static_cast<float>(y - top) / 60.0f, 0.0f, 1.0f);
            p = color::mix(p, rgba(214, 128, 88), warm * 0.35f);
            if (y == top) p = rgba(240, 170, 110);
            c.set(x, y, p);
        }
    }
    return cliff_top;
}

// Moss and ledges: horizontal strata below the cliff's top.
void strata(Canvas& c, const std::vector<int>& cliff_top) {
    for (int y = 160; y < 432; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (y < cliff_top[static_cast<std::size_t>(x)] + 6) continue;
            const float s = fractal_noise(static_cast<float>(x) * 0.3f, static_cast<float>(y) * 2.0f, 16, 0, 17, 2);
            if (s > 0.74f) c.blend(x, y, rgba(20, 14, 18), 0.35f);
        }
    }
}

// An arch with a ragged edge, dark inside with a hint of depth.
void cave_mouth(Canvas& c) {
    const auto left = static_cast<int>(kMouthX - kMouthHalfWidth) - 20;
    const auto right = static_cast<int>(kMouthX + kMouthHalfWidth) + 20;
    for (int y = static_cast<int>(kMouthTop) - 20; y < static_cast<int>(kMouthBottom); ++y) {
        for (int x = left; x < right; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            const float ragged = 8.0f * (fractal_noise(fx, fy, 8, 0, 19, 2) - 0.5f);
            const float dx = (fx - kMouthX) / (kMouthHalfWidth + ragged);
            const float arch_y = kMouthTop + (kMouthBottom - kMouthTop) * 0.55f;
            float inside;
            if (fy >= arch_y) {
                inside = std::fabs(dx) < 1.0f + (fy - arch_y) / 400.0f ? 1.0f : 0.0f;
            } else {
                const float dy = (fy - arch_y) / (arch_y - kMouthTop + ragged);
                inside = dx * dx + dy * dy < 1.0f ? 1.0f : 0.0f;
            }
            if (inside == 0.0f) continue;
            const float depth = std::clamp(1.0f - std::fabs(dx), 0.0f, 1.0f);
            std::uint32_t p = ramp({rgba(26, 18, 20), rgba(8, 6, 8), rgba(2, 2, 3)}, depth);
            c.set(x, y, p);
        }
    }
}

// Teeth of rock hanging into the mouth.
void mouth_teeth(Canvas& c) {
    for (int i = 0; i < 9; ++i) {
        const float x = kMouthX - 70.0f + static_cast<float>(i) * 17.5f + 6.0f * (hash01(i, 0, 37) - 0.5f);
        const float length = 10.0f + 26.0f * hash01(i, 1, 37) * (1.0f - std::fabs(x - kMouthX) / 110.0f);
        const float root = kMouthTop + 30.0f * std::pow(std::fabs(x - kMouthX) / kMouthHalfWidth, 2.0f) - 4.0f;
        fill_polygon(c, {{x - 5.0f, root}, {x + 5.0f, root}, {x + 0.5f, root + length}}, rgba(48, 36, 36));
        fill_polygon(c, {{x - 5.0f, root}, {x - 1.0f, root}, {x, root + length * 0.8f}}, rgba(78, 60, 56));
    }
}

// A faint warm light far inside.
void mouth_glow(Canvas& c) {
    for (int y = static_cast<int>(kMouthTop) + 40; y < static_cast<int>(kMouthBottom); ++y) {
        for (int x = static_cast<int>(kMouthX) - 60; x < static_cast<int>(kMouthX) + 60; ++x) {
            const float d =
                std::hypot((static_cast<float>(x) - kMouthX) / 60.0f, (static_cast<float>(y) - 380.0f) / 50.0f);
            if (d < 1.0f && color::red(c.get(x, y)) < 30) {
                c.blend(x, y, rgba(255, 150, 60), (1.0f - d) * (1.0f - d) * 0.22f);
            }
        }
    }
}

// The path leading in, and the ground.
void path_and_ground(Canvas& c) {
    for (int y = 400; y < 432; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float path_half = 70.0f + static_cast<float>(y - 400) * 3.0f;
            const bool on_path = std::fabs(static_cast<float>(x) - 256.0f) < path_half;
            const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 8, 0, 29, 3);
            if (on_path) {
                if (color::red(c.get(x, y)) < 30 && std::fabs(static_cast<float>(x) - 256.0f) < 100.0f) {
                    // Inside the mouth the path fades into the dark.
                    c.set(x, y,
                          color::mix(c.get(x, y), ramp({rgba(70, 54, 44), rgba(104, 82, 62)}, n),
                                     static_cast<float>(y - 400) / 40.0f));
                } else {
                    c.set(x, y, ramp({rgba(82, 62, 50), rgba(118, 92, 70)}, n));
                }
            } else {
                c.set(x, y, ramp({rgba(34, 52, 34), rgba(58, 82, 46), rgba(84, 110, 58)}, n));
            }
        }
    }
}

// Grass blades along the cliff foot, beside the path.
void grass_blades(Canvas& c) {
    for (int x = 0; x < kWidth; ++x) {
        if (std::fabs(static_cast<float>(x) - 256.0f) < 80.0f + 0.0f) continue;
        const int h = static_cast<int>(hash01(x, 0, 31) * 7.0f);
        for (int y = 0; y < h; ++y) {
            c.set(x, 400 - y, color::mix(rgba(58, 90, 44), rgba(110, 140, 64), static_cast<float>(y) / 7.0f));
        }
    }
}

// Calm ground for the prompt: the last 48 rows, a quiet dark band.
void prompt_ground(Canvas& c) { dithered_band(c, 432, kHeight, 47.0f, {rgba(30, 36, 28), rgba(12, 12, 12)}, 0.04f); }

// ---- The story ---------------------------------------------------------------------------------
// The cursed village: grey sky and hills, stone cottages, villagers turned to stone.

// Grey, still sky: calm where the story box sits.
void grey_sky(Canvas& c) {
    dithered_band(c, 0, 300, 300.0f, {rgba(58, 62, 74), rgba(98, 102, 110), rgba(150, 150, 146)}, 0.02f);
}

// Low soft clouds only below the box area.
void low_clouds(Canvas& c) {
    for (int y = 176; y < 290; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y) * 2.5f, 64, 0, 41, 4);
            if (n > 0.55f) c.blend(x, y, rgba(176, 174, 168), (n - 0.55f) * 2.5f);
        }
    }
}

void grey_hills(Canvas& c) {
    for (int x = 0; x < kWidth; ++x) {
        const int hill = 262 + static_cast<int>(36.0f * fractal_noise(static_cast<float>(x), 3.0f, 96, 0, 43, 3));
        for (int y = hill; y < kHeight; ++y) {
            c.set(x, y, color::mix(rgba(92, 98, 96), rgba(70, 78, 72), static_cast<float>(y - hill) / 60.0f));
        }
    }
}

// Grass gone grey.
void grey_ground(Canvas& c) {
    for (int y = 330; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 16, 0, 47, 3);
            c.set(x, y, ramp({rgba(60, 66, 60), rgba(84, 90, 82), rgba(104, 108, 100)}, n));
        }
    }
}

// Cottages of stone: walls, pitched roofs, dark windows.
void stone_cottages(Canvas& c) {
    struct House {
        int x, base, w, h;
    };
    const House houses[] = {{28, 350, 96, 56}, {150, 330, 84, 50}, {300, 338, 110, 60}, {430, 356, 72, 48}};
    for (const House& h : houses) {
        const int top = h.base - h.h;
        for (int y = top; y < h.base; ++y) {
            for (int x = h.x; x < h.x + h.w; ++x) {
                std::uint32_t p = stone(x, y, 53, rgba(84, 84, 84), rgba(128, 126, 122), rgba(170, 168, 160));
                if ((y - top) % 8 == 7 || ((x - h.x + ((y - top) / 8) * 6) % 14 == 0)) p = color::shade(p, 0.78f);
                if (x >= h.x + h.w - 4) p = color::shade(p, 0.8f);
                c.set(x, y, p);
            }
        }
        const float ridge = static_cast<float>(top) - static_cast<float>(h.h) * 0.7f;
        fill_polygon(c,
                     {{static_cast<float>(h.x - 8), static_cast<float>(top)},
                      {static_cast<float>(h.x + h.w / 2), ridge},
                      {static_cast<float>(h.x + h.w + 8), static_cast<float>(top)}},
                     rgba(70, 72, 76));
        fill_polygon(c,
                     {{static_cast<float>(h.x - 8), static_cast<float>(top)},
                      {static_cast<float>(h.x + h.w / 2), ridge},
                      {static_cast<float>(h.x + h.w / 2), static_cast<float>(top)}},
                     rgba(96, 98, 102));
        // Door and windows, empty and dark.
        c.fill_rect(h.x + h.w / 2 - 7, h.base - 24, 14, 24, rgba(36, 34, 36));
        c.fill_rect(h.x + 10, top + 12, 14, 12, rgba(40, 40, 44));
        c.fill_rect(h.x + h.w - 24, top + 12, 14, 12, rgba(40, 40, 44));
        c.fill_rect(h.x + 16, top + 12, 2, 12, rgba(110, 108, 104));
        c.fill_rect(h.x + h.w - 18, top + 12, 2, 12, rgba(110, 108, 104));
    }
}

// Villagers caught mid-step, all stone now.
void stone_villagers(Canvas& c) {
    struct Figure {
        int x, base, scale;
        int pose;  // 0 arms raised, 1 reaching, 2 crouching
    };
    const Figure figures[] = {{92, 430, 4, 0}, {200, 470, 6, 1}, {262, 408, 3, 2}, {380, 456, 5, 0}, {470, 420, 3, 1}};
    for (const Figure& f : figures) {
        const Palette p = {{'#', rgba(150, 148, 142)}, {'+', rgba(186, 184, 176)}, {'-', rgba(104, 102, 98)}};
        const Grid poses[3] = {
            {"#.....#", "#.+#..#", ".#+##.#", "..+#.#.", "..+###.", "..+##..", "..+##..", "..+##..", "..#.#..",
             ".-#.-#.", ".#...#."},
            {"...+#..", "...+#..", "..+##..", ".+###..", "#.+###.", "..+##.#", "..+##..", "..###..", "..#.#..",
             ".#...#.", "#....-#"},
            {".......", ".......", "..+#...", "..+#...", ".+###..", "#+###-.", ".+####.", "..+##..", ".#+..#.",
             ".#...#.", "-#...#-"},
        };
        Canvas small = grid_canvas(poses[f.pose], p);
        Canvas big = small.scaled(f.scale);
        outline(big, rgba(50, 50, 52));
        // Cracks.
        for (int y = 0; y < big.height; ++y) {
            for (int x = 0; x < big.width; ++x) {
                if (color::alpha(big.get(x, y)) != 0 && hash01(x, y, 59 + f.x) > 0.93f) {
                    big.set(x, y, rgba(92, 90, 88));
                }
            }
        }
        c.draw(big, f.x - big.width / 2, f.base - big.height);
        fill_ellipse(c, static_cast<float>(f.x), static_cast<float>(f.base), static_cast<float>(big.width) * 0.6f, 3.0f,
                     rgba(30, 32, 30, 110));
    }
}

}  // namespace

Canvas title() {
    Canvas c(kWidth, kHeight);
    dusk_sky(c);
    far_ridge(c);
    const std::vector<int> cliff_top = cliff(c);
    strata(c, cliff_top);
    cave_mouth(c);
    mouth_teeth(c);
    mouth_glow(c);
    path_and_ground(c);
    grass_blades(c);
    prompt_ground(c);
    big_text(c, "Grotmere", 256, 54, 6, {rgba(255, 240, 180), rgba(240, 180, 70), rgba(176, 92, 28)}, rgba(26, 14, 10));
    return c;
}

Canvas story() {
    Canvas c(kWidth, kHeight);
    grey_sky(c);
    low_clouds(c);
    grey_hills(c);
    grey_ground(c);
    stone_cottages(c);
    stone_villagers(c);
    return c;
}

Canvas winner() {
    Canvas c(kWidth, kHeight);
    // Clear daylight sky.
    dithered_band(c, 0, 320, 320.0f, {rgba(62, 128, 210), rgba(112, 172, 236), rgba(200, 230, 250)}, 0.02f);
    // Sun at the right, well away from the text column.
    for (int y = 0; y < 200; ++y) {
        for (int x = 300; x < kWidth; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 448.0f, static_cast<float>(y) - 70.0f);
            if (d < 24.0f) {
                c.set(x, y, rgba(255, 250, 220));
            } else if (d < 110.0f) {
                c.blend(x, y, rgba(255, 244, 200), std::pow(1.0f - (d - 24.0f) / 86.0f, 2.0f) * 0.6f);
            }
        }
    }
    // Clouds below the text.
    for (int y = 170; y < 260; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y) * 2.0f, 64, 0, 71, 4);
            if (n > 0.6f) c.blend(x, y, rgba(255, 255, 255), std::min(1.0f, (n - 0.6f) * 4.0f) * 0.8f);
        }
    }
    // Hills in layers, the cave's crag far off.
    for (int x = 0; x < kWidth; ++x) {
        const int far = 280 + static_cast<int>(40.0f * fractal_noise(static_cast<float>(x), 1.0f, 128, 0, 73, 3));
        for (int y = far; y < kHeight; ++y) c.set(x, y, rgba(110, 150, 120));
        const int near = 330 + static_cast<int>(30.0f * fractal_noise(static_cast<float>(x), 2.0f, 96, 0, 75, 3));
        for (int y = near; y < kHeight; ++y) {
            const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 16, 0, 77, 3);
            c.set(x, y,
                  ramp({rgba(58, 130, 60), rgba(86, 160, 70), rgba(120, 186, 86)},
                       n * 0.6f + 0.4f * static_cast<float>(kHeight - y) / 150.0f));
        }
    }
    // Flowers in the grass.
    for (int y = 360; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float h = hash01(x, y, 79);
            if (h < 0.004f) c.set(x, y, h < 0.002f ? rgba(255, 240, 120) : rgba(250, 250, 255));
        }
    }
    amulet(c, 330.0f, 250.0f, 62.0f, true);
    return c;
}

namespace {

// The round medallion of the icons, of radius r about the canvas's middle; outside it the
// canvas is `outside` (transparent for the desktop, rock for launchers that crop).
Canvas medallion(int size, float r, std::uint32_t outside) {
    Canvas c(size, size, outside);
    const float middle = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - middle, static_cast<float>(y) + 0.5f - middle) / r;
            if (d > 1.0f) continue;
            std::uint32_t p = ramp({rgba(70, 60, 80), rgba(40, 32, 46), rgba(20, 16, 24)}, d);
            if (d > 0.93f) p = rgba(214, 176, 98);
            c.set(x, y, p);
        }
    }
    amulet(c, middle, middle + r * 0.08f, r * 0.5f, false);
    return c;
}

}  // namespace

Canvas icon(int size) { return medallion(size, static_cast<float>(size) / 2.0f, 0); }

// Phones cut launcher icons to their own shape and keep at least the middle circle of 80 % of
// the side: the square is filled to its edges, and the medallion stays inside that circle.
Canvas maskable_icon(int size) { return medallion(size, static_cast<float>(size) * 0.4f, rgba(20, 16, 24)); }

}  // namespace pictures

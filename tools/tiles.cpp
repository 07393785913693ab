#include "tools/tiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/pixel_art.h"

namespace tiles {

namespace {

using color::rgba;

// ---- Ground -----------------------------------------------------------------------------
// Everything repeats every 16 pixels so that neighbouring tiles join without seams.

std::uint32_t floor_color(int x, int y) {
    const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 8, kSize, 11, 3);
    std::uint32_t c = ramp({rgba(47, 41, 36), rgba(56, 49, 43), rgba(63, 55, 48)}, n);
    const float grit = hash01(x, y, 12);
    if (grit > 0.94f) c = color::shade(c, 1.12f);
    if (grit < 0.05f) c = color::shade(c, 0.88f);
    return c;
}

void paint_floor(Canvas& c, int ox, int oy) {
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) c.set(ox + x, oy + y, floor_color(x, y));
    }
}

// The shape of a masked piece: full along sides whose neighbour continues it, pulled in by
// `inset` on open sides, with corners rounded where two open sides meet.
struct Shape {
    int mask;
    int inset;
    float radius;

    bool open(int bit) const { return (mask & bit) == 0; }

    bool inside(int x, int y) const {
        const bool l = open(kLeft), r = open(kRight), t = open(kAbove), b = open(kBelow);
        if (l && x < inset) return false;
        if (r && x > kSize - 1 - inset) return false;
        if (t && y < inset) return false;
        if (b && y > kSize - 1 - inset) return false;
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        auto corner = [&](bool a, bool bb, float px, float py) {
            if (!a || !bb) return true;
            const float dx = cx - px, dy = cy - py;
            const bool in_box = (px < 8 ? cx < px : cx > px) && (py < 8 ? cy < py : cy > py);
            return !in_box || dx * dx + dy * dy <= radius * radius;
        };
        const float lo = static_cast<float>(inset) + radius, hi = static_cast<float>(kSize - inset) - radius;
        return corner(l, t, lo, lo) && corner(r, t, hi, lo) && corner(l, b, lo, hi) && corner(r, b, hi, hi);
    }

    // Distance in pixels from the nearest open edge (large when none is near).
    int edge_distance(int x, int y) const {
        int d = 99;
        for (int dist = 0; dist < 8; ++dist) {
            bool hit = false;
            for (int dy = -dist; dy <= dist && !hit; ++dy) {
                for (int dx = -dist; dx <= dist && !hit; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) == dist && !inside_or_continued(x + dx, y + dy)) {
                        hit = true;
                    }
                }
            }
            if (hit) {
                d = dist;
                break;
            }
        }
        return d;
    }

    // Outside the tile the shape continues past sides whose neighbour matches.
    bool inside_or_continued(int x, int y) const {
        if (x < 0 && open(kLeft)) return false;
        if (x >= kSize && open(kRight)) return false;
        if (y < 0 && open(kAbove)) return false;
        if (y >= kSize && open(kBelow)) return false;
        return inside(std::clamp(x, 0, kSize - 1), std::clamp(y, 0, kSize - 1));
    }
    // Ground just outside the shape: one of its four neighbours belongs to the shape.
    bool borders(int x, int y) const {
        return inside_or_continued(x + 1, y) || inside_or_continued(x - 1, y) || inside_or_continued(x, y + 1) ||
               inside_or_continued(x, y - 1);
    }
};

// ---- Rock ---------------------------------------------------------------------------------
// Seen from above and a little from the front: a rough top, and where open floor lies
// below, the rock's face drops to the ground.

constexpr int kFace = 5;  // rows of cliff face above an open side below

std::uint32_t rock_top(int x, int y) {
    // Packed stones: each cell of the cellular noise is one, lit on its upper left, with
    // dark crevices between them.
    const WorleyCell w = worley(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, kSize, 7, 21);
    const float tone = hash01(w.id, 0, 22);
    std::uint32_t c = ramp({rgba(92, 80, 70), rgba(112, 99, 86), rgba(128, 114, 99)}, tone);
    const float gap = w.f2 - w.f1;
    const float slope = -(w.dx + w.dy) / (w.f1 + 0.5f);
    if (gap < 0.9f) {
        c = rgba(50, 42, 37);
    } else if (gap < 1.8f && slope < -0.3f) {
        c = color::shade(c, 0.78f);
    } else if (slope > 0.55f && w.f1 > 1.0f) {
        c = color::shade(c, 1.14f);
    }
    if (hash01(x, y, 24) > 0.92f) c = color::shade(c, 0.92f);
    return c;
}

void rock_piece(Canvas& c, int ox, int oy, int mask) {
    const Shape shape{mask, 0, 4.5f};
    paint_floor(c, ox, oy);
    const bool face = shape.open(kBelow);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!shape.inside(x, y)) {
                // Floor in a rounded corner: a soft shadow where the rock stands over it.
                if (shape.inside(std::max(0, x - 1), std::max(0, y - 1)) || shape.inside(x, std::max(0, y - 1))) {
                    c.set(ox + x, oy + y, color::shade(floor_color(x, y), 0.7f));
                }
                continue;
            }
            std::uint32_t p = rock_top(x, y);
            const int face_top = kSize - kFace;
            if (face && y >= face_top) {
                // The cliff face: darker toward the ground, with vertical grain.
                const float t = static_cast<float>(y - face_top) / static_cast<float>(kFace - 1);
                p = ramp({rgba(82, 70, 61), rgba(58, 49, 43), rgba(40, 34, 30)}, t);
                if (hash01(x, 0, 25) > 0.6f) p = color::shade(p, 0.85f);
                if (y == face_top) p = rgba(132, 118, 104);  // lit rim of the top
                if (y == kSize - 1) p = rgba(26, 22, 19);    // contact shadow
            } else {
                if (shape.open(kAbove) && y == 0) p = rgba(150, 136, 120);
                if (shape.open(kAbove) && y == 1) p = color::shade(p, 1.18f);
                if (shape.open(kLeft) && x == 0) p = color::shade(p, 1.22f);
                if (shape.open(kRight) && x == kSize - 1) p = color::shade(p, 0.62f);
                if (shape.open(kRight) && x == kSize - 2) p = color::shade(p, 0.85f);
            }
            // A dark line where the rock meets open floor on its sides and top.
            const bool edge = !shape.inside_or_continued(x - 1, y) || !shape.inside_or_continued(x + 1, y) ||
                              !shape.inside_or_continued(x, y - 1);
            if (edge && !(face && y >= face_top)) p = color::mix(p, rgba(30, 25, 22), 0.55f);
            c.set(ox + x, oy + y, p);
        }
    }
}

// The lone rock: a boulder with a face that seems to remember someone.
void boulder(Canvas& c, int ox, int oy) {
    paint_floor(c, ox, oy);
    const Palette palette = {
        {'k', rgba(28, 23, 20)}, {'L', rgba(168, 154, 138)}, {'l', rgba(128, 115, 102)}, {'m', rgba(92, 81, 71)},
        {'d', rgba(56, 48, 42)}, {'s', rgba(0, 0, 0, 90)},   {'h', rgba(196, 184, 168)},
    };
    // clang-format off
    const Grid grid = {
        "................",
        ".....kkkkkk.....",
        "...kkhLLLLLkk...",
        "..kLhLLlllllLk..",
        "..kLLllllllllk..",
        ".kLlldmllldmlmk.",
        ".kLlddllllddlmk.",
        ".kLlllllLlllmmk.",
        ".klllllLmlllmmk.",
        ".klllllllllmmmk.",
        ".kmlllddddlmmmk.",
        "..kmllllllmmmk..",
        "..kkmmmmmmmmkk..",
        "..ssskkkkkksss..",
        "....ssssssss....",
        "................",
    };
    // clang-format on
    draw_grid(c, ox, oy, grid, palette);
}

// ---- Holes, water, lava ---------------------------------------------------------------------

// The three share one shape: floor around a masked pool, the ground just outside it changed
// (its bank), the pool's own surface inside, and the surface's outermost rings tinted.

// A ring of the surface at one distance from the open edge: mixed with `colour` by `amount`,
// or that colour outright at amount 1.
struct EdgeTint {
    std::uint32_t colour;
    float amount;
};

struct Pool {
    std::uint32_t (*bank)(std::uint32_t ground);
    std::uint32_t (*surface)(const Shape& shape, int x, int y);
    std::vector<EdgeTint> edge;  // from the open edge inward
};

void pool_piece(Canvas& c, int ox, int oy, int mask, const Pool& pool) {
    const Shape shape{mask, 1, 4.0f};
    paint_floor(c, ox, oy);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!shape.inside(x, y)) {
                if (shape.borders(x, y)) c.set(ox + x, oy + y, pool.bank(floor_color(x, y)));
                continue;
            }
            std::uint32_t p = pool.surface(shape, x, y);
            const auto d = static_cast<std::size_t>(shape.edge_distance(x, y));
            if (d < pool.edge.size()) {
                const EdgeTint& tint = pool.edge[d];
                p = tint.amount >= 1.0f ? tint.colour : color::mix(p, tint.colour, tint.amount);
            }
            c.set(ox + x, oy + y, p);
        }
    }
}

// A pit: a worn, lighter lip of floor around the drop.
const Pool kHole = {
    [](std::uint32_t ground) { return color::shade(ground, 1.35f); },
    [](const Shape& shape, int x, int y) {
        // The far wall of the pit shows below an open top edge, fading into the dark.
        float wall = 0.0f;
        if (shape.open(kAbove)) wall = std::max(wall, 1.0f - static_cast<float>(y - shape.inset) / 7.0f);
        if (shape.open(kLeft)) wall = std::max(wall, 0.6f - static_cast<float>(x - shape.inset) / 4.0f);
        if (shape.open(kRight)) {
            wall = std::max(wall, 0.45f - static_cast<float>(kSize - 1 - shape.inset - x) / 4.0f);
        }
        const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 4, kSize, 31, 2);
        std::uint32_t p = ramp({rgba(6, 5, 5), rgba(14, 11, 10)}, n * 0.6f);
        if (wall > 0.0f) p = color::mix(p, ramp({rgba(30, 24, 21), rgba(70, 58, 49)}, n), wall);
        return p;
    },
    {{rgba(22, 18, 16), 1.0f}},
};

// Water: wet, darker ground along the bank; foam at the bank, then the shallows.
const Pool kWater = {
    [](std::uint32_t ground) { return color::shade(ground, 0.72f); },
    [](const Shape&, int x, int y) {
        constexpr float kTau = 6.2831853f;
        const auto fx = static_cast<float>(x);
        const auto fy = static_cast<float>(y);
        const float n = fractal_noise(fx, fy, 8, kSize, 41, 3);
        std::uint32_t p = ramp({rgba(18, 52, 78), rgba(26, 72, 102), rgba(34, 90, 122)}, n);
        // Ripples: bands that repeat with the tile.
        const float wave = std::sin(kTau * (fx / 16.0f + fy / 8.0f) + n * 4.0f);
        const bool calm = value_noise(fx, fy, 4, kSize, 43) < 0.45f;
        if (!calm && wave > 0.93f) {
            p = rgba(92, 160, 190);
        } else if (!calm && wave > 0.8f) {
            p = color::mix(p, rgba(70, 130, 165), 0.5f);
        }
        return p;
    },
    {{rgba(160, 210, 222), 1.0f}, {rgba(48, 118, 140), 0.7f}, {rgba(40, 104, 130), 0.4f}},
};

// Lava: scorched ground in the glow; plates of cooling crust on a molten sea, glowing along
// their cracks.
const Pool kLava = {
    [](std::uint32_t ground) { return color::mix(ground, rgba(140, 50, 18), 0.45f); },
    [](const Shape&, int x, int y) {
        const auto fx = static_cast<float>(x);
        const auto fy = static_cast<float>(y);
        const WorleyCell w = worley(fx + 0.5f, fy + 0.5f, kSize, 6, 51);
        const float heat = fractal_noise(fx, fy, 4, kSize, 53, 2);
        const float gap = w.f2 - w.f1;
        if (hash01(w.id, 0, 52) > 0.84f) return ramp({rgba(200, 64, 14), rgba(246, 124, 28), rgba(255, 196, 80)}, heat);
        if (gap < 0.55f) return rgba(255, 200, 84);
        if (gap < 1.2f) return ramp({rgba(226, 88, 20), rgba(120, 36, 14)}, (gap - 0.55f) / 0.65f);
        return ramp({rgba(50, 20, 14), rgba(84, 32, 18)}, heat + (w.f1 < 1.5f ? 0.2f : 0.0f));
    },
    {{rgba(255, 226, 140), 1.0f}, {rgba(255, 150, 40), 0.5f}},
};

// ---- Openings -------------------------------------------------------------------------------
// Entrance pieces sit in the room's bottom row: daylight pours in from below.
// Place: 0 alone, 1 joined on the left, 2 joined on the right, 3 joined on both sides.

void entrance_piece(Canvas& c, int ox, int oy, int place) {
    const bool joined_left = (place & 1) != 0, joined_right = (place & 2) != 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float light = std::pow(static_cast<float>(y) / 15.0f, 1.1f);
            // The light narrows toward the run's ends, where the rock begins.
            const float from_left = joined_left ? 99.0f : static_cast<float>(x);
            const float from_right = joined_right ? 99.0f : static_cast<float>(kSize - 1 - x);
            light *= std::clamp((std::min(from_left, from_right) + 1.0f) / 7.0f, 0.0f, 1.0f);
            // Soft rays slanting in from the bright world outside.
            const float ray = std::sin(6.2831853f * (static_cast<float>(x) + static_cast<float>(y) * 0.5f) / 16.0f);
            light *= 0.85f + 0.15f * ray;
            std::uint32_t p = color::mix(floor_color(x, y), rgba(255, 236, 170), std::min(1.0f, light * 1.05f));
            // Grass creeping in at the threshold.
            if (y >= 12 && hash01(x, y, 61) < 0.12f * static_cast<float>(y - 11) && light > 0.3f) {
                p = y % 2 == 0 ? rgba(118, 168, 74) : rgba(86, 138, 58);
            }
            c.set(ox + x, oy + y, p);
        }
    }
}

// Exit pieces sit in the room's top row: steps lead down into the dark.
// Place 1 ends the run on the right, 2 starts it on the left, 3 is inside it (the alone
// place, 0, is the plain floor).
void exit_piece(Canvas& c, int ox, int oy, int place) {
    const bool joined_left = (place & 1) != 0, joined_right = (place & 2) != 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Four steps, each 4 rows: 3 rows of tread, then a dark riser; deeper is darker.
            const int step = (kSize - 1 - y) / 4;
            const int row = (kSize - 1 - y) % 4;
            const float depth = 1.0f - 0.24f * static_cast<float>(step);
            const float n = fractal_noise(static_cast<float>(x), static_cast<float>(y), 8, kSize, 71, 2);
            std::uint32_t p = color::shade(ramp({rgba(70, 62, 55), rgba(86, 77, 68)}, n), depth);
            if (row == 0) p = color::shade(rgba(104, 94, 84), depth);  // worn front edge of the tread
            if (row == 3) p = color::shade(rgba(24, 20, 18), depth);   // riser in shadow
            if (step == 3) p = color::mix(p, rgba(4, 3, 3), 0.5f + 0.5f * static_cast<float>(3 - row) / 3.0f);
            // Side walls where the stairway ends.
            if (!joined_left && x < 2) p = x == 0 ? rgba(30, 25, 22) : color::shade(rgba(100, 88, 76), depth);
            if (!joined_right && x > kSize - 3) {
                p = x == kSize - 1 ? rgba(30, 25, 22) : color::shade(rgba(62, 53, 46), depth);
            }
            c.set(ox + x, oy + y, p);
        }
    }
}

// ---- Chests ----------------------------------------------------------------------------------

const Palette kChestPalette = {
    {'k', rgba(30, 18, 10)},   {'w', rgba(140, 82, 38)},   {'W', rgba(176, 110, 56)},  {'d', rgba(96, 54, 24)},
    {'g', rgba(226, 178, 64)}, {'G', rgba(255, 222, 120)}, {'y', rgba(255, 236, 160)}, {'o', rgba(120, 84, 20)},
    {'i', rgba(18, 10, 6)},    {'I', rgba(44, 26, 14)},    {'s', rgba(0, 0, 0, 100)},
};

void chest(Canvas& c, int ox, int oy, bool open) {
    paint_floor(c, ox, oy);
    // clang-format off
    const Grid closed = {
        "................",
        "................",
        "................",
        "...kkkkkkkkkk...",
        "..kWWWWWWWWWWk..",
        ".kwgwwwwwwwwgwk.",
        ".kwgwwwwwwwwgwk.",
        ".kGGGGGGGGGGGGk.",
        ".kdgddkyykddgdk.",
        ".kwgwwkGgkwwgwk.",
        ".kwgwwwkkwwwgwk.",
        ".kwgwwwwwwwwgwk.",
        ".kdgddddddddgdk.",
        ".kkkkkkkkkkkkkk.",
        "..ssssssssssss..",
        "................",
    };
    // clang-format on
    // clang-format off
    const Grid opened = {
        "................",
        "..kkkkkkkkkkkk..",
        ".kWWWWWWWWWWWWk.",
        ".kwgwwwwwwwwgwk.",
        ".kdgddddddddgdk.",
        ".kkkkkkkkkkkkkk.",
        ".kGiiiiiiiiiiGk.",
        ".kGiiIIIIIIiiGk.",
        ".kGGGGGGGGGGGGk.",
        ".kwgwwwwwwwwgwk.",
        ".kwgwwkkkkwwgwk.",
        ".kwgwwwwwwwwgwk.",
        ".kdgddddddddgdk.",
        ".kkkkkkkkkkkkkk.",
        "..ssssssssssss..",
        "................",
    };
    // clang-format on
    draw_grid(c, ox, oy, open ? opened : closed, kChestPalette);
}

}  // namespace

Canvas sheet() {
    constexpr int kColumns = Content::kTileColumns;
    constexpr int kRows = (Content::kTileSprites + kColumns - 1) / kColumns;
    Canvas c(kColumns * kSize, kRows * kSize);
    auto origin = [](int n, int& x, int& y) {
        x = (n % kColumns) * kSize;
        y = (n / kColumns) * kSize;
    };
    int x = 0, y = 0;
    for (int place = 0; place < 4; ++place) {
        origin(Content::kEntranceSprites + place, x, y);
        entrance_piece(c, x, y, place);
    }
    origin(Content::kFloorSprite, x, y);
    paint_floor(c, x, y);
    for (int place = 1; place < 4; ++place) {
        origin(Content::kExitSprites + place, x, y);
        exit_piece(c, x, y, place);
    }
    for (int mask = 0; mask < 16; ++mask) {
        origin(Content::kRockSprites + mask, x, y);
        if (mask == 0) {
            boulder(c, x, y);
        } else {
            rock_piece(c, x, y, mask);
        }
        origin(Content::kHoleSprites + mask, x, y);
        pool_piece(c, x, y, mask, kHole);
        origin(Content::kWaterSprites + mask, x, y);
        pool_piece(c, x, y, mask, kWater);
        origin(Content::kLavaSprites + mask, x, y);
        pool_piece(c, x, y, mask, kLava);
    }
    origin(Content::kChestSprite, x, y);
    chest(c, x, y, false);
    origin(Content::kOpenChestSprite, x, y);
    chest(c, x, y, true);
    return c;
}

}  // namespace tiles

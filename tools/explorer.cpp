#include "tools/explorer.h"

#include <array>

#include "game/direction.h"
#include "tools/pixel_art.h"

namespace explorer {

namespace {

using color::rgba;

const Palette kPalette = {
    {'k', rgba(27, 20, 24)},     // outline
    {'H', rgba(139, 90, 43)},    // hat
    {'w', rgba(184, 128, 66)},   // hat highlight
    {'h', rgba(98, 60, 28)},     // brim
    {'b', rgba(58, 36, 20)},     // hat band
    {'s', rgba(242, 194, 143)},  // skin
    {'S', rgba(201, 143, 94)},   // skin in shadow
    {'e', rgba(27, 20, 24)},     // eye
    {'r', rgba(86, 52, 30)},     // hair
    {'c', rgba(204, 60, 46)},    // scarf
    {'C', rgba(142, 42, 34)},    // scarf in shadow
    {'j', rgba(63, 143, 120)},   // jacket
    {'J', rgba(40, 97, 82)},     // jacket in shadow
    {'l', rgba(90, 58, 30)},     // belt
    {'g', rgba(228, 186, 74)},   // buckle
    {'p', rgba(160, 108, 54)},   // pack
    {'P', rgba(110, 70, 34)},    // pack in shadow
};

constexpr std::uint32_t kOutline = rgba(27, 20, 24);
constexpr std::uint32_t kTrousers = rgba(60, 70, 100);
constexpr std::uint32_t kTrousersDark = rgba(40, 47, 72);
constexpr std::uint32_t kBoot = rgba(78, 48, 28);
constexpr std::uint32_t kBootLight = rgba(112, 72, 42);

// Head and body, rows 0-16; the legs are drawn per frame below them.
// clang-format off
const Grid kSouth = {
    "......kkkk......",
    "....kkHHHHkk....",
    "...kHHwwHHHHk...",
    "...kbbbbbbbbk...",
    ".kkhhhhhhhhhhkk.",
    ".khhhhhhhhhhhhk.",
    "..kkrssssssrkk..",
    "...kssessessk...",
    "...kSssssssSk...",
    "....kSSSSSSk....",
    "...kcccccccck...",
    "..kjjjjCCjjjjk..",
    ".kJjjjjjjjjjjJk.",
    ".kJjjjjjjjjjjJk.",
    ".kJkjjjjjjjjkJk.",
    ".ksklllgglllksk.",
    "..kkJjjjjjjJkk..",
};
// clang-format on

// clang-format off
const Grid kNorth = {
    "......kkkk......",
    "....kkHHHHkk....",
    "...kHHHHHHwHk...",
    "...kbbbbbbbbk...",
    ".kkhhhhhhhhhhkk.",
    ".khhhhhhhhhhhhk.",
    "...krrrrrrrrk...",
    "...krrrrrrrrk...",
    "...kSrrrrrrSk...",
    "....kSSSSSSk....",
    "...kcccccccck...",
    "..kjkpppppPkjk..",
    ".kJkppppppPPkJk.",
    ".kJkppgpppPPkJk.",
    ".kJkppppppPPkJk.",
    ".kskPPPPPPPPksk.",
    "..kkJjjjjjjJkk..",
};
// clang-format on

// clang-format off
const Grid kEast = {
    ".....kkkk.......",
    "...kkHHHHkk.....",
    "..kHHHwwHHHk....",
    "..kbbbbbbbbk....",
    ".khhhhhhhhhhhhk.",
    "..kkkrrsssskkk..",
    "...krrssssesk...",
    "...krrSsssssk...",
    "...krSSssssk....",
    "....kSSSSSk.....",
    "...kpcccccck....",
    "..kppjjjjjjjk...",
    "..kppjjJjjjjk...",
    "..kPpjjJjjjjk...",
    "..kPpjjJjjjjk...",
    "..kPPllsllllk...",
    "...kkJjjjjjk....",
};
// clang-format on

void leg(Canvas& c, int x, int top, int bottom, int width, bool far = false) {
    for (int y = top; y <= bottom; ++y) {
        for (int i = 0; i < width; ++i) c.set(x + i, y, i == width - 1 || far ? kTrousersDark : kTrousers);
    }
}

void boot(Canvas& c, int x, int y, int width) {
    for (int i = 0; i < width; ++i) {
        c.set(x + i, y, i == 0 ? kBootLight : kBoot);
        c.set(x + i, y + 1, kBoot);
    }
}

// One frame: 0 standing, 1 left foot forward, 2 passing, 3 right foot forward.
// The body dips a pixel on the stepping frames and the hands swing against the feet.
Canvas frame(Direction facing, int step) {
    Canvas c(kWidth, kHeight);
    Canvas legs(kWidth, kHeight);
    const bool stepping = step == 1 || step == 3;
    const int bob = stepping ? 1 : 0;
    const int hips = 17 + bob;
    if (facing == Direction::South || facing == Direction::North) {
        // Legs side by side; a stepping leg is drawn shorter (lifted), the other planted.
        const int lift_left = step == 1 ? 2 : 0, lift_right = step == 3 ? 2 : 0;
        leg(legs, 5, hips, 20 - lift_left, 3);
        boot(legs, 4, 21 - lift_left, 4);
        leg(legs, 8, hips, 20 - lift_right, 3);
        boot(legs, 8, 21 - lift_right, 4);
        // The legs get their outline alone: the body's is drawn into its grid.
        outline(legs, kOutline);
        c.draw(legs, 0, 0);
        draw_grid(c, 0, bob, facing == Direction::South ? kSouth : kNorth, kPalette);
        if (stepping) {
            // Swing the hands: one forward (lower), one back (higher).
            const int forward_x = step == 1 ? 13 : 2, back_x = step == 1 ? 2 : 13;
            c.set(forward_x, 15 + bob, rgba(0, 0, 0, 0));
            c.set(forward_x, 16 + bob, kPalette.at('s'));
            c.set(back_x, 15 + bob, kPalette.at('J'));
            c.set(back_x, 14 + bob, kPalette.at('s'));
        }
    } else {
        // Side view: legs apart front and back on the stepping frames.
        const int spread = stepping ? 2 : 0;
        const int back = step == 3 ? 1 : -1;              // which leg leads alternates
        leg(legs, 7 + back * spread, hips, 20, 2, true);  // the far leg, in shadow
        boot(legs, 7 + back * spread, 21, 3);
        leg(legs, 7 - back * spread, hips, 20, 2);
        boot(legs, 7 - back * spread, 21, 3);
        outline(legs, kOutline);
        c.draw(legs, 0, 0);
        Canvas body = grid_canvas(kEast, kPalette);
        if (stepping) {
            // The hand at the hip swings forward or back.
            const int hand = step == 1 ? 9 : 5;
            body.set(7, 15, kPalette.at('l'));
            body.set(hand, 15, kPalette.at('s'));
        }
        c.draw(body, 0, bob);
    }
    if (facing == Direction::West) {
        Canvas mirrored(kWidth, kHeight);
        mirrored.draw_mirrored(c, 0, 0);
        return mirrored;
    }
    return c;
}

}  // namespace

Canvas sheet() {
    Canvas c(Content::kExplorerColumns * kWidth, 4 * kHeight);
    const std::array<Direction, 4> rows = {Direction::North, Direction::East, Direction::South, Direction::West};
    for (int row = 0; row < 4; ++row) {
        for (int step = 0; step < 4; ++step) {
            c.draw(frame(rows[static_cast<std::size_t>(row)], step), step * kWidth, row * kHeight);
        }
    }
    return c;
}

Canvas portrait() { return frame(Direction::South, 0); }

}  // namespace explorer

// The earthquake's warning for players who asked for less motion: the room and the player stay
// where they are, and a still cue of dust shows the coming quake instead, thicker as the shake
// would grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "game/cave_screen.h"
#include "tests/support/headless.h"
#include "tests/support/pictures.h"
#include "tests/support/screen_frames.h"

namespace {

constexpr std::uint32_t kSeed = 20240611u;
constexpr std::uint32_t kHero = 0x30c030ffu;  // green: nothing else drawn is
constexpr std::uint32_t kRock = 0x606060ffu;  // every tile, lit or dimmed
constexpr int kRoomRows = 448;

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xffu); }
int brightness(std::uint32_t pixel) { return channel(pixel, 24) + channel(pixel, 16) + channel(pixel, 8); }

class CaveScreenStillQuake : public ScreenFrames<CaveScreen, kSeed> {
protected:
    void SetUp() override {
        graphics = make_graphics();
        ASSERT_TRUE(graphics->ready());
        plant_texture(*graphics, "char.png", 64, 96, kHero);
        plant_texture(*graphics, "tiles.png", 128, 160, kRock);
        screen.player.set_position(256, 224);
        graphics->config.reduce_motion = true;
    }
    std::vector<std::uint32_t> render(const CaveScreen& which) {
        graphics->clear();
        which.draw(*graphics);
        return read_frame(*graphics);
    }
    std::vector<std::uint32_t> render() { return render(screen); }
    std::vector<std::uint32_t> render_at(int quake_timer) {
        screen.quake_timer = quake_timer;
        return render();
    }

    std::unique_ptr<Graphics> graphics;
};

// The player's sprite as its bounding box's top-left corner: the pixels that stay green under
// the haze (a speck may cover one of them, not a whole edge).
std::pair<int, int> hero_corner(const std::vector<std::uint32_t>& pixels) {
    int left = 512, top = 480;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 512; ++x) {
            const std::uint32_t p = pixel_at(pixels, x, y);
            if (channel(p, 16) > channel(p, 24) + 40 && channel(p, 16) > channel(p, 8) + 40) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    return {left, top};
}

struct Cue {
    long lift = 0;   // brightness added over the room, summed
    int bright = 0;  // pixels far brighter than anything the room holds: the specks
};

Cue cue_between(const std::vector<std::uint32_t>& calm, const std::vector<std::uint32_t>& frame, int from_row = 0) {
    Cue cue;
    for (int y = from_row; y < kRoomRows; ++y) {
        for (int x = 0; x < 512; ++x) {
            const int before = brightness(pixel_at(calm, x, y));
            const int now = brightness(pixel_at(frame, x, y));
            cue.lift += now - before;
            if (now > 3 * 200) ++cue.bright;
        }
    }
    return cue;
}

TEST_F(CaveScreenStillQuake, ThePictureStaysPutAndTheDustThickensWithTheShake) {
    const auto calm = render_at(3000);
    EXPECT_EQ(hero_corner(calm), std::make_pair(248, 208));
    graphics->config.reduce_motion = false;
    EXPECT_EQ(render_at(3000), calm) << "no cue and no change while nothing shakes";
    graphics->config.reduce_motion = true;
    EXPECT_EQ(screen.rng, std::mt19937(5489u));

    Cue last;
    for (int timer : {2999, 1999, 999, 500, 0}) {
        SCOPED_TRACE(timer);
        const auto frame = render_at(timer);
        EXPECT_EQ(hero_corner(frame), std::make_pair(248, 208)) << "shake " << screen.shake_amount();
        // A second draw takes other offsets from the generator: it would move a shaking picture.
        EXPECT_EQ(render(), frame);
        const Cue cue = cue_between(calm, frame);
        EXPECT_GT(cue.lift, last.lift) << "more haze with more shake";
        EXPECT_GT(cue.bright, last.bright) << "more specks with more shake";
        last = cue;
    }
    // Even the faintest cue lifts the room's darkness as a whole and scatters dozens of specks.
    const Cue faintest = cue_between(calm, render_at(2999));
    EXPECT_GT(faintest.lift, 512L * kRoomRows * 10);
    EXPECT_GE(faintest.bright, 30);
    EXPECT_NE(screen.rng, std::mt19937(5489u)) << "the offsets were drawn all the same";
}

// The same frames without the wish still shake, as they always have.
TEST_F(CaveScreenStillQuake, WithoutTheWishThePictureShakesAndNoDustFalls) {
    graphics->config.reduce_motion = false;
    const auto calm = render_at(3000);
    std::vector<std::pair<int, int>> corners;
    for (int i = 0; i < 8; ++i) {
        const auto frame = render_at(0);
        corners.push_back(hero_corner(frame));
        EXPECT_EQ(cue_between(calm, frame).bright, 0);
    }
    EXPECT_NE(std::count(corners.begin(), corners.end(), std::make_pair(248, 208)), 8);
}

// While a message holds the countdown, the cue holds at its level, as the shake holds its
// amplitude; below the box nothing changes from frame to frame.
TEST_F(CaveScreenStillQuake, TheCueHoldsWhileAMessageStopsTheCountdown) {
    const auto calm = render_at(3000);
    screen.quake_timer = 700;
    screen.dialog.set_message("Hmm.");
    ASSERT_TRUE(step());
    const auto first = render();
    const int below_box = 200;
    EXPECT_GT(cue_between(calm, first, below_box).bright, 0);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(step());
        const auto frame = render();
        ASSERT_EQ(screen.quake_timer, 700);
        ASSERT_TRUE(std::equal(first.begin() + below_box * 512, first.end(), frame.begin() + below_box * 512))
            << "frame " << i;
    }
    screen.dialog.message.clear();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(step());
    EXPECT_GT(cue_between(calm, render(), below_box).bright, cue_between(calm, first, below_box).bright)
        << "the countdown, and the dust, go on once the message closes";
}

// Only the picture differs: the shake's generator draws the same numbers either way, and the
// earthquake reshapes the floor the same.
TEST_F(CaveScreenStillQuake, TheCaveAndTheShakesGeneratorAreTheSameEitherWay) {
    CaveScreen moving(kSeed);
    moving.player.set_position(256, 224);
    screen.quake_timer = moving.quake_timer = 3100;
    std::size_t frames = 0;
    while (!screen.quaked) {
        ASSERT_TRUE(step());
        ASSERT_TRUE(moving.update(input, *audio, 16));
        graphics->config.reduce_motion = true;
        render();
        graphics->config.reduce_motion = false;
        render(moving);
        ASSERT_EQ(screen.rng, moving.rng) << "frame " << frames;
        ++frames;
    }
    ASSERT_GT(frames, 150u);
    EXPECT_TRUE(moving.quaked);
    EXPECT_NE(screen.rng, std::mt19937(5489u));
    EXPECT_EQ(screen.quake_timer, moving.quake_timer);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(picture_of(screen.floor().cave(x, y)), picture_of(moving.floor().cave(x, y)))
                << "room " << x << "," << y;
        }
    }
}

}  // namespace

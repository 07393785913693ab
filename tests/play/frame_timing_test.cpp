// Play measured in the milliseconds the frame hands over: the same on any display's frame rate,
// and none of it while the player is away.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "framework/game.h"
#include "game/cave_screen.h"
#include "game/win_screen.h"
#include "tests/support/headless.h"
#include "tests/support/pictures.h"
#include "tests/support/virtual_pad.h"

namespace {

using Tile = Cave::Tile;

constexpr std::uint32_t kSeed = 20240611u;

// 240 Hz, 144 Hz, 60 Hz both ways of rounding, 30 Hz and a struggling 10 Hz.
class FrameLength : public ::testing::TestWithParam<unsigned> {
protected:
    // Runs the screen for `total` ms in frames of `frame` (the last one shorter if need be).
    void play(CaveScreen& screen, unsigned total, unsigned frame) {
        while (total > 0) {
            const unsigned ms = std::min(total, frame);
            input.process();
            ASSERT_TRUE(screen.update(input, *audio, ms));
            total -= ms;
        }
    }
    // How far two seconds of holding Right carry the player from x 100 in an open room, with
    // rock from pixel column `rock_x` on when it is in the room.
    double walk_right(unsigned frame, int rock_x) {
        CaveScreen screen(kSeed);
        fill(screen.room(), Tile::Floor);
        for (int x = rock_x / 16; x < Cave::width; ++x) {
            for (int y = 0; y < Cave::height; ++y) screen.room().set_tile(x, y, Tile::Wall);
        }
        screen.player.set_position(100, 224);
        push_key(SDL_SCANCODE_RIGHT, true);
        play(screen, 2000, frame);
        push_key(SDL_SCANCODE_RIGHT, false);
        input.process();
        return screen.player.x - 100;
    }

    SdlSession sdl;
    std::unique_ptr<Audio> audio = make_audio();
    Input input;
};

TEST_P(FrameLength, FirstEarthquakeAfterTheSameSixtySecondsAndTheSamePlayTime) {
    const unsigned frame = GetParam();
    CaveScreen screen(kSeed);
    unsigned played = 0;
    while (!screen.quaked && played <= 60000) {
        input.process();
        ASSERT_TRUE(screen.update(input, *audio, frame));
        played += frame;
    }
    EXPECT_TRUE(screen.quaked);
    EXPECT_GT(played, 60000u);
    EXPECT_LE(played - frame, 60000u) << "in the first frame that ends past 60 s";
    EXPECT_NEAR(screen.play_time, played / 1000.0, 1e-4);
    EXPECT_EQ(WinScreen::format_time(screen.play_time), "1:00");
}

TEST_P(FrameLength, TwoSecondsOfWalkingCoverTheSameDistanceWithinOneStep) {
    const unsigned frame = GetParam();
    EXPECT_NEAR(walk_right(frame, 512), 2000 * Player::speed, 1e-9) << "open ground";
    // Against rock a refused step is undone whole, so the player stops up to one step short of
    // where millisecond frames would have taken it.
    const double exact = walk_right(1, 224);
    const double walked = walk_right(frame, 224);
    EXPECT_LT(exact, 2000 * Player::speed) << "the rock stops the walk";
    EXPECT_LE(walked, exact + 1e-9);  // sums of other steps round otherwise in the last bits
    EXPECT_GT(walked, exact - frame * Player::speed);
}

INSTANTIATE_TEST_SUITE_P(Displays, FrameLength, ::testing::Values(4u, 7u, 16u, 17u, 33u, 100u));

void push_window(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

// The last elapsed time the frame handed the screen.
unsigned last_frame(const Screen& screen) {
    return screen.frame_times[(screen.frame_index + screen.frame_times.size() - 1) % screen.frame_times.size()];
}

// The cave run by the frame on a clock of the test's (`now`), with its music playing.
class CaveUnderTheFrame : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStderr();  // the pictures are missing
        Game::Config config;
        config.graphics = headless_config(512, 480);
        game = std::make_unique<Game>(config);
        game->clock = {[this] { return now; }, [this](std::uint32_t ms) { now += ms; },
                       [this](std::uint32_t ms) { now += ms; }};
        screen = new CaveScreen(kSeed);
        ASSERT_TRUE(game->start(screen));
        plant_music(*game->audio, "funky-cave-0.ogg");
    }
    void TearDown() override {
        game.reset();
        testing::internal::GetCapturedStderr();
    }

    ContentDir content;
    std::unique_ptr<Game> game;
    std::uint32_t now = 1000000;
    CaveScreen* screen = nullptr;  // the game's
};

// 70 s of the test's clock pass while the window has lost the focus: the countdown, the clocks
// and the walk stand still, the music is held, the rumble stops, and play goes on from where
// it stood.
TEST_F(CaveUnderTheFrame, SeventySecondsAwayMoveNothing) {
    Game& game = *this->game;
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    fill(screen->room(), Tile::Floor);
    screen->player.set_position(256, 300);
    screen->quake_timer = 2500;  // shaking, so the pad rumbles
    push_key(SDL_SCANCODE_UP, true);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(game.step());
    ASSERT_TRUE(game.audio->music_playing());
    ASSERT_NE(pad.rumbles.back().first, 0);
    ASSERT_LT(screen->player.y, 300);

    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game.step());
    const std::int32_t timer = screen->quake_timer;
    const double play_time = screen->play_time;
    const double music_position = screen->music_position;
    const double y = screen->player.y;
    now += 70000;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.step());
    EXPECT_EQ(screen->quake_timer, timer);
    EXPECT_EQ(screen->play_time, play_time);
    EXPECT_EQ(screen->music_position, music_position);
    EXPECT_EQ(screen->player.y, y);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(pad.rumbles.back(), (std::pair<std::uint16_t, std::uint16_t>{0, 0}));

    push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(game.step());
    EXPECT_EQ(last_frame(*screen), 0u) << "the first frame back counts from the moment of resuming";
    EXPECT_EQ(screen->quake_timer, timer);
    EXPECT_EQ(screen->player.y, y) << "Up was let go while away";
    EXPECT_EQ(Mix_PausedMusic(), 0);

    push_key(SDL_SCANCODE_UP, false);
    push_key(SDL_SCANCODE_UP, true);
    unsigned played = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(game.step());
        played += last_frame(*screen);
    }
    EXPECT_GT(played, 0u);
    EXPECT_EQ(screen->quake_timer, timer - static_cast<std::int32_t>(played));
    EXPECT_NEAR(screen->play_time, play_time + played / 1000.0, 1e-6);
    EXPECT_LT(screen->player.y, y) << "play goes on";
    EXPECT_FALSE(screen->quaked);
    game.screen.reset();
}

// The menu holds the cave as looking away does: with an earthquake 100 ms away and Up held,
// 70 s of menu neither shake the floor nor walk the player, Up moves the menu's cursor only,
// and after Resume the quake comes on time and the walk goes on.
TEST_F(CaveUnderTheFrame, TheMenuHoldsTheEarthquakeAndTheWalk) {
    Game& game = *this->game;
    fill(screen->room(), Tile::Floor);
    screen->player.set_position(256, 300);
    screen->quake_timer = 100;
    ASSERT_TRUE(game.step());
    ASSERT_TRUE(game.audio->music_playing());

    push_key(SDL_SCANCODE_ESCAPE, true);
    push_key(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(game.step());
    ASSERT_TRUE(game.menu_open());
    const std::int32_t timer = screen->quake_timer;
    const double play_time = screen->play_time;
    const double y = screen->player.y;
    push_key(SDL_SCANCODE_UP, true);
    for (int i = 0; i < 20; ++i) {
        now += 3500;
        ASSERT_TRUE(game.step());
    }
    EXPECT_FALSE(screen->quaked);
    EXPECT_EQ(screen->quake_timer, timer);
    EXPECT_EQ(screen->play_time, play_time);
    EXPECT_EQ(screen->player.y, y);
    EXPECT_EQ(Mix_PausedMusic(), 1);

    push_key(SDL_SCANCODE_UP, false);
    push_key(SDL_SCANCODE_SPACE, true);  // on Resume
    push_key(SDL_SCANCODE_SPACE, false);
    ASSERT_TRUE(game.step());
    ASSERT_FALSE(game.menu_open());
    EXPECT_EQ(Mix_PausedMusic(), 0);
    push_key(SDL_SCANCODE_UP, true);
    for (int i = 0; i < 10; ++i) {
        now += 16;
        ASSERT_TRUE(game.step());
    }
    EXPECT_TRUE(screen->quaked) << "due 100 ms into play, after 160 ms of it";
    EXPECT_LT(screen->player.y, y) << "play goes on";
    game.screen.reset();
}

}  // namespace

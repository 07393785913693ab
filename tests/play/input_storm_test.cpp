// An input storm in play: a minute of game time with about three thousand random events a
// second, from the keyboard (bound keys, unbound keys, repeats) and from a virtual game
// controller (every button, every axis to its extremes, plugged in and pulled out again), all
// through SDL's queue into Input::process and CaveScreen::update, drawn every frame. The game
// must survive it (the sanitizer configuration checks memory) and still answer a key afterwards.
// The same storm through the real binary and X is tests/scripts/fault_input_storm_test.sh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <random>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "game/cave_screen.h"
#include "tests/support/headless.h"

namespace {

constexpr int kFrames = 3600;        // a minute at 16-17 ms a frame
constexpr int kEventsPerFrame = 50;  // about 3000 a second

// A few keys of each kind weigh more than the hundreds of scancodes the game ignores.
constexpr SDL_Scancode kGameKeys[] = {SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
                                      SDL_SCANCODE_W,     SDL_SCANCODE_A,     SDL_SCANCODE_S,      SDL_SCANCODE_D,
                                      SDL_SCANCODE_SPACE, SDL_SCANCODE_Z,     SDL_SCANCODE_RETURN, SDL_SCANCODE_TAB,
                                      SDL_SCANCODE_F,     SDL_SCANCODE_ESCAPE};

// Range draws written out, as std:: distributions differ between standard libraries.
int draw(std::mt19937& rng, int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<std::uint32_t>(hi - lo + 1));
}

void push_key(SDL_Scancode key, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

class InputStorm : public ::testing::Test {
protected:
    void SetUp() override {
        use_dummy_drivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        // As the game sets it: the hidden test window never has focus, and without this hint
        // SDL drops every controller event.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        graphics = make_graphics();
        ASSERT_TRUE(graphics->ready());
        audio = make_audio();
        input.init();
    }

    void TearDown() override {
        if (pad_index >= 0) SDL_JoystickDetachVirtual(pad_index);
        audio.reset();
        graphics.reset();
        SDL_Quit();
    }

    // Plugs in a virtual controller; SDL then reports its buttons and axes as a person's would.
    void plug_pad() {
        pad_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(pad_index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(pad_index);  // SDL keeps it open until SDL_Quit
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }

    void unplug_pad() {
        SDL_JoystickDetachVirtual(pad_index);
        pad_index = -1;
        pad = nullptr;
    }

    // One frame of the storm: random keys, and random buttons and axes on the pad if plugged.
    void storm_events() {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            const int kind = draw(rng, 0, 9);
            if (kind < 4) {
                const auto key = kGameKeys[draw(rng, 0, std::size(kGameKeys) - 1)];
                push_key(key, draw(rng, 0, 1) == 1, draw(rng, 0, 9) == 0);
            } else if (kind < 6) {
                push_key(static_cast<SDL_Scancode>(draw(rng, 0, SDL_NUM_SCANCODES - 1)), draw(rng, 0, 1) == 1, false);
            } else if (pad && kind < 8) {
                SDL_JoystickSetVirtualButton(pad, draw(rng, 0, SDL_CONTROLLER_BUTTON_MAX - 1),
                                             static_cast<Uint8>(draw(rng, 0, 1)));
            } else if (pad) {
                static constexpr Sint16 kValues[] = {-32768, -16001, -16000, 0, 16000, 16001, 32767};
                SDL_JoystickSetVirtualAxis(pad, draw(rng, 0, SDL_CONTROLLER_AXIS_MAX - 1),
                                           kValues[draw(rng, 0, std::size(kValues) - 1)]);
            }
        }
    }

    bool step(CaveScreen& screen, unsigned elapsed) {
        if (!input.process()) return false;
        const bool running = screen.update(input, *audio, elapsed);
        graphics->clear();
        screen.draw(*graphics);
        graphics->flip();
        return running;
    }

    std::mt19937 rng{20240611u};
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;
    Input input;
    int pad_index = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(InputStorm, AMinuteOfRandomKeysAndPadEventsLeavesTheGameAnswering) {
    CaveScreen screen(5489u);
    int pad_changes = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // The pad comes and goes every few seconds, so devices are added and removed mid-storm.
        if (frame % 300 == 0) {
            if (pad) {
                unplug_pad();
            } else {
                plug_pad();
            }
            ++pad_changes;
        }
        storm_events();
        ASSERT_TRUE(step(screen, frame % 2 == 0 ? 16u : 17u)) << "the storm ended the game at frame " << frame;
    }
    EXPECT_GE(pad_changes, 10);

    // Still answering: once the keyboard and pad are quiet, A closes any open message and
    // Left turns the player west and sets it walking.
    if (pad) unplug_pad();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (SDL_Scancode key : kGameKeys) push_key(key, false, false);
    for (int i = 0; i < 20 && !screen.dialog.message.empty(); ++i) {
        push_key(SDL_SCANCODE_Z, i % 2 == 0, false);
        ASSERT_TRUE(step(screen, 16));
    }
    ASSERT_TRUE(screen.dialog.message.empty()) << "A does not close the message any more";
    push_key(SDL_SCANCODE_LEFT, true, false);
    ASSERT_TRUE(step(screen, 16));
    EXPECT_TRUE(input.held(Input::Left));
    EXPECT_EQ(screen.player.facing, Direction::West);
    EXPECT_EQ(screen.player.state, Player::State::Walking);

    // And a controller plugged in afterwards still drives the player (which also shows that the
    // pad's events of the storm took the real path).
    push_key(SDL_SCANCODE_LEFT, false, false);
    plug_pad();
    ASSERT_TRUE(step(screen, 16));  // the controller is opened on its arrival
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    ASSERT_TRUE(step(screen, 16));
    EXPECT_TRUE(input.held(Input::Right));
    EXPECT_EQ(screen.player.facing, Direction::East);
}

}  // namespace

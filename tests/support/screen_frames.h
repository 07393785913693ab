#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "framework/audio.h"
#include "framework/input.h"
#include "tests/support/headless.h"

// A screen driven frame by frame as the game's loop drives it, on the dummy drivers: the SDL
// session, a mixer, the input and the screen, built from `args` (in that order, so the screen
// goes first and SDL last).
template <typename S, auto... args>
class ScreenFrames : public ::testing::Test {
protected:
    // One frame with whatever keys were tapped or pushed since the last one.
    bool step(unsigned int ms = 16) {
        input.process();
        return screen.update(input, *audio, ms);
    }
    // One frame in which `key` went down and up again.
    bool step_tapping(SDL_Scancode key, unsigned int ms = 16) {
        tap(input, key);
        return screen.update(input, *audio, ms);
    }

    SdlSession sdl;
    std::unique_ptr<Audio> audio = make_audio();
    Input input;
    S screen{args...};
};

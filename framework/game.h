#pragma once
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "framework/screen.h"

// The frame every screen runs inside: SDL, the window, the mixer, the input and the
// current screen, and the main loop with its fixed order of work per step.
class Game {
public:
    struct Config {
        Graphics::Config graphics;
        Audio::Config audio;
    };

    explicit Game(const Config& config);
    Game(const std::string& title, int width, int height);
    // Releases every SDL object before SDL_Quit.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Starts SDL part by part: video with events first (a failure, or no display, is said on
    // stderr and leaves the game unable to start), then audio, controllers, haptic and sensors,
    // each of which the game can do without.
    void init();
    // True when SDL ended up on a driver that shows nothing (`driver` "offscreen" or "dummy")
    // and nobody asked for one (`requested`, the SDL_VIDEODRIVER variable, unset or empty).
    static bool no_display(const char* requested, const char* driver);
    void bind_key(SDL_Scancode key, Input::Button button);
    void bind_pad(SDL_GameControllerButton pad_button, Input::Button button);
    void bind_axis(int axis, Input::Button negative, Input::Button positive);

    // Runs `first` and its successors until a quit request or a screen with no successor.
    // false when the game could not start because there is no window to show it in.
    bool loop(Screen* first);
    // Opens the window, then the mixer, then installs `first`; false without video or a window.
    bool start(Screen* first);
    // One frame; false when the loop must end.
    bool step();
    // Takes ownership; starts the screen's track unless the game started it last.
    void set_screen(Screen* next);

    Graphics::Config graphics_config;
    Audio::Config audio_config;
    Input input;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;
    std::uint32_t last_ticks = 0;
    std::string music;
};

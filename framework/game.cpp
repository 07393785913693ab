#include "framework/game.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/util.h"

namespace {

Game::Config default_config(const std::string& title, int width, int height) {
    Game::Config config;
    config.graphics.title = title;
    config.graphics.width = width;
    config.graphics.height = height;
    return config;
}

// A part of SDL the game can do without: one line naming it with SDL's reason, and on. Not
// through report_fatal, which on Windows stops the player with a message box.
void start_part(Uint32 flags, const char* what) {
    if (SDL_InitSubSystem(flags) != 0) std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
}

}  // namespace

bool Game::no_display(const char* requested, const char* driver) {
    if (requested != nullptr && requested[0] != '\0') return false;
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

Game::Game(const Config& config) : graphics_config(config.graphics), audio_config(config.audio) { init(); }

Game::Game(const std::string& title, int width, int height) : Game(default_config(title, width, height)) {}

Game::~Game() {
    // Members would go only after this body, too late for SDL_Quit: release them first,
    // the mixer before the window, the screen (which may hold nothing of SDL) last.
    music.clear();
    audio.reset();
    graphics.reset();
    screen.reset();
    input.close_controllers();
    SDL_Quit();
}

// One part at a time: SDL_Init of everything at once fails whole when one part fails, and a
// missing sound driver would then take the controllers down with it.
void Game::init() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Util::report_fatal(std::string("Unable to start video: ") + SDL_GetError());
        return;
    }
    // Without a display SDL falls back to drivers that draw nowhere, and the game would run on
    // unseen, unable to be closed. Tests and tools that name a driver get it.
    if (no_display(SDL_getenv("SDL_VIDEODRIVER"), SDL_GetCurrentVideoDriver())) {
        Util::report_fatal(
            "No display found: start Grotmere in a desktop session, or set DISPLAY (X11) or "
            "WAYLAND_DISPLAY to a running display");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    // Audio says itself that sound is off when it finds no audio here.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    start_part(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER, "Unable to start game controllers");
    start_part(SDL_INIT_HAPTIC, "Unable to start haptic feedback");
    start_part(SDL_INIT_SENSOR, "Unable to start sensors");
    // A controller keeps working while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    input.init();
}

void Game::bind_key(SDL_Scancode key, Input::Button button) { input.bind_key(key, button); }

void Game::bind_pad(SDL_GameControllerButton pad_button, Input::Button button) {
    input.bind_pad(pad_button, button);
}

void Game::bind_axis(int axis, Input::Button negative, Input::Button positive) {
    input.bind_axis(axis, negative, positive);
}

bool Game::loop(Screen* first) {
    if (!start(first)) return false;
    while (step()) {
    }
    return true;
}

bool Game::start(Screen* first) {
    // Video is down only when init has said why; a window now would start it behind our back.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        delete first;
        return false;
    }
    graphics = std::make_unique<Graphics>(graphics_config);
    if (!graphics->ready()) {
        // Running on without a window would leave nothing to close and the loop spinning.
        delete first;
        graphics.reset();
        return false;
    }
    audio = std::make_unique<Audio>(audio_config);
    // The first step's elapsed time counts from here, not from zero.
    last_ticks = SDL_GetTicks();
    set_screen(first);
    return true;
}

bool Game::step() {
    if (!input.process()) return false;
    if (!screen) return false;
    const std::uint32_t now = SDL_GetTicks();
    const std::uint32_t elapsed = now - last_ticks;
    if (input.pressed(Input::Fullscreen)) graphics->toggle_fullscreen();
    screen->count_frame(elapsed);
    // A track whose file has just arrived starts before the screen asks what is playing.
    audio->update();
    if (screen->update(input, *audio, elapsed)) {
        graphics->clear();
        screen->draw(*graphics);
        graphics->flip();
    } else {
        // Switch between frames, never mid-draw: the new screen first runs next step.
        set_screen(screen->next_screen());
    }
    // Measured from before update and draw, so their time counts towards the next step.
    last_ticks = now;
    return screen != nullptr;
}

void Game::set_screen(Screen* next) {
    // A screen's rumble ends with it.
    input.rumble(0, 0, 0);
    screen.reset(next);
    if (!screen) return;
    const std::string track = screen->get_music_track();
    if (track.empty()) {
        // Keep the name: a later screen with the same track then does not restart it.
        audio->stop_music();
    } else if (track != music) {
        music = track;
        audio->play_music(track, true);
    }
}

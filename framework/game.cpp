#include "framework/game.h"

#include <SDL.h>

namespace {

Game::Config default_config(const std::string& title, int width, int height) {
    Game::Config config;
    config.graphics.title = title;
    config.graphics.width = width;
    config.graphics.height = height;
    return config;
}

}  // namespace

Game::Game(const Config& config) : graphics_config(config.graphics), audio_config(config.audio) { init(); }

Game::Game(const std::string& title, int width, int height) : Game(default_config(title, width, height)) {}

Game::~Game() {
    // Members would go only after this body, too late for SDL_Quit: release them first,
    // the mixer before the window, the screen (which may hold nothing of SDL) last.
    music.clear();
    audio.reset();
    graphics.reset();
    screen.reset();
    SDL_Quit();
}

void Game::init() {
    SDL_Init(SDL_INIT_EVERYTHING);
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

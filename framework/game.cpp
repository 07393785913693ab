#include "framework/game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

// Outside input shown on the player's terminal: printable ASCII as it is, anything else (a
// terminal's escape sequences, stray bytes) as \xNN, and no more than a line's worth.
std::string printable(std::string_view text) {
    constexpr std::size_t kLongest = 64;
    std::string shown;
    for (const char c : text.substr(0, kLongest)) {
        if (c >= ' ' && c <= '~') {
            shown += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            shown += escaped;
        }
    }
    if (text.size() > kLongest) shown += "...";
    return shown;
}

}  // namespace

bool Game::no_display(const char* requested, const char* driver) {
    if (requested != nullptr && requested[0] != '\0') return false;
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

Game::Arguments Game::read_arguments(Config config, int argc, const char* const argv[]) {
    Arguments arguments;
    arguments.config = std::move(config);
    const std::string seed_with_value = std::string(kSeedSwitch) + "=";
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view argument = argv[i];
        if (argument == kReduceMotionSwitch) {
            arguments.config.graphics.reduce_motion = true;
        } else if (argument == kHelpSwitch || argument == "-h") {
            arguments.help = true;
        } else if (argument == kVersionSwitch) {
            arguments.version = true;
        } else if (argument == kSeedSwitch && i + 1 < argc && argv[i + 1] != nullptr) {
            const std::string_view value = argv[++i];
            arguments.seed = read_seed(value, std::string(kSeedSwitch) + " " + std::string(value), arguments.problems);
        } else if (argument == kSeedSwitch) {
            arguments.seed = read_seed("", kSeedSwitch, arguments.problems);
        } else if (argument.starts_with(seed_with_value)) {
            arguments.seed = read_seed(argument.substr(seed_with_value.size()), argument, arguments.problems);
        } else {
            arguments.problems.push_back("Unknown switch " + printable(argument) + " ignored (" +
                                         std::string(kHelpSwitch) + " lists the switches)");
        }
    }
    return arguments;
}

Game::Config Game::with_arguments(Config config, int argc, const char* const argv[]) {
    return read_arguments(std::move(config), argc, argv).config;
}

std::optional<std::uint32_t> Game::read_seed(std::string_view text, std::string_view given,
                                             std::vector<std::string>& problems) {
    const std::optional<std::uint32_t> seed = Util::parse_seed(text);
    if (!seed) {
        problems.push_back(printable(given) + ": a seed is a whole number from 0 to " + std::to_string(UINT32_MAX) +
                           "; each game takes a random seed");
    }
    return seed;
}

Game::Clock Game::sdl_clock() {
    return Clock{
        [] { return SDL_GetTicks(); },
        [](std::uint32_t ms) { SDL_Delay(ms); },
        [](std::uint32_t ms) {
            // SDL sleeps on the system's own wait only while nothing needs polling: with a
            // controller or sensor open it polls every millisecond, about 2.5 % of a core. Short
            // naps of our own cost a tenth of that and answer a click as soon as anyone notices.
            if (SDL_NumJoysticks() > 0 || SDL_NumSensors() > 0) {
                SDL_Delay(std::min(ms, kPolledWaitMs));
            } else {
                SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
            }
        },
    };
}

Game::Game(const Config& config)
    : graphics_config(config.graphics),
      audio_config(config.audio),
      font(config.font, config.font_width, config.font_height),
      reduce_motion_switch(config.graphics.reduce_motion),
      menu(config.font, config.font_width, config.font_height, config.box, config.box_cell) {
    // The frame owns mute and its menu as it owns fullscreen, so it binds their keys on top of
    // the table.
    input.bind_frame_buttons();
    if (config.remember_settings) {
        store = SettingsStore();
        load_settings();
    }
    init();
}

Game::Game(const std::string& title, int width, int height) : Game(default_config(title, width, height)) {}

Game::~Game() {
    // Members would go only after this body, too late for SDL_Quit: release them first,
    // the mixer before the window, the screen (which may hold nothing of SDL) last.
    SDL_DelEventWatch(on_event, this);
    music.clear();
    paused_picture.reset();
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
        Util::report_fatal(graphics_config.title, std::string("Unable to start video: ") + SDL_GetError());
        return;
    }
    // Without a display SDL falls back to drivers that draw nowhere, and the game would run on
    // unseen, unable to be closed. Tests and tools that name a driver get it.
    if (no_display(SDL_getenv("SDL_VIDEODRIVER"), SDL_GetCurrentVideoDriver())) {
        Util::report_fatal(graphics_config.title,
                           "No display found: start " + graphics_config.title +
                               " in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY to a running display");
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

void Game::bind_pad(SDL_GameControllerButton pad_button, Input::Button button) { input.bind_pad(pad_button, button); }

void Game::bind_axis(int axis, Input::Button negative, Input::Button positive) {
    input.bind_axis(axis, negative, positive);
}

bool Game::loop(Screen* first) {
    if (!start(first)) return false;
    while (step()) {}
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
    // Making the window may show, hide and show it again (SDL remakes it for some renderers):
    // that is no player looking away, and the first step's time must count from here.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    audio = std::make_unique<Audio>(audio_config);
    SDL_DelEventWatch(on_event, this);  // once, however often the game starts
    SDL_AddEventWatch(on_event, this);
    // The first step's elapsed time counts from here, not from zero.
    last_ticks = clock.ticks();
    last_flip = last_ticks;
    // The player's sound before the first track starts.
    audio->music_volume(settings.volume);
    audio->set_muted(!settings.sound);
    set_screen(first);
    return true;
}

// Runs as the event arrives. A browser stops calling steps as soon as its tab is hidden, and
// the sound would play on in the background until it is shown again.
int Game::on_event(void* game, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    const auto kind = event->window.event;
    auto* self = static_cast<Game*>(game);
    if ((kind == SDL_WINDOWEVENT_FOCUS_LOST || kind == SDL_WINDOWEVENT_MINIMIZED || kind == SDL_WINDOWEVENT_HIDDEN) &&
        self->audio) {
        self->audio->pause();
    }
    return 1;
}

bool Game::step() {
    if (!input.process()) return false;
    if (!screen) return false;
    if (menu_showing) return menu_step();
    // Also when the window came back within this one batch of events (a browser tab hidden
    // between two frames): the time away must not reach the screen either.
    if (input.looked_away() && !paused) pause();
    if (paused) {
        if (input.away()) {
            // The picture stands still: drawn again only when the window may have lost it.
            if (input.visible() && (!paused_shown || input.window_changed())) draw_paused();
#ifndef __EMSCRIPTEN__
            // The browser paces the steps itself and stops them while the page is hidden.
            clock.wait_for_event(kPausedWaitMs);
#endif
            return true;
        }
        resume();
    }
    const std::uint32_t now = clock.ticks();
    const std::uint32_t elapsed = now - last_ticks;
    if (input.pressed(Input::Fullscreen)) switch_fullscreen();
    if (input.take(Input::Mute)) switch_sound();
    // Before the screen's update: no time of this step reaches it, and no screen sees the key.
    if (input.take(Input::Menu)) {
        open_menu();
        return true;
    }
    screen->count_frame(elapsed);
    // A track whose file has just arrived starts before the screen asks what is playing.
    audio->update();
    if (screen->update(input, *audio, elapsed)) {
        graphics->clear();
        screen->draw(*graphics);
        draw_notice(elapsed);
        graphics->flip();
        pace();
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

void Game::load_settings() {
    const SettingsStore::Text stored = store.read();
    settings = Settings::defaults();
    settings_damaged = false;
    if (stored.status == SettingsStore::Text::Unreadable) {
        std::fprintf(stderr, "%s: cannot be read (%s); the default settings are used\n", store.file.c_str(),
                     stored.reason.c_str());
        settings_damaged = true;
    } else if (stored.status == SettingsStore::Text::Found) {
        std::vector<Settings::Problem> problems;
        settings = Settings::parse(stored.text, problems);
        for (const Settings::Problem& problem : problems) {
            std::fprintf(stderr, "%s\n", Settings::describe(store.file, problem).c_str());
        }
        settings_damaged = !problems.empty();
    }
    settings.apply(input);
    graphics_config.fullscreen = settings.fullscreen;
    graphics_config.reduce_motion = reduce_motion_switch || settings.reduce_motion;
    if (audio) {
        audio->music_volume(settings.volume);
        audio->set_muted(!settings.sound);
    }
}

void Game::save_settings() {
    if (store.file.empty()) return;
    std::string reason;
    if (settings_damaged) {
        // The player's own lines are never lost: without a copy, nothing is written over them.
        if (!store.keep_backup(reason)) {
            std::fprintf(stderr, "%s: not saved, as no copy of the old file could be made (%s)\n", store.file.c_str(),
                         reason.c_str());
            return;
        }
        std::fprintf(stderr, "%s: the old file is kept as %s\n", store.file.c_str(), store.backup_path().c_str());
        settings_damaged = false;
    }
    if (!store.write(settings.to_text(), reason)) {
        std::fprintf(stderr, "%s: settings not saved (%s)\n", store.file.c_str(), reason.c_str());
    }
}

Settings Game::current_settings() const {
    Settings now = settings;
    if (graphics) now.fullscreen = graphics->config.fullscreen;
    if (audio) now.sound = !audio->muted;
    now.reduce_motion = graphics ? graphics->config.reduce_motion : graphics_config.reduce_motion;
    return now;
}

void Game::change_settings(const Settings& wanted) {
    const Settings before = current_settings();
    if (wanted == before) return;
    if (graphics && wanted.fullscreen != graphics->config.fullscreen) graphics->toggle_fullscreen();
    if (audio) {
        audio->music_volume(wanted.volume);
        audio->set_muted(!wanted.sound);
    }
    if (wanted.reduce_motion != before.reduce_motion) {
        // The player's own choice now, over any switch, and kept.
        reduce_motion_switch = false;
        settings.reduce_motion = wanted.reduce_motion;
        graphics_config.reduce_motion = wanted.reduce_motion;
        if (graphics) graphics->config.reduce_motion = wanted.reduce_motion;
    }
    settings.sound = wanted.sound;
    settings.volume = wanted.volume;
    settings.fullscreen = graphics ? graphics->config.fullscreen : wanted.fullscreen;
    if (wanted.keys != settings.keys || wanted.pads != settings.pads) {
        settings.keys = wanted.keys;
        settings.pads = wanted.pads;
        settings.apply(input);
    }
    save_settings();
}

bool Game::menu_open() const { return menu_showing; }

// Paused as when the player looks away, with the menu over the picture of the moment.
// F and M, in play and in the menu alike: the change is the player's, so it is kept.
void Game::switch_fullscreen() {
    graphics->toggle_fullscreen();
    settings.fullscreen = graphics->config.fullscreen;
    save_settings();
}

void Game::switch_sound() {
    toggle_mute();
    settings.sound = !audio->muted;
    save_settings();
}

void Game::open_menu() {
    pause();
    capture_picture();
    menu.open(screen->menu_note());
    menu.refresh(current_settings());
    menu_showing = true;
}

void Game::close_menu() {
    menu_showing = false;
    resume();
    // A key still down from the menu must be pressed anew to count in play.
    input.let_go();
}

bool Game::menu_step() {
    if (input.away()) {
        // Nobody is looking: the menu waits as the paused game does.
        if (input.visible() && input.window_changed()) {
            draw_picture_dimmed();
            if (!font.file.empty()) menu.draw(*graphics);
            graphics->flip();
        }
#ifndef __EMSCRIPTEN__
        clock.wait_for_event(kPausedWaitMs);
#endif
        return true;
    }
    // F and M keep working, except while the menu waits for a new key, which may be one of them.
    if (!menu.waiting()) {
        if (input.take(Input::Fullscreen)) switch_fullscreen();
        if (input.take(Input::Mute)) {
            switch_sound();
            notice_timer = 0;  // the menu says it itself
        }
    }
    Settings wanted = current_settings();
    const SettingsMenu::Result result = menu.update(input, wanted);
    change_settings(wanted);
    if (result == SettingsMenu::Result::Quit) return false;
    if (result == SettingsMenu::Result::Close) {
        close_menu();
        return true;
    }
    menu.refresh(current_settings());
    draw_picture_dimmed();
    // Without the game's font (tests of the frame) the menu works unseen.
    if (!font.file.empty()) menu.draw(*graphics);
    graphics->flip();
    pace();
    return true;
}

void Game::draw_picture_dimmed() {
    graphics->clear();
    if (paused_picture) SDL_RenderCopy(graphics->renderer.get(), paused_picture.get(), nullptr, nullptr);
    graphics->draw_rect({0, 0}, {graphics->width(), graphics->height()}, kPausedDim, true);
}

void Game::pause() {
    paused = true;
    input.let_go();
    input.rumble(0, 0, 0);
    audio->pause();
}

void Game::resume() {
    paused = false;
    paused_shown = false;
    paused_picture.reset();
    audio->resume();
    last_ticks = clock.ticks();
}

void Game::toggle_mute() {
    audio->set_muted(!audio->muted);
    notice = audio->muted ? kSoundOffLine : kSoundOnLine;
    notice_timer = kNoticeShownMs + kNoticeFadeMs;
}

// The screen draws once more into a picture of its own: what it shows has not changed since
// the last frame, as no time has reached it.
void Game::capture_picture() {
    SDL_Renderer* renderer = graphics->renderer.get();
    paused_picture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                           graphics->width(), graphics->height()));
    if (!paused_picture || SDL_SetRenderTarget(renderer, paused_picture.get()) != 0) {
        // A renderer without picture targets shows the line on black instead.
        paused_picture.reset();
        return;
    }
    graphics->clear();
    screen->draw(*graphics);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetTextureBlendMode(paused_picture.get(), SDL_BLENDMODE_NONE);
}

void Game::draw_paused() {
    if (!paused_shown) capture_picture();
    paused_shown = true;
    draw_picture_dimmed();
    const int w = graphics->width();
    const int h = graphics->height();
    if (!font.file.empty()) {
        const int y = (h - font.height) / 2;
        graphics->draw_rect({0, y - font.height / 2}, {w, y + font.height + font.height / 2}, 0x000000ffu, true);
        font.draw(*graphics, kPausedLine, w / 2, y, Text::Center);
    }
    graphics->flip();
}

// Bottom right, below where the screens write: fully there for a second, then fading away.
void Game::draw_notice(std::uint32_t elapsed) {
    if (notice_timer <= 0) return;
    notice_timer -= static_cast<std::int32_t>(std::min<std::uint32_t>(elapsed, kNoticeShownMs + kNoticeFadeMs));
    if (notice_timer <= 0 || font.file.empty()) return;
    SDL_Texture* sheet = graphics->load_image(font.file);
    if (sheet == nullptr) return;
    const int alpha = notice_timer >= kNoticeFadeMs ? 255 : 255 * notice_timer / kNoticeFadeMs;
    SDL_SetTextureAlphaMod(sheet, static_cast<Uint8>(alpha));
    font.draw(*graphics, notice, graphics->width() - font.width, graphics->height() - font.height - font.height / 2,
              Text::Right);
    SDL_SetTextureAlphaMod(sheet, 255);
}

int Game::refresh_rate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(graphics->window.get(), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return kDefaultRefreshHz;
}

// With vsync the presentation waits for the display and this never sleeps. A driver that
// ignores vsync returns at once, and the loop would spin a core drawing frames nobody sees.
void Game::pace() {
#ifndef __EMSCRIPTEN__
    const std::uint32_t since = clock.ticks() - last_flip;
    const double period = 1000.0 / refresh_rate();
    if (since < period * kEarlyFlip) clock.sleep(static_cast<std::uint32_t>(std::lround(period - since)));
    last_flip = clock.ticks();
#endif
}

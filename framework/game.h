#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "framework/screen.h"
#include "framework/settings.h"
#include "framework/settings_menu.h"
#include "framework/settings_store.h"
#include "framework/text.h"

// The frame every screen runs inside: SDL, the window, the mixer, the input and the
// current screen, and the main loop with its fixed order of work per step.
class Game {
public:
    struct Config {
        Graphics::Config graphics;
        Audio::Config audio;
        // The font sheet (and its cell size) of the frame's own lines: paused, sound off and on.
        // Without one those lines are not written; the paused picture is still dimmed.
        std::string font;
        int font_width = 8;
        int font_height = 16;
        // The frame of the menu's panel (Box: a 3 x 3 sheet of square cells).
        std::string box;
        int box_cell = 8;
        // Read the player's settings at start (SettingsStore::path()) and write them when one
        // changes. Off for tests and tools, which must never touch the player's file.
        // A command line wins over the file for its run without changing it: graphics.reduce_motion
        // set here is such a switch, and the file's value is used only when it is false.
        bool remember_settings = false;
    };

    // Where the loop reads the time and waits: SDL's own, unless a test puts a clock here.
    struct Clock {
        std::function<std::uint32_t()> ticks;
        std::function<void(std::uint32_t ms)> sleep;
        // Until an event is waiting or `ms` have passed (a shorter nap where SDL must poll);
        // the event stays queued.
        std::function<void(std::uint32_t ms)> wait_for_event;
    };
    static Clock sdl_clock();

    // While paused and unseen, the loop wakes at least this often.
    static constexpr std::uint32_t kPausedWaitMs = 250;
    // The longest nap while paused with a controller open, where SDL cannot wait on the system.
    static constexpr std::uint32_t kPolledWaitMs = 50;
    // A presentation back sooner than this share of a refresh ignored vsync.
    static constexpr double kEarlyFlip = 0.75;
    static constexpr int kDefaultRefreshHz = 60;
    // The sound line: fully shown, then fading out.
    static constexpr std::int32_t kNoticeShownMs = 1000;
    static constexpr std::int32_t kNoticeFadeMs = 500;
    static constexpr unsigned int kPausedDim = 0x000000a0u;
    static constexpr char kPausedLine[] = "Paused - click to play on";
    static constexpr char kSoundOffLine[] = "Sound off";
    static constexpr char kSoundOnLine[] = "Sound on";
    // The command line's switches. Reduce motion: the player asks for a still picture
    // (Graphics::Config) for this run. Seed: every game of this run starts from the number
    // that follows, so that a cave can be shared and replayed.
    static constexpr char kReduceMotionSwitch[] = "--reduce-motion";
    static constexpr char kSeedSwitch[] = "--seed";
    static constexpr char kHelpSwitch[] = "--help";
    static constexpr char kVersionSwitch[] = "--version";

    // What the command line asks for. An argument the game does not know, or a seed it cannot
    // take, is a line in `problems` and otherwise ignored: the game starts as it would without.
    struct Arguments {
        Config config;
        bool help = false;
        bool version = false;
        // Every game's seed for this run; none: each game takes the system's random seed.
        std::optional<std::uint32_t> seed;
        std::vector<std::string> problems;  // one line each, without its newline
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
    // `config` and the rest of what the command line asks for; argv[0] is the program. The
    // seed is `--seed N` or `--seed=N`; the last one given counts.
    static Arguments read_arguments(Config config, int argc, const char* const argv[]);
    // read_arguments' config alone.
    static Config with_arguments(Config config, int argc, const char* const argv[]);
    // The seed in `text` (Util::parse_seed), or none and one line in `problems` that names
    // `given` (how the player wrote it: "--seed x", "?seed=x").
    static std::optional<std::uint32_t> read_seed(std::string_view text, std::string_view given,
                                                  std::vector<std::string>& problems);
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
    // Play stops while nobody is there: no time reaches the screen, held buttons are let go,
    // rumble stops and the sound holds still.
    void pause();
    // The time away is nobody's: the next elapsed time counts from here.
    void resume();
    void toggle_mute();

    // The player's settings: read from `store` (each line that cannot be used said on stderr),
    // then applied to the input and to the window and sound still to be made.
    void load_settings();
    // Writes `settings` when the store has a file; a failure is one line and play goes on.
    // The first write over a file that was not read whole keeps the old one beside it first.
    void save_settings();
    // What the player has now: `settings` with the window's and the sound's actual state.
    Settings current_settings() const;
    // Makes `wanted` real (sound, volume, fullscreen, reduced motion, bindings) and keeps it
    // in `settings`, then saves when anything changed.
    void change_settings(const Settings& wanted);
    bool menu_open() const;
    void open_menu();
    void close_menu();

    Graphics::Config graphics_config;
    Audio::Config audio_config;
    Input input;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;
    std::uint32_t last_ticks = 0;
    std::string music;
    Text font;
    Clock clock = sdl_clock();
    bool paused = false;
    // The last picture, kept while paused so that it can be shown dimmed.
    Graphics::TexturePtr paused_picture;
    bool paused_shown = false;
    // Ticks after the last presentation, for the pacing of a driver that ignores vsync.
    std::uint32_t last_flip = 0;
    std::string notice;
    std::int32_t notice_timer = 0;  // ms left of the notice line, fading over the last ones
    // The file's settings (not a command line's switches), and where they are kept: a store
    // without a file (tests, tools) reads and writes nothing.
    Settings settings = Settings::defaults();
    SettingsStore store{std::string()};
    // The file could not be read whole: keep a copy before writing over it.
    bool settings_damaged = false;
    // The command line asked for reduced motion: it wins until the player changes it here.
    bool reduce_motion_switch = false;
    SettingsMenu menu;
    bool menu_showing = false;

private:
    void draw_paused();
    bool menu_step();
    // F and M: switched, and the change kept.
    void switch_fullscreen();
    void switch_sound();
    void draw_picture_dimmed();
    void capture_picture();
    void draw_notice(std::uint32_t elapsed);
    void pace();
    int refresh_rate() const;
    static int on_event(void* game, SDL_Event* event);
};

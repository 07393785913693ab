#include "framework/game.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/scoped_env.h"
#include "tests/support/virtual_pad.h"

namespace {

using Log = std::vector<std::string>;

// Records every call the frame makes, in order; answers from a script.
class Scripted : public Screen {
public:
    Scripted(Log& log, std::string name, std::string track)
        : log(log), name(std::move(name)), track(std::move(track)) {}
    ~Scripted() override {
        log.push_back(name + (SDL_WasInit(SDL_INIT_VIDEO) ? ".destroyed" : ".destroyed after SDL_Quit"));
    }

    bool update(const Input& input, Audio&, unsigned int elapsed_ms) override {
        log.push_back(name + ".update");
        elapsed.push_back(elapsed_ms);
        saw_fullscreen = input.pressed(Input::Fullscreen);
        saw_any = input.any_pressed();
        if (work) work();
        return keep_running;
    }
    void draw(Graphics& graphics) const override {
        log.push_back(name + ".draw");
        if (colour != 0) graphics.clear(colour);
    }
    Screen* next_screen() const override {
        log.push_back(name + ".next");
        return successor ? successor() : nullptr;
    }
    std::string get_music_track() const override {
        log.push_back(name + ".music");
        return track;
    }

    Log& log;
    std::string name;
    std::string track;
    bool keep_running = true;
    std::function<Screen*()> successor;
    std::vector<unsigned int> elapsed;
    bool saw_fullscreen = false;
    bool saw_any = false;
    std::function<void()> work;  // what an update costs, on a test's clock
    unsigned int colour = 0;     // the picture's one colour; 0 draws nothing
};

// Time that moves only when the loop sleeps or waits, or when a test moves it.
struct FakeTime {
    Game::Clock clock() {
        return {[this] { return now; },
                [this](std::uint32_t ms) {
                    sleeps.push_back(ms);
                    now += ms;
                },
                [this](std::uint32_t ms) {
                    waits.push_back(ms);
                    now += ms;
                }};
    }
    std::uint32_t now = 500000;
    std::vector<std::uint32_t> sleeps;
    std::vector<std::uint32_t> waits;
};

void push_window(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

long count(const Log& log, const std::string& entry) { return std::count(log.begin(), log.end(), entry); }

Game::Config test_config() {
    Game::Config config;
    config.graphics = headless_config(64, 48);
    return config;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        game = std::make_unique<Game>(test_config());
    }
    void TearDown() override { game.reset(); }

    // Starts the game on a new scripted screen and forgets the start-up calls.
    Scripted* start(const std::string& name, const std::string& track) {
        auto* screen = new Scripted(log, name, track);
        testing::internal::CaptureStderr();  // the tracks do not exist
        EXPECT_TRUE(game->start(screen));
        testing::internal::GetCapturedStderr();
        log.clear();
        return screen;
    }

    // A game of its own on a clock of the test's.
    Scripted* start_on(FakeTime& time, const std::string& name, const Game::Config& config = test_config()) {
        game.reset();  // before the new one, whose SDL the old one's SDL_Quit would end
        game = std::make_unique<Game>(config);
        game->clock = time.clock();
        return start(name, "");
    }

    ContentDir content;
    Log log;
    std::unique_ptr<Game> game;
};

TEST_F(GameTest, StepUpdatesThenDraws) {
    Scripted* one = start("one", "a.ogg");
    ASSERT_TRUE(game->step());
    EXPECT_EQ(log, (Log{"one.update", "one.draw"}));
    EXPECT_EQ(one->frame_times[0], one->elapsed[0]) << "the frame counter sees the same elapsed time";
    EXPECT_EQ(one->frame_index, 1u);
}

TEST_F(GameTest, QuitEndsTheStepBeforeAnyUpdate) {
    start("one", "");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(game->step());
    EXPECT_EQ(log, Log{});
}

TEST_F(GameTest, HandOverDrawsNothingAndTheNewScreenStartsNextStep) {
    Scripted* one = start("one", "");
    one->keep_running = false;
    one->successor = [this] { return new Scripted(log, "two", ""); };
    ASSERT_TRUE(game->step());
    EXPECT_EQ(log, (Log{"one.update", "one.next", "one.destroyed", "two.music"}));
    log.clear();
    ASSERT_TRUE(game->step());
    EXPECT_EQ(log, (Log{"two.update", "two.draw"}));
}

TEST_F(GameTest, NoSuccessorEndsTheLoop) {
    Scripted* one = start("one", "");
    one->keep_running = false;
    EXPECT_FALSE(game->step());
    EXPECT_EQ(game->screen, nullptr);
}

TEST_F(GameTest, ElapsedTimeCountsFromThePreviousStep) {
    Scripted* one = start("one", "");
    const std::uint32_t before = SDL_GetTicks() - 1000;
    game->last_ticks = before;
    ASSERT_TRUE(game->step());
    ASSERT_EQ(one->elapsed.size(), 1u);
    EXPECT_GE(one->elapsed[0], 1000u);
    EXPECT_EQ(game->last_ticks, before + one->elapsed[0]) << "last_ticks is the 'now' the elapsed time was measured at";
}

TEST_F(GameTest, FullscreenKeyTogglesAndStillReachesTheScreen) {
    Scripted* one = start("one", "");
    SDL_Event f{};
    f.type = SDL_KEYDOWN;
    f.key.keysym.scancode = SDL_SCANCODE_F;
    SDL_PushEvent(&f);
    ASSERT_TRUE(game->step());
    EXPECT_TRUE(game->graphics->config.fullscreen);
    EXPECT_TRUE(one->saw_fullscreen);
}

TEST_F(GameTest, MusicFollowsTheScreensWithoutRestartingTheSameTrack) {
    start("first", "t.ogg");
    EXPECT_EQ(game->music, "t.ogg");
    EXPECT_EQ(game->audio->current_track, "t.ogg");

    game->set_screen(new Scripted(log, "silent", ""));
    EXPECT_EQ(game->audio->current_track, "") << "an empty track fades the music out";
    EXPECT_EQ(game->music, "t.ogg") << "the frame remembers the last track it started";

    // The same name as the frame's last track: left alone, even though it was stopped.
    game->set_screen(new Scripted(log, "same", "t.ogg"));
    EXPECT_EQ(game->audio->current_track, "");

    testing::internal::CaptureStderr();
    game->set_screen(new Scripted(log, "other", "u.ogg"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(game->audio->current_track, "u.ogg");
    EXPECT_EQ(game->music, "u.ogg");
}

TEST_F(GameTest, EverythingIsReleasedBeforeSdlShutsDown) {
    start("one", "");
    game.reset();
    EXPECT_EQ(log, Log{"one.destroyed"});
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

// The dummy driver cannot make an accelerated window: the game must stop, not spin unseen.
TEST(GameWithoutWindow, LoopEndsAtOnceWithOneLine) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Game::Config config = test_config();
    config.graphics.accelerated = true;
    Game game(config);
    Log log;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.loop(new Scripted(log, "first", "title.ogg")));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Unable to create window: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(log, Log{"first.destroyed"}) << "the screen is neither updated nor leaked";
    EXPECT_EQ(game.audio, nullptr);
}

// A player on a console or over SSH: SDL falls back to a driver that shows nothing. Nobody
// asked for it, so the game says why it cannot start, before any window; a driver named in
// SDL_VIDEODRIVER (the tests' dummy, a tool's offscreen) is taken as asked for.
TEST(GameWithoutDisplay, SaysSoAndStopsUnlessTheDriverWasAskedFor) {
    const struct {
        const char* requested;  // SDL_VIDEODRIVER
        const char* chosen;     // what SDL ends up with
        const char* title;      // the window's, which names the game
        const char* said;       // on standard error, when it does not start
    } cases[] = {
        {nullptr, "offscreen", "Grotmere",
         "No display found: start Grotmere in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY to a "
         "running display\n"},
        {nullptr, "dummy", "Another Game",
         "No display found: start Another Game in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY to a "
         "running display\n"},
        {"dummy", "dummy", "Grotmere", nullptr},
        {"offscreen", "offscreen", "Grotmere", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.requested ? c.requested : "(unset)") << " -> " << c.chosen);
        ScopedEnv requested("SDL_VIDEODRIVER", c.requested);
        Log log;
        testing::internal::CaptureStderr();
        bool started = false;
        {
            // The hint picks the driver as SDL's own fallback would, without naming it in the
            // environment.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, c.chosen);
            Game::Config config = test_config();
            config.graphics.title = c.title;
            Game game(config);
            started = game.start(new Scripted(log, "first", ""));
            EXPECT_EQ(game.graphics != nullptr, c.said == nullptr);
            if (started) {
                EXPECT_STREQ(SDL_GetCurrentVideoDriver(), c.chosen);
            }
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(started, c.said == nullptr);
        if (c.said == nullptr) {
            EXPECT_EQ(err.find("No display found"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, c.said);
            ASSERT_EQ(log.size(), 1u) << "the screen is neither run nor leaked";
            EXPECT_EQ(log[0].rfind("first.destroyed", 0), 0u) << log[0];
        }
    }
}

TEST(GameWithoutDisplay, OnlyDriversThatShowNothingCount) {
    const struct {
        const char* requested;
        const char* driver;
        bool no_display;
    } cases[] = {
        {nullptr, "offscreen", true}, {"", "dummy", true},       {nullptr, "x11", false},
        {nullptr, "wayland", false},  {"dummy", "dummy", false}, {nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Game::no_display(c.requested, c.driver), c.no_display)
            << (c.requested ? c.requested : "(unset)") << " " << (c.driver ? c.driver : "(none)");
    }
}

// One switch on the command line, and nothing else there is read: a switch that merely
// resembles it, the program's own name or a list ended early by a null leave motion as it is.
TEST(GameArguments, ReadsTheSwitchesAndNamesTheRest) {
    const std::string kBadSeed = ": a seed is a whole number from 0 to 4294967295; each game takes a random seed";
    const std::string kUnknown = " ignored (--help lists the switches)";
    const struct {
        std::vector<const char*> argv;
        bool reduce_motion;
        bool help;
        bool version;
        std::optional<std::uint32_t> seed;
        std::vector<std::string> problems;
    } cases[] = {
        {{"grotmere"}, false, false, false, {}, {}},
        {{"grotmere", "--reduce-motion"}, true, false, false, {}, {}},
        {{"grotmere", "--fullscreen", "--reduce-motion", "cave"},
         true,
         false,
         false,
         {},
         {"Unknown switch --fullscreen" + kUnknown, "Unknown switch cave" + kUnknown}},
        {{"grotmere", "--reduce-motion=no"}, false, false, false, {}, {"Unknown switch --reduce-motion=no" + kUnknown}},
        {{"grotmere", "--REDUCE-MOTION"}, false, false, false, {}, {"Unknown switch --REDUCE-MOTION" + kUnknown}},
        {{"grotmere", "-reduce-motion"}, false, false, false, {}, {"Unknown switch -reduce-motion" + kUnknown}},
        {{"--reduce-motion"}, false, false, false, {}, {}},
        {{"grotmere", nullptr, "--reduce-motion"}, false, false, false, {}, {}},
        {{}, false, false, false, {}, {}},
        {{"grotmere", "--help"}, false, true, false, {}, {}},
        {{"grotmere", "-h", "--reduce-motion"}, true, true, false, {}, {}},
        {{"grotmere", "--version"}, false, false, true, {}, {}},
        {{"grotmere", "--seed", "42"}, false, false, false, 42u, {}},
        {{"grotmere", "--seed=4294967295"}, false, false, false, 4294967295u, {}},
        {{"grotmere", "--seed", "0", "--reduce-motion"}, true, false, false, 0u, {}},
        {{"grotmere", "--seed", "7", "--seed", "8"}, false, false, false, 8u, {}},
        // A seed that cannot be taken: the system's seed, and the line says what was given.
        {{"grotmere", "--seed", "4294967296"}, false, false, false, {}, {"--seed 4294967296" + kBadSeed}},
        {{"grotmere", "--seed=-1"}, false, false, false, {}, {"--seed=-1" + kBadSeed}},
        {{"grotmere", "--seed", "5", "--seed", "x"}, false, false, false, {}, {"--seed x" + kBadSeed}},
        {{"grotmere", "--seed"}, false, false, false, {}, {"--seed" + kBadSeed}},
        // The value is taken as the seed even when it looks like a switch: the player wrote it there.
        {{"grotmere", "--seed", "--reduce-motion"}, false, false, false, {}, {"--seed --reduce-motion" + kBadSeed}},
        // Outside input never reaches the terminal raw.
        {{"grotmere", "--\x1b[2J"}, false, false, false, {}, {"Unknown switch --\\x1b[2J" + kUnknown}},
        {{"grotmere", "--seed", "1\n"}, false, false, false, {}, {"--seed 1\\x0a" + kBadSeed}},
    };
    Game::Config given = test_config();
    given.graphics.title = "Title";
    given.font = "font.png";
    for (const auto& c : cases) {
        std::string shown;
        for (const char* a : c.argv) shown += std::string(a ? a : "(null)") + " ";
        SCOPED_TRACE(shown);
        const Game::Arguments read = Game::read_arguments(given, static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(read.config.graphics.reduce_motion, c.reduce_motion);
        EXPECT_EQ(read.help, c.help);
        EXPECT_EQ(read.version, c.version);
        EXPECT_EQ(read.seed, c.seed);
        EXPECT_EQ(read.problems, c.problems);
        EXPECT_EQ(read.config.graphics.title, "Title") << "the rest of the settings pass through";
        EXPECT_EQ(read.config.graphics.width, given.graphics.width);
        EXPECT_EQ(read.config.font, "font.png");
        EXPECT_EQ(read.config.graphics.fullscreen, given.graphics.fullscreen) << "no other switch is read";
        const Game::Config config = Game::with_arguments(given, static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(config.graphics.reduce_motion, c.reduce_motion);
    }
}

// Screens read the wish where they draw: in the Graphics the game makes from its settings.
TEST_F(GameTest, TheReduceMotionSwitchReachesTheScreensGraphics) {
    FakeTime time;
    const char* argv[] = {"grotmere", Game::kReduceMotionSwitch};
    start_on(time, "one", Game::with_arguments(test_config(), 2, argv));
    ASSERT_TRUE(game->graphics);
    EXPECT_TRUE(game->graphics->config.reduce_motion);
    start_on(time, "two");
    EXPECT_FALSE(game->graphics->config.reduce_motion) << "the default keeps every frame as it was";
}

// Rumbles at whatever strength it is given, every frame.
class Rumbling : public Scripted {
public:
    using Scripted::Scripted;
    bool update(const Input& input, Audio& audio, unsigned int elapsed_ms) override {
        input.rumble(0x8000, 0x4000, 1000);
        return Scripted::update(input, audio, elapsed_ms);
    }
};

// A screen's rumble ends with the screen, however it ends.
TEST_F(GameTest, RumbleStopsWhenTheScreenChanges) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    auto* rumbling = new Rumbling(log, "rumbling", "");
    start("first", "");
    game->set_screen(rumbling);
    ASSERT_TRUE(game->step());  // the pad's arrival opens it, then the screen rumbles
    ASSERT_EQ(pad.rumbles, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0x8000, 0x4000}}));
    rumbling->keep_running = false;
    rumbling->successor = [this] { return new Scripted(log, "next", ""); };
    ASSERT_TRUE(game->step());
    EXPECT_EQ(pad.rumbles.back(), (std::pair<std::uint16_t, std::uint16_t>{0, 0}));
    EXPECT_EQ(pad.rumbles.size(), 2u) << "renewing the same strengths sends nothing new";
}

// 70 s away, however the window went: no update, nothing held, the music held, and the first
// frame back gets only the time since play resumed.
TEST_F(GameTest, AwayNoTimeReachesTheScreen) {
    const struct {
        const char* what;
        Uint8 away, back;
        bool visible;  // the paused picture is drawn
    } cases[] = {
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTime time;
        Scripted* one = start_on(time, "one");
        one->work = [&time] { time.now += 5; };
        plant_music(*game->audio, "song.ogg");
        game->audio->play_music("song.ogg", true);
        push_key(SDL_SCANCODE_LEFT, true);
        ASSERT_TRUE(game->step());
        ASSERT_TRUE(game->input.held(Input::Left));

        push_window(c.away);
        ASSERT_TRUE(game->step());
        EXPECT_TRUE(game->paused);
        EXPECT_FALSE(game->input.held(Input::Left)) << "held keys are let go";
        EXPECT_EQ(Mix_PausedMusic(), 1);
        time.now += 70000;
        ASSERT_TRUE(game->step());
        ASSERT_TRUE(game->step());
        EXPECT_EQ(one->elapsed.size(), 1u) << "no update while away";
        EXPECT_EQ(count(log, "one.draw"), c.visible ? 2 : 1) << "drawn once more for the paused picture";
        EXPECT_EQ(time.waits, std::vector<std::uint32_t>(3, Game::kPausedWaitMs))
            << "paused, the loop waits for events";

        push_window(c.back);
        ASSERT_TRUE(game->step());
        ASSERT_TRUE(game->step());
        EXPECT_FALSE(game->paused);
        EXPECT_EQ(Mix_PausedMusic(), 0);
        EXPECT_TRUE(game->audio->music_playing());
        // 0 from the moment of resuming, then the 5 ms the first frame back took.
        EXPECT_EQ(one->elapsed, (std::vector<unsigned int>{one->elapsed[0], 0, 5}));
        game.reset();
        log.clear();
    }
}

// A browser hides the tab and stops calling steps: both events arrive in the first step back,
// which must not carry the time away either.
TEST_F(GameTest, AwayAndBackBetweenTwoStepsStillCostsNoTime) {
    FakeTime time;
    Scripted* one = start_on(time, "one");
    plant_music(*game->audio, "song.ogg");
    game->audio->play_music("song.ogg", true);
    ASSERT_TRUE(game->step());
    push_window(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "held as the page is hidden, not when steps come again";
    push_window(SDL_WINDOWEVENT_SHOWN);
    time.now += 70000;
    ASSERT_TRUE(game->step());
    ASSERT_EQ(one->elapsed.size(), 2u);
    EXPECT_EQ(one->elapsed[1], 0u);
    EXPECT_FALSE(game->paused);
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(GameTest, RumbleStopsOnPause) {
    FakeTime time;
    start_on(time, "first");
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    game->set_screen(new Rumbling(log, "rumbling", ""));
    ASSERT_TRUE(game->step());
    ASSERT_EQ(pad.rumbles.back(), (std::pair<std::uint16_t, std::uint16_t>{0x8000, 0x4000}));
    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game->step());
    EXPECT_EQ(pad.rumbles.back(), (std::pair<std::uint16_t, std::uint16_t>{0, 0}));
}

// Presentation back at once (no vsync, as here): the loop sleeps the rest of a 60 Hz frame, the
// dummy display naming no rate. A frame that already took most of one is not held back.
TEST_F(GameTest, EarlyPresentationSleepsTheRestOfTheRefresh) {
    const struct {
        std::uint32_t work;
        std::vector<std::uint32_t> sleeps;
    } cases[] = {{0, {17}}, {5, {12}}, {12, {5}}, {13, {}}, {40, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        FakeTime time;
        Scripted* one = start_on(time, "one");
        ASSERT_TRUE(game->step());  // the first presentation
        time.sleeps.clear();
        one->work = [&time, &c] { time.now += c.work; };
        ASSERT_TRUE(game->step());
        EXPECT_EQ(time.sleeps, c.sleeps);
        game.reset();
    }
}

// The frame's own lines in the game's font: the paused picture dimmed with its line in the
// middle, and M's sound line bottom right, gone after a second and a half.
class GameLinesTest : public GameTest {
protected:
    Game::Config lines_config() {
        write_font(content, "font.png", 8, 16);
        Game::Config config;
        config.graphics = headless_config(512, 480);
        config.font = "font.png";
        return config;
    }
    FakeTime time;
};

TEST_F(GameLinesTest, PausedPictureIsTheLastOneDimmedWithItsLine) {
    Scripted* one = start_on(time, "one", lines_config());
    one->colour = 0xffffffffu;
    ASSERT_TRUE(game->step());
    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game->step());
    const std::vector<std::uint32_t> frame = read_frame(*game->graphics);
    // White under black at alpha 0xa0: 0xff * (0xff - 0xa0) / 0xff.
    EXPECT_EQ(pixel_at(frame, 10, 10), 0x5f5f5fffu);
    const std::string line = Game::kPausedLine;
    const int x = 256 - 4 * static_cast<int>(line.size());
    EXPECT_EQ(pixel_at(frame, x, 232), glyph_colour('P' - 32));
    EXPECT_EQ(pixel_at(frame, x + 8 * 7, 232), glyph_colour(line[7] - 32));
    EXPECT_EQ(pixel_at(frame, 4, 232), 0x000000ffu) << "on a black band";
}

TEST_F(GameLinesTest, MTurnsTheSoundOffAndOnWithAFadingLine) {
    Scripted* one = start_on(time, "one", lines_config());
    plant_music(*game->audio, "song.ogg");
    game->audio->play_music("song.ogg", true);
    const int x = 512 - 8 - 8 * 9;  // "Sound off", right-aligned 8 pixels in
    push_key(SDL_SCANCODE_M, true);
    push_key(SDL_SCANCODE_M, false);
    ASSERT_TRUE(game->step());
    EXPECT_TRUE(game->audio->muted);
    EXPECT_FALSE(one->saw_any) << "M is not a key the screens hear";
    EXPECT_TRUE(game->audio->music_playing());
    EXPECT_EQ(pixel_at(read_frame(*game->graphics), x, 456), glyph_colour('S' - 32));

    time.now += 1500;
    ASSERT_TRUE(game->step());
    EXPECT_EQ(pixel_at(read_frame(*game->graphics), x, 456), 0x000000ffu) << "faded away";

    push_key(SDL_SCANCODE_M, true);
    push_key(SDL_SCANCODE_M, false);
    ASSERT_TRUE(game->step());
    EXPECT_FALSE(game->audio->muted);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    EXPECT_EQ(pixel_at(read_frame(*game->graphics), 512 - 8 - 8 * 8, 456), glyph_colour('S' - 32)) << "Sound on";
}

}  // namespace

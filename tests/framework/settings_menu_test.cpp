// The frame's menu and the player's file, as a player meets them: keys and a controller through
// SDL's own events, the file in a folder of the test's.
#include "framework/settings_menu.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/game.h"
#include "tests/support/headless.h"
#include "tests/support/virtual_pad.h"

namespace {

using B = Input::Button;

// Counts its updates and remembers what it was shown; draws nothing.
class Quiet : public Screen {
public:
    bool update(const Input& input, Audio&, unsigned int elapsed_ms) override {
        elapsed.push_back(elapsed_ms);
        pressed = input.all_pressed();
        return true;
    }
    void draw(Graphics&) const override {}
    std::string menu_note() const override { return "Cave 1234"; }

    std::vector<unsigned int> elapsed;
    std::vector<Input::Button> pressed;
};

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_all(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class SettingsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        folder = std::filesystem::path(content.root) / "prefs";
        std::filesystem::create_directories(folder);
        file = folder / "settings.toml";
    }

    // A game whose settings live in `file`, read as the game starts; the lines it printed.
    std::string start() {
        Game::Config config;
        config.graphics = headless_config(512, 480);
        testing::internal::CaptureStderr();
        game = std::make_unique<Game>(config);
        game->store = SettingsStore(file.string());
        game->load_settings();
        screen = new Quiet;
        EXPECT_TRUE(game->start(screen));
        return testing::internal::GetCapturedStderr();
    }

    // One step with these keys pressed and let go.
    void keys(std::initializer_list<SDL_Scancode> list) {
        for (SDL_Scancode key : list) {
            push_key(key, true);
            push_key(key, false);
            ASSERT_TRUE(game->step());
        }
    }
    void button(VirtualPad& pad, SDL_GameControllerButton which) {
        pad.set_button(which, true);
        ASSERT_TRUE(game->step());
        pad.set_button(which, false);
        ASSERT_TRUE(game->step());
    }
    // From play: Escape, then down to Controls and into it.
    void open_controls() {
        keys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
              SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE});
        ASSERT_EQ(game->menu.page, SettingsMenu::Page::Controls);
    }

    ContentDir content;
    std::filesystem::path folder;
    std::filesystem::path file;
    std::unique_ptr<Game> game;
    Quiet* screen = nullptr;
};

TEST_F(SettingsMenuTest, NoFileMeansTheDefaultsSilentlyAndNothingWritten) {
    EXPECT_EQ(start(), "");
    EXPECT_EQ(game->settings, Settings::defaults());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game->step());
    EXPECT_FALSE(std::filesystem::exists(file)) << "written only when a setting changes";
}

// The menu's own entries change the game at once and are written; a new game reads them back.
TEST_F(SettingsMenuTest, SoundVolumeAndReducedMotionAreKeptForTheNextGame) {
    start();
    keys({SDL_SCANCODE_ESCAPE});
    ASSERT_TRUE(game->menu_open());
    EXPECT_EQ(game->menu.note, "Cave 1234") << "the screen's line";
    // Sound off; volume down three tenths; reduced motion on; back to play.
    keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT,
          SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE});
    EXPECT_TRUE(game->audio->muted);
    EXPECT_EQ(game->audio->music_mix_volume, 7 * MIX_MAX_VOLUME / 10);
    EXPECT_TRUE(game->graphics->config.reduce_motion);
    keys({SDL_SCANCODE_ESCAPE});
    EXPECT_FALSE(game->menu_open());

    // M brings the sound back at the chosen volume, and that is kept too.
    keys({SDL_SCANCODE_M});
    EXPECT_FALSE(game->audio->muted);
    EXPECT_EQ(Mix_VolumeMusic(-1), 7 * MIX_MAX_VOLUME / 10);
    game.reset();

    EXPECT_EQ(start(), "");
    EXPECT_TRUE(game->settings.sound);
    EXPECT_EQ(game->settings.volume, 7);
    EXPECT_TRUE(game->settings.reduce_motion);
    EXPECT_TRUE(game->graphics->config.reduce_motion);
    EXPECT_FALSE(game->audio->muted);
}

// The menu holds play as looking away does: no time reaches the screen, which sees none of
// the menu's keys; the first frame back counts from the moment it closed.
TEST_F(SettingsMenuTest, WhileOpenNoTimeOrKeyReachesTheScreen) {
    start();
    std::uint32_t now = 1000;
    game->clock = {[&now] { return now; }, [&now](std::uint32_t ms) { now += ms; },
                   [&now](std::uint32_t ms) { now += ms; }};
    plant_music(*game->audio, "song.ogg");
    game->audio->play_music("song.ogg", true);
    ASSERT_TRUE(game->step());
    push_key(SDL_SCANCODE_LEFT, true);
    ASSERT_TRUE(game->step());
    ASSERT_TRUE(game->input.held(B::Left));
    const std::size_t updates = screen->elapsed.size();

    keys({SDL_SCANCODE_ESCAPE});
    EXPECT_TRUE(game->menu_open());
    EXPECT_EQ(screen->elapsed.size(), updates) << "Escape reaches no screen";
    EXPECT_FALSE(game->input.held(B::Left)) << "held keys are let go";
    EXPECT_EQ(Mix_PausedMusic(), 1);
    now += 70000;
    keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_SPACE});  // down and back, Resume
    EXPECT_FALSE(game->menu_open());
    EXPECT_EQ(screen->elapsed.size(), updates) << "no update while open";
    EXPECT_EQ(Mix_PausedMusic(), 0);

    now += 5;
    ASSERT_TRUE(game->step());
    EXPECT_EQ(screen->elapsed.back(), 5u) << "the time in the menu is nobody's";
    EXPECT_TRUE(screen->pressed.empty());
}

TEST_F(SettingsMenuTest, QuitEndsTheLoop) {
    start();
    keys({SDL_SCANCODE_ESCAPE});
    for (int i = 0; i < 6; ++i) keys({SDL_SCANCODE_DOWN});
    push_key(SDL_SCANCODE_SPACE, true);
    EXPECT_FALSE(game->step());
}

// Rebinding with the keyboard: a free key takes the place, a key of another action swaps with
// the one it replaces, and play answers to the new keys.
TEST_F(SettingsMenuTest, KeysMoveAndSwapAndPlayAnswersToThem) {
    start();
    open_controls();
    keys({SDL_SCANCODE_SPACE, SDL_SCANCODE_I});  // Walk up, first key (W): I
    EXPECT_EQ(game->menu.status, "Walk up: I");
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_I), B::Up);
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_W), B::None);

    keys({SDL_SCANCODE_SPACE, SDL_SCANCODE_S});  // Walk up's I again: S, Walk down's
    EXPECT_EQ(game->menu.status, "Walk up: S, Walk down: I");
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_S), B::Up);
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_I), B::Down);
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_DOWN), B::Down);

    keys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE});
    ASSERT_FALSE(game->menu_open());
    keys({SDL_SCANCODE_I});
    EXPECT_EQ(screen->pressed, std::vector<Input::Button>{B::Down});

    std::vector<Settings::Problem> problems;
    EXPECT_EQ(Settings::parse(read_all(file), problems), game->settings) << "kept as changed";
    EXPECT_TRUE(problems.empty());

    open_controls();
    keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_SPACE});  // Reset to defaults
    EXPECT_EQ(game->settings, Settings::defaults());
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_W), B::Up);
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_ESCAPE), B::Menu);
}

// With a controller only: its guide button opens the menu (no screen ever sees it), the
// d-pad moves, its B chooses, and a button of another action swaps.
TEST_F(SettingsMenuTest, AControllerOpensTheMenuAndItsButtonsSwap) {
    start();
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    ASSERT_TRUE(game->step());  // the pad's arrival opens it
    button(pad, SDL_CONTROLLER_BUTTON_GUIDE);
    ASSERT_TRUE(game->menu_open());
    EXPECT_TRUE(screen->pressed.empty());
    for (int i = 0; i < 5; ++i) button(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    button(pad, SDL_CONTROLLER_BUTTON_B);
    ASSERT_EQ(game->menu.page, SettingsMenu::Page::Controls);
    // Confirm's row, the button column: Start.
    for (int i = 0; i < 4; ++i) button(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    button(pad, SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(game->menu.waiting());
    button(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(game->menu.status, "Confirm: Start, Start: B");
    EXPECT_EQ(game->input.padbind(SDL_CONTROLLER_BUTTON_START), B::A);
    EXPECT_EQ(game->input.padbind(SDL_CONTROLLER_BUTTON_B), B::Start);
    // Back twice with the controller's A (the game's B), then the new Start confirms in play.
    button(pad, SDL_CONTROLLER_BUTTON_A);
    button(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(game->menu_open());
    pad.set_button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(game->step());
    EXPECT_EQ(screen->pressed, std::vector<Input::Button>{B::A});
}

// The menu can never be put out of reach: once its key has gone to another action, giving its
// last button away too is refused with a line, and nothing changes.
TEST_F(SettingsMenuTest, LockingThePlayerOutIsRefused) {
    start();
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    ASSERT_TRUE(game->step());
    open_controls();
    // Start's second key place is free: Escape moves there from the menu.
    keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(game->menu.status, "Start: Escape (was Menu)");
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_ESCAPE), B::Start);
    // Fullscreen has no button: the guide button would leave the menu nothing.
    keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE});
    button(pad, SDL_CONTROLLER_BUTTON_GUIDE);
    EXPECT_EQ(game->menu.status, "Refused: Menu needs a key or a button");
    EXPECT_EQ(game->input.padbind(SDL_CONTROLLER_BUTTON_GUIDE), B::Menu);
    EXPECT_EQ(game->settings.lock_out(), "");
}

// A damaged file: one line per bad line naming the file and the line, the good lines used,
// nothing written until a setting changes, and then the old file kept beside the new one.
TEST_F(SettingsMenuTest, ADamagedFileIsNamedUsedWhereGoodAndKeptBeforeTheFirstWrite) {
    const std::string damaged = "sound = false\nvolume = 12\n[keys]\nup = [\"I\"]\n\xff\xfe\n";
    write_all(file, damaged);
    const std::string said = start();
    EXPECT_EQ(said, file.string() + ":2: volume must be a whole number from 0 to 10\n" + file.string() +
                        ":5: not UTF-8 text\n");
    EXPECT_TRUE(game->audio->muted);
    EXPECT_EQ(game->audio->music_mix_volume, MIX_MAX_VOLUME);
    EXPECT_EQ(game->input.keybind(SDL_SCANCODE_I), B::Up);
    ASSERT_TRUE(game->step());
    EXPECT_EQ(read_all(file), damaged) << "not written by reading";

    testing::internal::CaptureStderr();
    keys({SDL_SCANCODE_M});
    keys({SDL_SCANCODE_M});
    const std::string later = testing::internal::GetCapturedStderr();
    EXPECT_EQ(later, file.string() + ": the old file is kept as " + file.string() + ".bak\n") << "said once";
    EXPECT_EQ(read_all(file.string() + ".bak"), damaged);
    std::vector<Settings::Problem> problems;
    const Settings now = Settings::parse(read_all(file), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(now.sound) << "off, on and off again";
    EXPECT_EQ(now.volume, 10) << "the bad line's default";
    EXPECT_EQ(now.keys_of(B::Up), (std::vector<SDL_Scancode>{SDL_SCANCODE_I}));
}

// Nowhere to write: one line, and the change stays in effect.
TEST_F(SettingsMenuTest, AWriteThatFailsSaysSoAndPlayGoesOn) {
    write_all(folder / "not-a-folder", "");
    file = folder / "not-a-folder" / "settings.toml";
    start();
    testing::internal::CaptureStderr();
    keys({SDL_SCANCODE_M});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind(file.string() + ": settings not saved (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_TRUE(game->audio->muted);
    ASSERT_TRUE(game->step());
}

TEST(SettingsStoreTest, WritesWholeFilesAndKeepsABackup) {
    ContentDir content;
    const std::string file = content.root + "/deeper/settings.toml";
    const SettingsStore store(file);
    EXPECT_EQ(store.read().status, SettingsStore::Text::NotFound);
    std::string reason;
    ASSERT_TRUE(store.write("volume = 1\n", reason)) << reason;
    ASSERT_TRUE(store.write("volume = 2\n", reason)) << reason;
    const SettingsStore::Text text = store.read();
    EXPECT_EQ(text.status, SettingsStore::Text::Found);
    EXPECT_EQ(text.text, "volume = 2\n");
    EXPECT_FALSE(std::filesystem::exists(file + ".new")) << "the new file was renamed over the old";
    ASSERT_TRUE(store.keep_backup(reason)) << reason;
    EXPECT_EQ(read_all(file + ".bak"), "volume = 2\n");

    std::filesystem::create_directory(content.root + "/folder.toml");
    const SettingsStore::Text odd = SettingsStore(content.root + "/folder.toml").read();
    EXPECT_EQ(odd.status, SettingsStore::Text::Unreadable);
    EXPECT_FALSE(odd.reason.empty());
}

}  // namespace

/*
 * Tests Settings against Input's binding tables and its own text form. Settings::defaults() must
 * equal a fresh Input after bind_frame_buttons(). to_text() and parse() must give back every
 * change the menu can make. parse() reports each bad line through an out-vector of Problem (line
 * number and message), keeps the default for what that line touched, and still applies every good
 * line. apply() must overwrite an Input's key and pad tables rather than merge into them.
 */
#include "framework/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using B = Input::Button;

// Turns a brace list into a vector so EXPECT_EQ can compare it with the vectors keys_of and
// pads_of return.
std::vector<SDL_Scancode> keys(std::initializer_list<SDL_Scancode> list) { return list; }
std::vector<SDL_GameControllerButton> pads(std::initializer_list<SDL_GameControllerButton> list) { return list; }

TEST(SettingsDefaults, AreTheDesignTablesWithTheFramesOwnOnTop) {
    const Settings settings = Settings::defaults();
    Input input;
    // Checked before bind_frame_buttons, because only that call adds entries beyond the design
    // table.
    EXPECT_EQ(input.key_binds.size(), Input::kDefaultKeyBinds.size()) << "a fresh Input keeps the design's table";
    input.bind_frame_buttons();
    EXPECT_EQ(settings.keys, input.key_binds);
    EXPECT_EQ(settings.pads, input.pad_binds);
    // Exactly two keys beyond the design table, so defaults() adds no key bindings of its own
    // beyond what bind_frame_buttons gives an Input.
    EXPECT_EQ(settings.keys.size(), Input::kDefaultKeyBinds.size() + 2);
    EXPECT_EQ(settings.keys_of(B::Menu), keys({SDL_SCANCODE_ESCAPE}));
    EXPECT_EQ(settings.keys_of(B::Mute), keys({SDL_SCANCODE_M}));
    EXPECT_EQ(settings.pads_of(B::Menu), pads({SDL_CONTROLLER_BUTTON_GUIDE}));
    EXPECT_TRUE(settings.sound);
    EXPECT_EQ(settings.volume, Settings::kMaxVolume);
    // The defaults give lock_out() an empty string; the bad-file test below demands the same after
    // every fixture.
    EXPECT_EQ(settings.lock_out(), "");
}

// Whatever the menu can make, the file gives back exactly.
TEST(SettingsText, RoundTrip) {
    // Each case starts from a fresh copy of the defaults, so one change never leaks into the next.
    const struct {
        const char* what;
        std::function<void(Settings&)> change;
    } cases[] = {
        {"the defaults", [](Settings&) {}},
        {"sound off, volume 3, fullscreen, still",
         [](Settings& s) {
             s.sound = false;
             s.volume = 3;
             s.fullscreen = true;
             s.reduce_motion = true;
         }},
        {"silent at volume 0", [](Settings& s) { s.volume = 0; }},
        {"W and S swapped, a key with a space in its name, one left unbound",
         [](Settings& s) {
             // W and S each move to the other's action, so the text must carry both moved entries
             // and not just additions.
             s.keys[SDL_SCANCODE_W] = B::Down;
             s.keys[SDL_SCANCODE_S] = B::Up;
             s.keys[SDL_SCANCODE_KP_ENTER] = B::A;
             // Erasing Z leaves its action with one key fewer, so the text must be able to express
             // a shortened list.
             s.keys.erase(SDL_SCANCODE_Z);
         }},
        {"a key taken from a button no screen reads", [](Settings& s) { s.keys[SDL_SCANCODE_J] = B::Select; }},
        {"the menu on a controller button only",
         [](Settings& s) {
             // With Escape gone, Menu is reachable only through the Start controller button, and
             // this must still parse with no problem.
             s.keys.erase(SDL_SCANCODE_ESCAPE);
             s.pads[SDL_CONTROLLER_BUTTON_START] = B::Menu;
             s.pads[SDL_CONTROLLER_BUTTON_GUIDE] = B::Start;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings = Settings::defaults();
        c.change(settings);
        std::vector<Settings::Problem> problems;
        // parse fills the caller's vector with problems and returns its Settings either way.
        const Settings back = Settings::parse(settings.to_text(), problems);
        // gtest evaluates the streamed message only when the check fails, so front() is read only
        // when the vector is non-empty.
        EXPECT_TRUE(problems.empty()) << problems.front().line << ": " << problems.front().what;
        // The text is printed on failure to show which line failed to round-trip.
        EXPECT_EQ(back, settings) << settings.to_text();
    }
}

TEST(SettingsText, OpensWithCommentsAndNamesKeysAndButtonsAsSdlDoes) {
    const std::string text = Settings::defaults().to_text();
    // rfind with position 0 only matches at the start, so this asserts the text begins with a
    // comment line.
    EXPECT_EQ(text.rfind("# ", 0), 0u);
    // Keys appear under SDL's key names ("Escape", "Left Shift") and controller buttons under
    // SDL's lowercase button names ("b", "guide"). The value 10 is kMaxVolume, since the defaults
    // test shows they are equal.
    for (const char* line :
         {"sound = true\n", "volume = 10\n", "fullscreen = false\n", "reduce_motion = false\n",
          "menu = [ \"Escape\" ]\n", "l = [ \"Left Shift\" ]\n", "confirm = [ \"b\" ]\n", "menu = [ \"guide\" ]\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// Each fixture: the problems named (line and a telling part of the line printed), the
// defaults used where a line was bad, and the good lines kept.
TEST(SettingsText, BadLinesAreNamedAndEveryGoodLineIsKept) {
    // Expected problems are listed in order as a line number and a substring of the message, then
    // a check runs on the result.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::pair<int, std::string>> problems;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {"not UTF-8",
         "sound = false\nvolume = \"\xff\xfe\"\nfullscreen = true\n",
         {{2, "not UTF-8"}},
         [](const Settings& s) {
             EXPECT_FALSE(s.sound);
             EXPECT_EQ(s.volume, 10);
             EXPECT_TRUE(s.fullscreen);
         }},
        {"cut off in the middle of a line",
         "sound = false\n[keys]\nup = [\"I\", \"U",
         {{3, "cannot be read"}},
         [](const Settings& s) {
             EXPECT_FALSE(s.sound);
             EXPECT_EQ(s.keys_of(B::Up), keys({SDL_SCANCODE_W, SDL_SCANCODE_UP}));
         }},
        {"binary junk",
         std::string("\x7f\x45\x4c\x46\x02\x01\x00\x00\x03", 9) + "\nvolume = 4\n\x01\x02\x03\n",
         {{1, "cannot be read"}, {3, "cannot be read"}},
         [](const Settings& s) { EXPECT_EQ(s.volume, 4); }},
        {"no equals sign",
         "volume 4\nsound = false\n",
         {{1, "cannot be read"}},
         [](const Settings& s) {
             EXPECT_EQ(s.volume, 10);
             EXPECT_FALSE(s.sound);
         }},
        {"an unknown setting",
         "loudness = 3\nvolume = 2\n",
         {{1, "no setting is named loudness"}},
         [](const Settings& s) { EXPECT_EQ(s.volume, 2); }},
        {"an unknown action",
         "[keys]\njump = [\"Space\"]\n",
         {{2, "no action is named jump"}},
         [](const Settings& s) { EXPECT_EQ(s, Settings::defaults()); }},
        {"an unknown table",
         "[colours]\nred = 1\n[keys]\nmap = [\"M\"]\n",
         {{1, "no table is named [colours]"}},
         [](const Settings& s) {
             // The entries under the unknown table draw no problem of their own, and the later
             // [keys] table is read again. Giving M to map takes it away from Mute.
             EXPECT_EQ(s.keys_of(B::Select), keys({SDL_SCANCODE_M}));
             EXPECT_TRUE(s.keys_of(B::Mute).empty()) << "M moved to the map";
         }},
        {"a key name that does not exist",
         "[keys]\nup = [\"Nokey\"]\ndown = [\"I\"]\n",
         {{2, "no key is named \"Nokey\""}},
         [](const Settings& s) {
             EXPECT_EQ(s.keys_of(B::Up), keys({SDL_SCANCODE_W, SDL_SCANCODE_UP}));
             EXPECT_EQ(s.keys_of(B::Down), keys({SDL_SCANCODE_I}));
         }},
        {"a button name that does not exist",
         "[buttons]\nmap = [\"select\"]\nstart = [\"leftstick\"]\n",
         {{2, "no button is named \"select\""}},
         [](const Settings& s) {
             EXPECT_EQ(s.pads_of(B::Select), pads({SDL_CONTROLLER_BUTTON_BACK}));
             // Only the bad name is rejected; the next line's "leftstick" is accepted.
             EXPECT_EQ(s.pads_of(B::Start), pads({SDL_CONTROLLER_BUTTON_LEFTSTICK}));
         }},
        {"values out of range or of the wrong kind",
         "volume = 11\nsound = 1\nfullscreen = \"yes\"\nreduce_motion = true\n",
         {{1, "from 0 to 10"}, {2, "true or false"}, {3, "true or false"}},
         [](const Settings& s) {
             EXPECT_EQ(s.volume, 10);
             EXPECT_TRUE(s.sound);
             EXPECT_FALSE(s.fullscreen);
             EXPECT_TRUE(s.reduce_motion);
         }},
        {"a negative volume",
         "volume = -1\n",
         {{1, "from 0 to 10"}},
         [](const Settings& s) { EXPECT_EQ(s.volume, 10); }},
        {"the same setting twice",
         "volume = 3\nsound = false\nvolume = 4\n",
         {{3, "volume is given twice"}},
         [](const Settings& s) {
             EXPECT_EQ(s.volume, 10);
             EXPECT_FALSE(s.sound);
         }},
        {"the same action's keys twice",
         "[keys]\nup = [\"I\"]\nup = [\"K\"]\n",
         {{3, "up is given twice"}},
         [](const Settings& s) {
             EXPECT_EQ(s.keys_of(B::Up), keys({SDL_SCANCODE_W, SDL_SCANCODE_UP}));
         }},
        {"one key for two actions",
         "[keys]\nup = [\"I\"]\ndown = [\"I\", \"K\"]\n",
         {{3, "already given to Walk up on line 2"}},
         [](const Settings& s) {
             EXPECT_EQ(s.keys_of(B::Up), keys({SDL_SCANCODE_I}));
             EXPECT_EQ(s.keys_of(B::Down), keys({SDL_SCANCODE_S, SDL_SCANCODE_DOWN}));
         }},
        {"a menu out of reach",
         "[keys]\nmenu = []\n[buttons]\nmenu = []\nconfirm = [\"a\"]\n",
         {{4, "Menu would have no key and no button"}},
         [](const Settings& s) {
             EXPECT_EQ(s.keys_of(B::Menu), keys({SDL_SCANCODE_ESCAPE}));
             EXPECT_EQ(s.pads_of(B::Menu), pads({SDL_CONTROLLER_BUTTON_GUIDE}));
             EXPECT_EQ(s.pads_of(B::A), pads({SDL_CONTROLLER_BUTTON_A}));
         }},
        {"confirm's keys all taken and its button gone",
         "[keys]\nup = [\"Space\", \"Z\"]\n[buttons]\nconfirm = []\n",
         {{4, "Confirm would have no key and no button"}},
         [](const Settings& s) {
             EXPECT_EQ(s.keys_of(B::A), keys({SDL_SCANCODE_Z, SDL_SCANCODE_SPACE}));
             EXPECT_EQ(s.pads_of(B::A), pads({SDL_CONTROLLER_BUTTON_B}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Settings::Problem> problems;
        const Settings settings = Settings::parse(c.text, problems);
        // ASSERT, not EXPECT, so the loop below never indexes past the expected list.
        ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems.front().what);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].line, c.problems[i].first) << problems[i].what;
            // Matching a substring lets the full message carry more text, such as the action's
            // display name.
            EXPECT_NE(problems[i].what.find(c.problems[i].second), std::string::npos) << problems[i].what;
        }
        c.check(settings);
        EXPECT_EQ(settings.lock_out(), "");
    }
}

TEST(SettingsText, ProblemLinesNameTheFileAndTheLine) {
    // describe puts the path, a colon, the line number, a colon and a space before the message.
    EXPECT_EQ(Settings::describe("/home/p/settings.toml", {7, "volume must be ..."}),
              "/home/p/settings.toml:7: volume must be ...");
}

TEST(SettingsApply, MakesTheInputsTablesExactlyTheSettings) {
    Settings settings = Settings::defaults();
    settings.keys.erase(SDL_SCANCODE_W);
    settings.keys[SDL_SCANCODE_I] = B::Up;
    settings.pads[SDL_CONTROLLER_BUTTON_START] = B::Menu;
    settings.pads.erase(SDL_CONTROLLER_BUTTON_GUIDE);
    Input input;
    // The Input starts with the frame's bindings too, so apply must also remove those that the
    // settings drop, such as Guide.
    input.bind_frame_buttons();
    settings.apply(input);
    EXPECT_EQ(input.keybind(SDL_SCANCODE_W), B::None);
    EXPECT_EQ(input.keybind(SDL_SCANCODE_I), B::Up);
    EXPECT_EQ(input.padbind(SDL_CONTROLLER_BUTTON_START), B::Menu);
    EXPECT_EQ(input.padbind(SDL_CONTROLLER_BUTTON_GUIDE), B::None);
    // Applying the defaults afterwards puts W back and drops I, which shows apply replaces the
    // tables rather than adding to them.
    Settings::defaults().apply(input);
    EXPECT_EQ(input.keybind(SDL_SCANCODE_W), B::Up);
    EXPECT_EQ(input.keybind(SDL_SCANCODE_I), B::None);
    EXPECT_EQ(input.padbind(SDL_CONTROLLER_BUTTON_START), B::Start);
}

}  // namespace

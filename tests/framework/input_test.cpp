/*
 * Drives Input with synthetic SDL events under the dummy video driver and checks the button state
 * each process() call leaves behind. Every test pushes keyboard, controller-axis, window or text
 * events, or buttons through push_button, and then calls process() to read the queue. Afterwards
 * pressed and released describe that one step, while held carries across steps. Controller tests
 * attach SDL virtual joysticks so that real device-added and device-removed events reach Input.
 * The last two tests check the built-in gamepad mapping table, first by its text format and then
 * by handing its Linux rows to SDL.
 */
#include "framework/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

using B = Input::Button;

class InputTest : public ::testing::Test {
protected:
    // Each test starts from a freshly initialised SDL with the dummy driver, so no display is
    // needed. init() runs after SDL_Init, and the flush after it drops anything queued so far, so
    // the first process() sees only what the test pushes.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        input.init();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }

    // Pushes a raw key event. Setting repeat marks the auto-repeat events a held key sends, which
    // must not count as new presses.
    static void key(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }
    static void down(SDL_Scancode s, bool repeat = false) { key(SDL_KEYDOWN, s, repeat); }
    static void up(SDL_Scancode s) { key(SDL_KEYUP, s); }
    // Pushes a controller axis event. The index is narrowed to a byte, so 200 still arrives as
    // 200. The value is narrowed to Sint16, whose ends -32768 and 32767 the stick tests use.
    static void axis(int which, int value) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = static_cast<Uint8>(which);
        event.caxis.value = static_cast<Sint16>(value);
        SDL_PushEvent(&event);
    }

    Input input;
};

// Space is bound to A. Down and up in the same step must give both a press and a release but leave
// the button not held.
TEST_F(InputTest, PressAndReleaseInOneStep) {
    down(SDL_SCANCODE_SPACE);
    up(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.pressed(B::A));
    EXPECT_TRUE(input.released(B::A));
    EXPECT_FALSE(input.held(B::A));
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.pressed(B::A)) << "the pressed and released sets last one step";
    EXPECT_FALSE(input.released(B::A));
}

TEST_F(InputTest, HeldKeyPressesOnceAndRepeatsAddNothing) {
    down(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.pressed(B::Left));
    // Repeat events for a key that is already down add no second press. Held stays true until the
    // key-up, which then counts as a release.
    down(SDL_SCANCODE_LEFT, true);
    down(SDL_SCANCODE_LEFT, true);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.pressed(B::Left));
    EXPECT_TRUE(input.held(B::Left));
    up(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.held(B::Left));
    EXPECT_TRUE(input.released(B::Left));
}

// W and Up both map to Up, and the button is not counted per key. Letting go of W releases Up
// although the Up key is still down, and the two downs still count as one press in all_pressed.
TEST_F(InputTest, TwoKeysOnOneButtonShareIt) {
    down(SDL_SCANCODE_W);
    down(SDL_SCANCODE_UP);
    up(SDL_SCANCODE_W);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.held(B::Up)) << "releasing either key releases the button";
    EXPECT_EQ(input.all_pressed(), std::vector<B>{B::Up});
}

TEST_F(InputTest, QuitEndsProcessingWithKeysQueuedBehindIt) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    down(SDL_SCANCODE_SPACE);
    // process() must stop at the quit event and return false. The Space queued after it is not
    // handled in that step.
    EXPECT_FALSE(input.process());
    EXPECT_FALSE(input.any_pressed());
}

TEST_F(InputTest, UnboundKeysAndTheNoneButtonDoNothing) {
    // Q has no default binding, and P is released without ever being pressed. Neither of these,
    // nor a press of None, may touch the sets. Binding Q afterwards makes the same key work, so
    // the earlier silence came from the missing binding.
    down(SDL_SCANCODE_Q);
    up(SDL_SCANCODE_P);
    input.press(B::None);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.any_pressed());
    EXPECT_TRUE(input.released_buttons.empty());
    input.bind_key(SDL_SCANCODE_Q, B::Start);
    down(SDL_SCANCODE_Q);
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.pressed(B::Start));
}

TEST_F(InputTest, DefaultKeyBindingsByPhysicalKey) {
    const std::map<SDL_Scancode, B> expected = {
        {SDL_SCANCODE_UP, B::Up},      {SDL_SCANCODE_W, B::Up},         {SDL_SCANCODE_A, B::Left},
        {SDL_SCANCODE_LEFT, B::Left},  {SDL_SCANCODE_S, B::Down},       {SDL_SCANCODE_DOWN, B::Down},
        {SDL_SCANCODE_D, B::Right},    {SDL_SCANCODE_RIGHT, B::Right},  {SDL_SCANCODE_SPACE, B::A},
        {SDL_SCANCODE_J, B::B},        {SDL_SCANCODE_K, B::X},          {SDL_SCANCODE_L, B::Y},
        {SDL_SCANCODE_Z, B::A},        {SDL_SCANCODE_X, B::B},          {SDL_SCANCODE_C, B::X},
        {SDL_SCANCODE_V, B::Y},        {SDL_SCANCODE_LSHIFT, B::L},     {SDL_SCANCODE_RSHIFT, B::R},
        {SDL_SCANCODE_TAB, B::Select}, {SDL_SCANCODE_RETURN, B::Start}, {SDL_SCANCODE_F, B::Fullscreen},
    };
    // Equal sizes, with each expected key looked up below, leave no room for an extra default
    // binding.
    EXPECT_EQ(Input::kDefaultKeyBinds.size(), expected.size());
    for (const auto& [scancode, button] : expected) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        EXPECT_EQ(input.keybind(scancode), button);
    }
}

// A fresh Input has exactly the default table: M (the frame's mute key) is bound by Game, not
// here, so code that counts on the 21 keys sees nothing else.
TEST_F(InputTest, AFreshInputBindsExactlyTheDefaultKeys) {
    EXPECT_EQ(input.key_binds, Input::kDefaultKeyBinds);
    // Every scancode outside the default table, from SDL_SCANCODE_UNKNOWN up to SDL_NUM_SCANCODES,
    // must look up as None.
    for (int code = SDL_SCANCODE_UNKNOWN; code < SDL_NUM_SCANCODES; ++code) {
        if (Input::kDefaultKeyBinds.contains(code)) continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(input.keybind(static_cast<SDL_Scancode>(code)), B::None);
    }
}

// Mute is bound through the ordinary operation; taking it hides it from the screens.
TEST_F(InputTest, MuteBoundOnTopIsTakenOnceAndHiddenFromTheScreens) {
    // The test presses M, so it relies on kMuteKey being M. take() consumes Mute and reports true
    // once. Mute does not show in pressed, held or all_pressed, while Left, pressed in the same
    // step, is unaffected.
    input.bind_key(Input::kMuteKey, B::Mute);
    down(SDL_SCANCODE_M);
    down(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.take(B::Mute));
    EXPECT_FALSE(input.pressed(B::Mute));
    EXPECT_FALSE(input.held(B::Mute));
    EXPECT_EQ(input.all_pressed(), std::vector<B>{B::Left});
    EXPECT_FALSE(input.take(B::Mute)) << "taken once";
}

// Only window events count, never window flags: a window that hears nothing (no window
// manager) stays in front of the player.
// The browser's touch controls press buttons between two steps; the next step must see the
// press in its place among the keys, whatever key the button has been moved to.
TEST_F(InputTest, PushedButtonsReachTheNextStepInOrderWithTheKeys) {
    // Both default keys for Up are unbound, so the pushed button cannot be arriving through a key
    // binding.
    input.bind_key(SDL_SCANCODE_UP, B::None);
    input.bind_key(SDL_SCANCODE_W, B::None);
    // push_button is called on the class, not on input, yet the next process() of this object sees
    // the press.
    Input::push_button(B::Up, true);
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.pressed(B::Up));
    EXPECT_TRUE(input.held(B::Up));
    // A second step with no new push keeps Up held but drops it from pressed.
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.held(B::Up)) << "held until let go";
    EXPECT_FALSE(input.pressed(B::Up));

    // A tap within one frame is a press and a release, as with a key.
    Input::push_button(B::Up, false);
    Input::push_button(B::A, true);
    Input::push_button(B::A, false);
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.released(B::Up));
    EXPECT_FALSE(input.held(B::Up));
    EXPECT_TRUE(input.pressed(B::A));
    EXPECT_TRUE(input.released(B::A));
    EXPECT_FALSE(input.held(B::A));

    // The frame's own buttons come the same way (the page's sound control).
    Input::push_button(B::Mute, true);
    down(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(input.process());
    // Mute pushed this way is taken like the key-bound one, and the Space queued with it still
    // presses A.
    EXPECT_TRUE(input.take(B::Mute));
    EXPECT_TRUE(input.pressed(B::A));
}

TEST_F(InputTest, PushedNumbersThatAreNoButtonAreDropped) {
    // Numbers that name no button, such as 0, negatives, 32 and 1000, are dropped, so nothing is
    // pressed and nothing is held.
    for (const int number : {0, -1, -7, 32, 1000}) Input::push_button(number, true);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.any_pressed());
    EXPECT_TRUE(input.held_buttons.empty());
}

TEST_F(InputTest, WindowEventsSayWhetherThePlayerIsAway) {
    struct Step {
        std::vector<Uint8> events;  // in one process()
        bool away, looked_away, visible;
    };
    // Each row is one step: the window events pushed before process(), then the expected away(),
    // looked_away() and visible(). away reflects focus and visibility as they stand after the
    // step. looked_away is true if the player was away at any point in the step, its start
    // included, so the FOCUS_GAINED row still reports it. Only minimizing or hiding makes visible
    // false.
    const Step steps[] = {
        {{}, false, false, true},
        {{SDL_WINDOWEVENT_FOCUS_LOST}, true, true, true},
        {{SDL_WINDOWEVENT_MINIMIZED}, true, true, false},
        {{SDL_WINDOWEVENT_RESTORED}, true, true, true},  // focus still elsewhere
        {{SDL_WINDOWEVENT_FOCUS_GAINED}, false, true, true},
        {{}, false, false, true},
        {{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, false, true, true},  // gone and back between two steps
        {{SDL_WINDOWEVENT_HIDDEN}, true, true, false},
        {{SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_MOVED}, false, true, true},
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, false, true, true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        for (const Uint8 kind : steps[i].events) {
            SDL_Event event{};
            // Only the event kind is set; the window ID stays zero.
            event.type = SDL_WINDOWEVENT;
            event.window.event = kind;
            SDL_PushEvent(&event);
        }
        ASSERT_TRUE(input.process());
        EXPECT_EQ(input.away(), steps[i].away);
        EXPECT_EQ(input.looked_away(), steps[i].looked_away);
        EXPECT_EQ(input.visible(), steps[i].visible);
    }
}

TEST_F(InputTest, LettingGoForgetsHeldKeysAndSticks) {
    down(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(input.process());
    // Set by hand to stand for a stick left pushed, so that let_go has a direction to zero.
    input.axis_state[SDL_CONTROLLER_AXIS_LEFTY] = 1;
    input.let_go();
    EXPECT_FALSE(input.held(B::Left));
    EXPECT_EQ(input.axis_state[SDL_CONTROLLER_AXIS_LEFTY], 0) << "a stick still pushed presses again when it moves";
}

TEST_F(InputTest, FaceButtonsAreCrossed) {
    const std::map<SDL_GameControllerButton, B> expected = {
        {SDL_CONTROLLER_BUTTON_A, B::B},         {SDL_CONTROLLER_BUTTON_B, B::A},
        {SDL_CONTROLLER_BUTTON_X, B::Y},         {SDL_CONTROLLER_BUTTON_Y, B::X},
        {SDL_CONTROLLER_BUTTON_BACK, B::Select}, {SDL_CONTROLLER_BUTTON_START, B::Start},
        {SDL_CONTROLLER_BUTTON_GUIDE, B::None},
    };
    // Face buttons are crossed against SDL's names: SDL's A gives B, B gives A, X gives Y and Y
    // gives X. Back and Start map straight across, and Guide is unbound.
    for (const auto& [pad, button] : expected) EXPECT_EQ(input.padbind(pad), button) << pad;
}

TEST_F(InputTest, StickDirectionsPressAndReleaseInOrder) {
    struct Step {
        int value;
        std::vector<B> pressed, released;
        bool left_held, right_held;
    };
    // One stick through its dead-zone edges; every row is one process() of one event.
    const Step steps[] = {
        {-16000, {}, {}, false, false},  // the edge is still centred
        {-16001, {B::Left}, {}, true, false},
        {-32768, {}, {}, true, false},                // further along the same side: nothing
        {32767, {B::Right}, {B::Left}, false, true},  // across in one event
        {16000, {}, {B::Right}, false, false},
        {16001, {B::Right}, {}, false, true},
        {-20000, {B::Left}, {B::Right}, true, false},
        {0, {}, {B::Left}, false, false},
    };
    // The dead zone ends at 16000 inclusive, so ±16000 counts as centred and one unit more presses
    // that side. Dropping from 32767 to 16000 releases Right without a press. A jump across in one
    // event releases the old side and presses the new one in the same step.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        axis(SDL_CONTROLLER_AXIS_LEFTX, s.value);
        ASSERT_TRUE(input.process());
        std::vector<B> pressed = input.all_pressed();
        std::vector<B> released(input.released_buttons.begin(), input.released_buttons.end());
        EXPECT_EQ(pressed, s.pressed);
        EXPECT_EQ(released, s.released);
        EXPECT_EQ(input.held(B::Left), s.left_held);
        EXPECT_EQ(input.held(B::Right), s.right_held);
    }
}

// Both sticks feed the same buttons: the crossing order decides what stays held.
TEST_F(InputTest, CrossingReleasesBeforePressingTowardsPositive) {
    input.bind_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, B::Right, B::Left);  // reversed on purpose
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);                              // Left held
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);                         // positive: presses Left again
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);                               // releases Left, then presses Right
    // LEFTX and the trigger both feed Left, but held is not counted per source. LEFTX leaving its
    // negative side releases Left even though the trigger is still pushed towards Left.
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.held(B::Left)) << "releasing the negative side comes after the other stick's press";
    EXPECT_TRUE(input.held(B::Right));

    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);  // presses Left, then releases Right
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.held(B::Left));
    EXPECT_FALSE(input.held(B::Right));
}

TEST_F(InputTest, UnboundAxesAndHighIndicesAreIgnored) {
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    // Axis 200 lies beyond every SDL controller axis, and the right trigger has no binding;
    // neither may press anything.
    axis(200, 30000);
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.any_pressed());
    EXPECT_EQ(input.axis_state[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], 0) << "an unbound axis records no direction";
}

TEST_F(InputTest, ControllerPluggedInWhileRunningIsUsable) {
    // Attaches a virtual joystick typed as a game controller, with every controller axis and
    // button and no hats. SDL announces it with a device-added event.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(input.process());  // the device-added event opens it
    // The test opens its own handle only to set the virtual state; SDL_JoystickUpdate then turns
    // each change into events for process().
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);

    // SDL's B (right face button) confirms like Space.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    // 30000 on LEFTY is past the dead zone on the positive side, which holds Down.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    SDL_JoystickUpdate();
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.pressed(B::A));
    EXPECT_TRUE(input.held(B::Down));

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 0);
    SDL_JoystickUpdate();
    ASSERT_TRUE(input.process());
    EXPECT_TRUE(input.released(B::A));
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
}

// A pad pulled out mid-walk must not leave the player walking: what it held is let go.
TEST_F(InputTest, ControllerUnpluggedWhileHoldingLetsGo) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(input.process());
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_JoystickUpdate();
    ASSERT_TRUE(input.process());
    ASSERT_TRUE(input.held(B::A));
    ASSERT_TRUE(input.held(B::Left));

    // Closing, detaching and updating produce the device-removed event. process() must then let go
    // of the button and the stick direction the pad held and drop the pad from controllers.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    SDL_JoystickUpdate();
    ASSERT_TRUE(input.process());
    EXPECT_FALSE(input.held(B::A));
    EXPECT_FALSE(input.held(B::Left));
    EXPECT_TRUE(input.controllers.empty());
}

TEST_F(InputTest, CommittedTextEndsTheEntry) {
    // A composition event replaces the string with the text being composed, without ending the
    // entry.
    input.begin_editing();
    EXPECT_TRUE(input.editing());
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    SDL_strlcpy(edit.edit.text, "gro", sizeof edit.edit.text);
    SDL_PushEvent(&edit);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.get_string(), "gro");
    EXPECT_TRUE(input.editing());

    SDL_Event commit{};
    commit.type = SDL_TEXTINPUT;
    // The commit replaces the composition instead of appending to it, giving "grotmere", not
    // "grogrotmere". It also ends the entry and turns SDL text input off.
    SDL_strlcpy(commit.text.text, "grotmere", sizeof commit.text.text);
    SDL_PushEvent(&commit);
    down(SDL_SCANCODE_SPACE);  // keys keep working during text entry
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.get_string(), "grotmere");
    EXPECT_FALSE(input.editing());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_TRUE(input.pressed(B::A));

    // begin_editing clears the previous string. text_input writes into it directly, and
    // end_editing stops the entry but keeps what was typed.
    input.begin_editing();
    EXPECT_EQ(input.get_string(), "") << "a new entry starts empty";
    input.text_input("kept");
    input.end_editing();
    EXPECT_FALSE(input.editing());
    EXPECT_EQ(input.get_string(), "kept");
}

TEST_F(InputTest, CommittedTextWithoutBeginEditingStillEndsTheEntry) {
    SDL_Event commit{};
    commit.type = SDL_TEXTINPUT;
    // A commit ends the entry even when none was begun, and its text is still kept.
    SDL_strlcpy(commit.text.text, "x", sizeof commit.text.text);
    SDL_PushEvent(&commit);
    ASSERT_TRUE(input.process());
    EXPECT_EQ(input.get_string(), "x");
    EXPECT_FALSE(input.editing());
}

// Each row: a GUID (or "xinput"), a name, then element:binding pairs SDL understands.
TEST(GamepadDB, EveryRowIsAWellFormedMapping) {
    // Allowed element names: buttons, d-pad directions, whole axes, and half-axes written with a
    // leading + or -.
    const std::set<std::string> elements = {"a",
                                            "b",
                                            "x",
                                            "y",
                                            "back",
                                            "guide",
                                            "start",
                                            "leftstick",
                                            "rightstick",
                                            "leftshoulder",
                                            "rightshoulder",
                                            "dpup",
                                            "dpdown",
                                            "dpleft",
                                            "dpright",
                                            "misc1",
                                            "paddle1",
                                            "paddle2",
                                            "paddle3",
                                            "paddle4",
                                            "touchpad",
                                            "leftx",
                                            "lefty",
                                            "rightx",
                                            "righty",
                                            "lefttrigger",
                                            "righttrigger",
                                            "+leftx",
                                            "-leftx",
                                            "+lefty",
                                            "-lefty",
                                            "+rightx",
                                            "-rightx",
                                            "+righty",
                                            "-righty"};
    const std::set<std::string> platforms = {"Windows", "Mac OS X", "Linux", "Android", "iOS"};
    // A GUID is 32 lower-case hex digits, or the literal xinput.
    const std::regex guid("[0-9a-f]{32}|xinput");
    // A binding is a button bN, a hat hN.M with mask 1, 2, 4 or 8, or an axis aN with an optional
    // leading sign and an optional trailing ~.
    const std::regex binding("b[0-9]+|h[0-9]+\\.(1|2|4|8)|[+-]?a[0-9]+~?");
    std::set<std::pair<std::string, std::string>> seen;
    std::map<std::string, int> per_platform;
    ASSERT_FALSE(Input::kGamepadDB.empty());
    for (const std::string& row : Input::kGamepadDB) {
        SCOPED_TRACE(row);
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splits on commas. Text after the last comma becomes a field only if it is non-empty, so
        // a trailing comma adds no empty field.
        for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1) {
            fields.push_back(row.substr(start, comma - start));
        }
        if (start < row.size()) fields.push_back(row.substr(start));
        ASSERT_GE(fields.size(), 3u);
        EXPECT_TRUE(std::regex_match(fields[0], guid));
        EXPECT_FALSE(fields[1].empty());
        std::string platform;
        std::set<std::string> bound;
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const std::string& f = fields[i];
            const std::size_t colon = f.find(':');
            ASSERT_NE(colon, std::string::npos) << f;
            const std::string key = f.substr(0, colon);
            const std::string value = f.substr(colon + 1);
            // platform names the row's platform, and hint and crc pass unchecked. Every other key
            // must be a known element, bound once, with a well-formed binding.
            if (key == "platform") {
                EXPECT_TRUE(platforms.contains(value)) << value;
                platform = value;
            } else if (key != "hint" && key != "crc") {
                EXPECT_TRUE(elements.contains(key)) << key;
                EXPECT_TRUE(std::regex_match(value, binding)) << f;
                EXPECT_TRUE(bound.insert(key).second) << "element bound twice: " << key;
            }
        }
        EXPECT_TRUE(bound.contains("a") && bound.contains("b")) << "no face buttons";
        // A row without a platform field is counted under the empty name, so a GUID may appear
        // once per platform and once with no platform.
        EXPECT_TRUE(seen.insert({fields[0], platform}).second) << "GUID repeated for one platform";
        ++per_platform[platform];
    }
    for (const char* p : {"Windows", "Mac OS X", "Linux"}) EXPECT_GT(per_platform[p], 0) << p;
    // The first row is pinned to a fixed GUID, so reordering the table shows up here.
    EXPECT_EQ(Input::kGamepadDB.front().substr(0, 32), "0300000000050000289b000000000000");
}

// SDL accepts every row for this platform: none is silently dropped.
TEST_F(InputTest, SdlAcceptsEveryLinuxRow) {
    for (const std::string& row : Input::kGamepadDB) {
        // Rows are chosen by the text platform:Linux anywhere in the row.
        // SDL_GameControllerAddMapping returns -1 for a row it rejects, so each chosen row must
        // give 0 or more.
        if (row.find("platform:Linux") == std::string::npos) continue;
        SCOPED_TRACE(row);
        EXPECT_GE(SDL_GameControllerAddMapping(row.c_str()), 0) << SDL_GetError();
    }
}

}  // namespace

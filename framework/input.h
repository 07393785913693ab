#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/util.h"

// Turns keyboard and controller events into logical buttons, and keeps for each step
// which buttons are down, went down and went up. Screens only query it.
class Input {
public:
    enum Button : std::int32_t {
        None = 0,
        Up = 1,
        Down = 2,
        Left = 3,
        Right = 4,
        Start = 5,
        Select = 6,
        A = 7,
        B = 8,
        X = 9,
        Y = 10,
        L = 11,
        R = 12,
        Fullscreen = 17,
        // Sound off and on, handled by the frame like Fullscreen but kept from the screens.
        Mute = 18,
        // Opens the frame's menu (settings, controls, quit); kept from the screens too.
        Menu = 19,
    };

    using ButtonSet = std::unordered_set<Button, Util::CastHash>;
    using KeyBinds = std::unordered_map<std::int32_t, Button>;
    using PadBinds = std::unordered_map<std::int32_t, Button>;
    using AxisBinds = std::unordered_map<std::int32_t, std::pair<Button, Button>>;

    static const KeyBinds kDefaultKeyBinds;
    static const PadBinds kDefaultPadBinds;
    static const AxisBinds kDefaultAxisBinds;
    // Controller mappings in SDL's public format, installed in this order by init() (none in
    // the browser, see input.cpp).
    static const std::vector<std::string> kGamepadDB;

    // Mute's key: not in the default table; the frame binds it when it starts (Game).
    static constexpr SDL_Scancode kMuteKey = SDL_SCANCODE_M;
    // The menu's key and controller button, bound by the frame like Mute. The controller's
    // guide button (the logo in the middle) is in no design table, so no screen ever read it:
    // the title's "any button" and play keep every button they had.
    static constexpr SDL_Scancode kMenuKey = SDL_SCANCODE_ESCAPE;
    static constexpr SDL_GameControllerButton kMenuPadButton = SDL_CONTROLLER_BUTTON_GUIDE;

    // A stick counts as pushed only beyond this distance from the centre.
    static constexpr int kDeadZone = 16000;

    // Closes a controller unless SDL's shutdown has closed it already.
    struct ControllerCloser {
        void operator()(SDL_GameController* controller) const;
    };
    using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerCloser>;

    Input();

    // Right after SDL_Init: mappings installed, controllers opened, stick directions zeroed.
    void init();
    // Handles every pending event; false on a quit request, leaving the rest queued.
    bool process();

    bool held(Button button) const;
    bool pressed(Button button) const;
    bool released(Button button) const;
    bool any_pressed() const;
    std::vector<Button> all_pressed() const;
    Button keybind(SDL_Scancode key) const;
    // True when the window is out of the player's sight or hands now: focus lost, minimised or
    // hidden, as SDL's window events last said.
    bool away() const;
    // True when the window was away at any moment of the last process, even if it came back
    // within it (a browser tab that was hidden between two frames).
    bool looked_away() const;
    // True when the window can be seen: neither minimised nor hidden.
    bool visible() const;
    // True when the last process handled any window event (shown, exposed, resized, ...).
    bool window_changed() const;
    Button padbind(SDL_GameControllerButton button) const;

    void bind_key(SDL_Scancode key, Button button);
    void bind_pad(SDL_GameControllerButton pad_button, Button button);
    void bind_axis(int axis, Button negative, Button positive);
    // The frame's own keys and button on top of the design's tables: Mute and Menu.
    void bind_frame_buttons();

    void key_down(const SDL_Event& event);
    void key_up(const SDL_Event& event);
    void pad_down(const SDL_Event& event);
    void pad_up(const SDL_Event& event);
    void pad_axis(const SDL_Event& event);
    // Opens every attached game controller that is not open yet: one handle each.
    void process_controllers();
    // Closes the handle of a controller that was unplugged (SDL's instance id).
    void close_controller(SDL_JoystickID id);
    // Closes every handle; the owner calls it before SDL shuts down.
    void close_controllers();
    // Asks every connected controller that can rumble to run its motors at these strengths
    // for up to duration_ms (0 and 0 stop them). Sends requests only; no state of the input
    // changes, so a screen may call it.
    void rumble(std::uint16_t low, std::uint16_t high, std::uint32_t duration_ms) const;
    void press(Button button);
    void release(Button button);
    // A press or release from outside SDL's devices (the browser page's own controls), queued
    // as an event, so that process() hands it to the next step in its place among the keys. A
    // number that is no button (0, negative, past the last) is dropped.
    static void push_button(int button, bool down);
    void window_event(const SDL_Event& event);
    // Forgets every held button and pushed stick, reporting no release: nobody is there to
    // hold them, and a key let go meanwhile may never say so.
    void let_go();
    // True when `button` went down in this step; it is then taken out of the sets, so that no
    // screen sees it (the frame's own buttons).
    bool take(Button button);

    bool editing() const;
    std::string get_string() const;
    void begin_editing();
    void end_editing();
    void text_input(const std::string& text);

    // The last key and controller button that went down during the last process, bound or
    // not, for a menu that waits for the player's new key (SDL_SCANCODE_UNKNOWN and
    // SDL_CONTROLLER_BUTTON_INVALID when none did).
    SDL_Scancode last_key = SDL_SCANCODE_UNKNOWN;
    SDL_GameControllerButton last_pad = SDL_CONTROLLER_BUTTON_INVALID;

    ButtonSet held_buttons;
    ButtonSet pressed_buttons;
    ButtonSet released_buttons;
    KeyBinds key_binds;
    bool edit_active = false;
    std::string edit_text;
    std::array<std::int32_t, 64> axis_state{};
    PadBinds pad_binds;
    AxisBinds axis_binds;
    // From SDL's window events only, never from window flags: a window that hears of no focus
    // or minimising (no window manager) counts as in front of the player.
    bool focus_lost = false;
    bool minimised = false;
    bool hidden = false;
    bool away_in_step = false;
    bool window_changed_in_step = false;
    // The open controllers by instance id: exactly the connected ones.
    std::map<SDL_JoystickID, ControllerPtr> controllers;
};

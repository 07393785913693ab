#include "framework/input.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// SDL's browser joysticks make their GUID from the pad's name, so a mapping row chosen by that
// name or GUID can be any desktop layout. A pad the browser reports in its "standard" mapping
// has one fixed layout whatever its name: it gets that layout, under its own GUID.
// The name SDL has is the browser's, cut to 63 bytes.
// clang-format off
EM_JS(int, browser_pad_is_standard, (const char* name), {
    const id = UTF8ToString(name);
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const pad of pads) {
        if (pad && pad.id.startsWith(id) && pad.mapping === 'standard') return 1;
    }
    return 0;
});
// clang-format on

constexpr const char* kStandardLayout =
    ",Standard Gamepad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,"
    "righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:b12,dpdown:b13,dpleft:b14,"
    "dpright:b15,guide:b16,leftx:a0,lefty:a1,rightx:a2,righty:a3,";

// SDL takes the first value a browser pad reports on an axis for its resting place and sends no
// event for it, so the first push of a stick that rests at exactly 0 would be lost. The axes are
// read after the events as well (the strongest push over all pads); pad_axis acts only on a
// change of direction, so what the events already said changes nothing.
template <typename Controllers, typename AxisBinds>
void read_axes(const Controllers& controllers, const AxisBinds& axis_binds, Input& input) {
    for (const auto& [axis, buttons] : axis_binds) {
        Sint16 strongest = 0;
        for (const auto& [id, controller] : controllers) {
            const Sint16 value = SDL_GameControllerGetAxis(controller.get(), static_cast<SDL_GameControllerAxis>(axis));
            if (std::abs(value) > std::abs(strongest)) strongest = value;
        }
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = static_cast<Uint8>(axis);
        event.caxis.value = strongest;
        input.pad_axis(event);
    }
}

void map_standard_pad(int index) {
    const char* name = SDL_JoystickNameForIndex(index);
    if (name == nullptr || !browser_pad_is_standard(name)) return;
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    SDL_GameControllerAddMapping((guid + std::string(kStandardLayout)).c_str());
}

}  // namespace
#endif

namespace {

// push_button's event, a type of SDL's own numbering taken once; 0 when SDL has none left.
Uint32 button_event() {
    static const Uint32 type = [] {
        const Uint32 registered = SDL_RegisterEvents(1);
        return registered == static_cast<Uint32>(-1) ? 0u : registered;
    }();
    return type;
}

// Button numbers are small, with room above the last for the frame's own.
constexpr int kLastButton = 31;

}  // namespace

// clang-format off
const Input::KeyBinds Input::kDefaultKeyBinds = {
    {SDL_SCANCODE_UP, Up},       {SDL_SCANCODE_W, Up},
    {SDL_SCANCODE_A, Left},      {SDL_SCANCODE_LEFT, Left},
    {SDL_SCANCODE_S, Down},      {SDL_SCANCODE_DOWN, Down},
    {SDL_SCANCODE_D, Right},     {SDL_SCANCODE_RIGHT, Right},
    {SDL_SCANCODE_SPACE, A},     {SDL_SCANCODE_J, B},
    {SDL_SCANCODE_K, X},         {SDL_SCANCODE_L, Y},
    {SDL_SCANCODE_Z, A},         {SDL_SCANCODE_X, B},
    {SDL_SCANCODE_C, X},         {SDL_SCANCODE_V, Y},
    {SDL_SCANCODE_LSHIFT, L},    {SDL_SCANCODE_RSHIFT, R},
    {SDL_SCANCODE_TAB, Select},  {SDL_SCANCODE_RETURN, Start},
    {SDL_SCANCODE_F, Fullscreen},
};
// clang-format on

// SDL names the face buttons by position (A bottom, B right, X left, Y top); our A is the
// right-hand button, so A/B and X/Y are crossed.
const Input::PadBinds Input::kDefaultPadBinds = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Up},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Left},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Down},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Right},
    {SDL_CONTROLLER_BUTTON_A, B},
    {SDL_CONTROLLER_BUTTON_B, A},
    {SDL_CONTROLLER_BUTTON_X, Y},
    {SDL_CONTROLLER_BUTTON_Y, X},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, L},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, R},
    {SDL_CONTROLLER_BUTTON_BACK, Select},
    {SDL_CONTROLLER_BUTTON_START, Start},
};

// Both sticks walk; the triggers are left unbound.
const Input::AxisBinds Input::kDefaultAxisBinds = {
    {SDL_CONTROLLER_AXIS_LEFTX, {Left, Right}},
    {SDL_CONTROLLER_AXIS_LEFTY, {Up, Down}},
    {SDL_CONTROLLER_AXIS_RIGHTX, {Left, Right}},
    {SDL_CONTROLLER_AXIS_RIGHTY, {Up, Down}},
};

// Common controllers on Windows, Mac OS X and Linux; the rows and where they come from are in
// their own file. The browser build has none: the browser hands pads over in its standard
// mapping (map_standard_pad), and its pads' GUIDs, made from their names, match no desktop row
// but by accident.
const std::vector<std::string> Input::kGamepadDB = {
#ifndef __EMSCRIPTEN__
#include "framework/gamepad_db.inc"
#endif
};

Input::Input() : key_binds(kDefaultKeyBinds), pad_binds(kDefaultPadBinds), axis_binds(kDefaultAxisBinds) {}

void Input::init() {
    // Rows for other platforms are handed over too; SDL skips what is not for it.
    for (const std::string& mapping : kGamepadDB) SDL_GameControllerAddMapping(mapping.c_str());
    process_controllers();
    axis_state.fill(0);
}

bool Input::process() {
    pressed_buttons.clear();
    released_buttons.clear();
    last_key = SDL_SCANCODE_UNKNOWN;
    last_pad = SDL_CONTROLLER_BUTTON_INVALID;
    away_in_step = away();
    window_changed_in_step = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) key_down(event);
            break;
        case SDL_KEYUP: key_up(event); break;
        case SDL_TEXTEDITING: edit_text = event.edit.text; break;
        case SDL_TEXTINPUT:
            // One committed text ends the entry, whoever opened it.
            edit_text = event.text.text;
            edit_active = false;
            SDL_StopTextInput();
            break;
        case SDL_CONTROLLERAXISMOTION: pad_axis(event); break;
        case SDL_CONTROLLERBUTTONDOWN: pad_down(event); break;
        case SDL_CONTROLLERBUTTONUP: pad_up(event); break;
        case SDL_CONTROLLERDEVICEADDED: process_controllers(); break;
        case SDL_CONTROLLERDEVICEREMOVED: close_controller(event.cdevice.which); break;
        case SDL_WINDOWEVENT: window_event(event); break;
        default:
            // A press is the button's number, its release the number negated.
            if (event.type != 0 && event.type == button_event()) {
                const auto button = static_cast<Button>(event.user.code > 0 ? event.user.code : -event.user.code);
                event.user.code > 0 ? press(button) : release(button);
            }
            break;
        }
    }
#ifdef __EMSCRIPTEN__
    read_axes(controllers, axis_binds, *this);
#endif
    return true;
}

bool Input::held(Button button) const { return held_buttons.contains(button); }

bool Input::pressed(Button button) const { return pressed_buttons.contains(button); }

bool Input::released(Button button) const { return released_buttons.contains(button); }

bool Input::any_pressed() const { return !pressed_buttons.empty(); }

std::vector<Input::Button> Input::all_pressed() const { return {pressed_buttons.begin(), pressed_buttons.end()}; }

Input::Button Input::keybind(SDL_Scancode key) const {
    const auto it = key_binds.find(key);
    return it == key_binds.end() ? None : it->second;
}

bool Input::away() const { return focus_lost || minimised || hidden; }

bool Input::looked_away() const { return away_in_step; }

bool Input::visible() const { return !minimised && !hidden; }

bool Input::window_changed() const { return window_changed_in_step; }

Input::Button Input::padbind(SDL_GameControllerButton button) const {
    const auto it = pad_binds.find(button);
    return it == pad_binds.end() ? None : it->second;
}

void Input::bind_key(SDL_Scancode key, Button button) { key_binds[key] = button; }

void Input::bind_pad(SDL_GameControllerButton pad_button, Button button) { pad_binds[pad_button] = button; }

void Input::bind_axis(int axis, Button negative, Button positive) { axis_binds[axis] = {negative, positive}; }

void Input::bind_frame_buttons() {
    bind_key(kMuteKey, Mute);
    bind_key(kMenuKey, Menu);
    bind_pad(kMenuPadButton, Menu);
}

void Input::key_down(const SDL_Event& event) {
    last_key = event.key.keysym.scancode;
    press(keybind(event.key.keysym.scancode));
}

void Input::key_up(const SDL_Event& event) { release(keybind(event.key.keysym.scancode)); }

void Input::pad_down(const SDL_Event& event) {
    last_pad = static_cast<SDL_GameControllerButton>(event.cbutton.button);
    press(padbind(static_cast<SDL_GameControllerButton>(event.cbutton.button)));
}

void Input::pad_up(const SDL_Event& event) {
    release(padbind(static_cast<SDL_GameControllerButton>(event.cbutton.button)));
}

// A stick past the dead zone is one held button until it comes back or crosses over.
// Crossing releases the old side and presses the new one, so a button is never held twice.
void Input::pad_axis(const SDL_Event& event) {
    const int axis = event.caxis.axis;
    if (axis < 0 || axis >= static_cast<int>(axis_state.size())) return;
    const int value = event.caxis.value;
    const int direction = value < -kDeadZone ? -1 : value > kDeadZone ? 1 : 0;
    const auto bind = axis_binds.find(axis);
    if (bind == axis_binds.end()) return;
    const int previous = axis_state[axis];
    if (direction == previous) return;
    const auto [negative, positive] = bind->second;
    if (direction == 0) {
        if (previous == -1) release(negative);
        if (previous == 1) release(positive);
    } else if (direction == 1) {
        if (previous == -1) release(negative);
        press(positive);
    } else {
        press(negative);
        if (previous == 1) release(positive);
    }
    axis_state[axis] = direction;
}

void Input::ControllerCloser::operator()(SDL_GameController* controller) const {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller);
}

// SDL counts every open of a device; opening an open controller again would keep it alive after
// it is unplugged, so each one is opened once, keyed by the id that its removal names.
void Input::process_controllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
#ifdef __EMSCRIPTEN__
        map_standard_pad(i);
#endif
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0 || controllers.contains(id)) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) controllers.emplace(id, controller);
    }
}

void Input::close_controller(SDL_JoystickID id) { controllers.erase(id); }

// Motors still running would go on after the game has gone.
void Input::close_controllers() {
    rumble(0, 0, 0);
    controllers.clear();
}

void Input::rumble(std::uint16_t low, std::uint16_t high, std::uint32_t duration_ms) const {
    for (const auto& [id, controller] : controllers) {
        if (SDL_GameControllerHasRumble(controller.get())) {
            SDL_GameControllerRumble(controller.get(), low, high, duration_ms);
        }
    }
}

void Input::push_button(int button, bool down) {
    if (button <= None || button > kLastButton || button_event() == 0) return;
    SDL_Event event{};
    event.type = button_event();
    event.user.code = down ? button : -button;
    SDL_PushEvent(&event);
}

void Input::press(Button button) {
    if (button == None) return;
    pressed_buttons.insert(button);
    held_buttons.insert(button);
}

void Input::release(Button button) {
    if (button == None) return;
    released_buttons.insert(button);
    held_buttons.erase(button);
}

void Input::window_event(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focus_lost = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focus_lost = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
    case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
    case SDL_WINDOWEVENT_SHOWN: hidden = false; break;
    default: break;
    }
    away_in_step = away_in_step || away();
    window_changed_in_step = true;
}

void Input::let_go() {
    held_buttons.clear();
    axis_state.fill(0);
}

bool Input::take(Button button) {
    if (!pressed_buttons.erase(button)) return false;
    held_buttons.erase(button);
    return true;
}

bool Input::editing() const { return edit_active; }

std::string Input::get_string() const { return edit_text; }

void Input::begin_editing() {
    edit_text.clear();
    edit_active = true;
    SDL_StartTextInput();
}

void Input::end_editing() {
    edit_active = false;
    SDL_StopTextInput();
}

void Input::text_input(const std::string& text) { edit_text = text; }

#pragma once
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/input.h"

// What the player chooses and the game remembers: sound, volume, fullscreen, reduced motion
// and every key and controller button of the player's actions. As text it is TOML, one
// setting a line under comments that say what each means (to_text); reading keeps every good
// line and names each bad one (parse).
struct Settings {
    static constexpr int kMaxVolume = 10;  // tenths

    // The actions the player may rebind, in the order the menu and the file list them. The
    // design's other buttons (B, X, Y, L, R) keep their keys unless an action takes them.
    struct Action {
        Input::Button button;
        const char* name;   // in the file
        const char* label;  // in the menu
    };
    static constexpr std::array<Action, 10> kActions = {{
        {Input::Up, "up", "Walk up"},
        {Input::Down, "down", "Walk down"},
        {Input::Left, "left", "Walk left"},
        {Input::Right, "right", "Walk right"},
        {Input::A, "confirm", "Confirm"},
        {Input::Start, "start", "Start"},
        {Input::Select, "map", "Map"},
        {Input::Fullscreen, "fullscreen", "Fullscreen"},
        {Input::Mute, "sound", "Sound on/off"},
        {Input::Menu, "menu", "Menu"},
    }};
    // The player must always be able to reach the menu and choose in it.
    static constexpr std::array<Input::Button, 2> kNeverUnbound = {Input::Menu, Input::A};

    // A line of the text that could not be used, and why.
    struct Problem {
        int line = 0;  // from 1; 0 for the text as a whole
        std::string what;
    };

    // The design's tables with the frame's own keys and button on top (Input::bind_frame_buttons).
    static Settings defaults();

    // Every line that can be used is; each one that cannot leaves its setting at the default
    // and adds a Problem. Never throws.
    static Settings parse(std::string_view text, std::vector<Problem>& problems);
    // The whole file, comments first.
    std::string to_text() const;
    // "file:line: what", the one line the player reads on stderr.
    static std::string describe(const std::string& file, const Problem& problem);

    // Makes `input`'s keys and buttons exactly these, through bind_key and bind_pad.
    void apply(Input& input) const;

    // The keys and controller buttons of one button, in a stable order (defaults first).
    std::vector<SDL_Scancode> keys_of(Input::Button button) const;
    std::vector<SDL_GameControllerButton> pads_of(Input::Button button) const;
    // An empty string when the menu and confirm can still be reached; otherwise what is missing.
    std::string lock_out() const;

    // Names as the file writes them: SDL's scancode and controller button names.
    static std::string key_name(SDL_Scancode key);
    static std::string pad_name(SDL_GameControllerButton button);

    bool operator==(const Settings&) const = default;

    bool sound = true;
    int volume = kMaxVolume;
    bool fullscreen = false;
    bool reduce_motion = false;
    Input::KeyBinds keys;  // every key the game answers to
    Input::PadBinds pads;  // every controller button it answers to
};

/*
 * Builds the text that the help and version switches print. help lists the switches with each name
 * padded to one column, says where settings are kept, then gives one line per entry of
 * Settings::kActions with its bound keys and, after a semicolon, its controller buttons and
 * walking sticks. The helpers in the unnamed namespace turn one button's bindings into
 * comma-separated names: keys_of falls back to "(no key)", while pad_of may return empty, and then
 * help leaves the controller part out.
 */
#include "game/usage.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/game.h"
#include "framework/settings_menu.h"

namespace {

// A stick is one thing to a player, whichever of its two axes walks.
std::string axis_name(std::int32_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: return "left stick";
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY: return "right stick";
    default: {
        const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
        // An axis SDL has no name for shows as "axis" and its number.
        return name != nullptr ? name : "axis " + std::to_string(axis);
    }
    }
}

// The controller's buttons, then the sticks that walk (the menu moves no stick).
std::string pad_of(const Settings& settings, Input::Button button) {
    std::vector<std::string> names;
    for (const SDL_GameControllerButton pad : settings.pads_of(button)) names.push_back(SettingsMenu::pad_label(pad));
    std::vector<std::string> sticks;
    // Only the default stick binds are read, not the settings, so a stick shows whatever the
    // player has rebound.
    for (const auto& [axis, directions] : Input::kDefaultAxisBinds) {
        if (directions.first == button || directions.second == button) sticks.push_back(axis_name(axis));
    }
    // unique drops only neighbouring repeats, so sorting first makes two axes of one stick that
    // walk the same way read "left stick" once.
    std::sort(sticks.begin(), sticks.end());
    sticks.erase(std::unique(sticks.begin(), sticks.end()), sticks.end());
    names.insert(names.end(), sticks.begin(), sticks.end());
    std::string text;
    // The separator goes before every name but the first; no names gives an empty string.
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string keys_of(const Settings& settings, Input::Button button) {
    std::string text;
    for (const SDL_Scancode key : settings.keys_of(button))
        text += (text.empty() ? "" : ", ") + Settings::key_name(key);
    return text.empty() ? "(no key)" : text;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string line(text);
    // The line is at least one longer than the text, so a name as long as the column still keeps a
    // space before its words; a 5-character name at width 18 gets 13 spaces.
    line.resize(std::max(width, line.size() + 1), ' ');
    return line;
}

}  // namespace

namespace Usage {

std::string help(const Settings& settings, bool own, std::string_view settings_file) {
    std::string text =
        "Usage: grotmere [switch]...\n"
        "Walk a shifting cave down to the Kestrillo Amulet and back out.\n"
        "\n"
        "Switches:\n";
    // The continuation lines start with 20 spaces, the 2 of the indent plus the 18-wide column, so
    // they line up under the first line's words.
    text += "  " + padded(std::string(Game::kSeedSwitch) + " N", 18) +
            "start every game of this run from cave N, a whole number from\n"
            "                    0 to 4294967295; the menu (Escape) shows the seed of the\n"
            "                    cave being played, to pass on\n";
    text += "  " + padded(Game::kReduceMotionSwitch, 18) +
            "a still picture for this run: the screen does not shake\n"
            "                    (the settings file is not changed)\n";
    text += "  " + padded(std::string(Game::kHelpSwitch) + ", -h", 18) + "show this and quit\n";
    text += "  " + padded(Game::kVersionSwitch, 18) + "show the version and quit\n";
    text +=
        "\n"
        "Sound, volume, fullscreen, reduced motion and the controls are changed in the\n"
        "menu (Escape) and kept in\n  ";
    text += settings_file.empty() ? "(no per-user folder on this system: nothing is kept)" : std::string(settings_file);
    text += "\n\nControls";
    text += own ? ", as your settings file has them" : "";
    text += " (keys; controller):\n";
    for (const Settings::Action& action : Settings::kActions) {
        // Labels get a 14-wide column, narrower than the switches' 18.
        text += "  " + padded(action.label, 14) + keys_of(settings, action.button);
        const std::string pad = pad_of(settings, action.button);
        if (!pad.empty()) text += "; " + pad;
        text += "\n";
    }
    return text;
}

std::string version() { return std::string("Grotmere ") + GROTMERE_VERSION_TEXT + "\n"; }

}  // namespace Usage

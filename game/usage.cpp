#include "game/usage.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "framework/game.h"

namespace {

// What each button does in this game, in the order a player learns them. B, X, Y, L and R are
// bound but read by no screen, so they are left out.
struct Action {
    Input::Button button;
    std::string_view does;
};
constexpr std::array kActions = {
    Action{Input::Up, "walk up"},
    Action{Input::Down, "walk down"},
    Action{Input::Left, "walk left"},
    Action{Input::Right, "walk right"},
    Action{Input::A, "inspect, turn a story page"},
    Action{Input::Start, "start a game from the story"},
    Action{Input::Select, "show the floor's map"},
    Action{Input::Fullscreen, "fullscreen on or off"},
    Action{Input::Mute, "sound off or on"},
};

// A stick is one thing to a player, whichever of its two axes walks.
std::string axis_name(std::int32_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: return "left stick";
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY: return "right stick";
    default: {
        const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
        return name != nullptr ? name : "axis " + std::to_string(axis);
    }
    }
}

// Names sorted and each once, so that the text is the same whatever order the tables hash into.
std::string joined(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string keys_of(const Input& input, Input::Button button) {
    std::vector<std::string> names;
    for (const auto& [key, bound] : input.key_binds) {
        if (bound == button) names.emplace_back(SDL_GetScancodeName(static_cast<SDL_Scancode>(key)));
    }
    return joined(std::move(names));
}

std::string pad_of(const Input& input, Input::Button button) {
    std::vector<std::string> names;
    for (const auto& [pad_button, bound] : input.pad_binds) {
        if (bound != button) continue;
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(pad_button));
        if (name != nullptr) names.emplace_back(name);
    }
    for (const auto& [axis, directions] : input.axis_binds) {
        if (directions.first != button && directions.second != button) continue;
        names.emplace_back(axis_name(axis));
    }
    return joined(std::move(names));
}

std::string padded(std::string_view text, std::size_t width) {
    std::string line(text);
    line.resize(std::max(width, line.size() + 1), ' ');
    return line;
}

}  // namespace

namespace Usage {

std::string help(const Input& input, std::string_view settings_file) {
    std::string text =
        "Usage: grotmere [switch]...\n"
        "Walk a shifting cave down to the Kestrillo Amulet and back out.\n"
        "\n"
        "Switches:\n";
    text += "  " + padded(std::string(Game::kSeedSwitch) + " N", 18) +
            "start every game of this run from cave N, a whole number from\n"
            "                    0 to 4294967295; the menu (Escape) shows the seed of the\n"
            "                    cave being played, to pass on\n";
    text += "  " + padded(Game::kReduceMotionSwitch, 18) + "a still picture for this run: the screen does not shake\n";
    text += "  " + padded(std::string(Game::kHelpSwitch) + ", -h", 18) + "show this and quit\n";
    text += "  " + padded(Game::kVersionSwitch, 18) + "show the version and quit\n";
    text +=
        "\n"
        "Sound, fullscreen, reduced motion and the controls are changed in the menu\n"
        "(Escape) and kept in\n  ";
    text += settings_file.empty() ? "(no per-user folder on this system: nothing is kept)" : std::string(settings_file);
    text += "\n\nControls (keyboard; controller):\n";
    for (const Action& action : kActions) {
        text += "  " + padded(action.does, 30) + keys_of(input, action.button);
        const std::string pad = pad_of(input, action.button);
        if (!pad.empty()) text += "; " + pad;
        text += "\n";
    }
    return text;
}

std::string version() { return std::string("Grotmere ") + GROTMERE_VERSION_TEXT + "\n"; }

}  // namespace Usage

#pragma once
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <string>
#include <vector>

#include "framework/box.h"
#include "framework/input.h"
#include "framework/menu.h"
#include "framework/settings.h"
#include "framework/text.h"

class Graphics;

// The frame's own menu, drawn over the paused picture: the player's settings, the controls
// and quitting. It only changes a Settings; the frame applies, keeps and saves them.
//
// Main page: Resume, Sound, Volume, Fullscreen, Reduced motion, Controls, Quit (not in the
// browser, where the page is closed instead), then the screen's note. Controls page: one row
// an action with two key places and one controller button; choose one and press the new key
// or button. A key that belongs to another action swaps with the old one, so nothing is lost;
// a change that would leave the menu or confirm out of reach is refused with a line.
class SettingsMenu {
public:
    enum class Result { Open, Close, Quit };
    enum class Item { Resume, Sound, Volume, Fullscreen, ReduceMotion, Controls, Quit };
    enum class Page { Main, Controls };
    // Controls page: the columns of an action's row.
    static constexpr int kKeyPlaces = 2;
    static constexpr int kColumns = kKeyPlaces + 1;  // the last: the controller button

    static constexpr int kLabelWidth = 14;  // characters
    static constexpr int kCellWidth = 12;

    SettingsMenu(const std::string& font, int font_width, int font_height, const std::string& box, int box_cell);

    // Shows the main page with the cursor on Resume; `note` is the screen's line.
    void open(const std::string& note);
    // One step of the player's buttons (Up, Down, Left, Right move; A or Start chooses; B or
    // Menu goes back) and, while waiting for a new key, of the key or button itself.
    Result update(const Input& input, Settings& settings);
    void draw(Graphics& graphics) const;

    bool waiting() const;
    // The entries as shown, for the given settings (what the next draw writes).
    void refresh(const Settings& settings);

    // How the menu names a key (the current layout's name for that place) and a button.
    static std::string key_label(SDL_Scancode key);
    static std::string pad_label(SDL_GameControllerButton button);

    // Puts `key` in key place `index` (or `pad` in the button place) of `action`, swapping with
    // whoever had it. Returns the line telling what happened; `settings` is unchanged when the
    // change is refused.
    static std::string place_key(Settings& settings, Input::Button action, int index, SDL_Scancode key);
    static std::string place_pad(Settings& settings, Input::Button action, SDL_GameControllerButton pad);

    Text text;
    Box box;
    Menu main;
    Menu controls;
    std::vector<Item> items;  // the main page's entries in order
    Page page = Page::Main;
    int column = 0;  // Controls page: 0, 1 the key places, 2 the button
    bool waiting_for_input = false;
    std::string note;
    std::string status;  // the last thing that happened, under the entries
    // The keys named in the hint line: the first of confirm's and of the menu's.
    std::string hint_choose;
    std::string hint_back;
};

/*
 * Runs the pause menu's two pages over a Settings. update turns one step of input into a change to
 * the settings or to the menu's page, cursor, column and status, then calls refresh. refresh
 * rebuilds every entry's text from the settings for draw to show. Rebinding takes two updates:
 * choosing an action cell sets waiting_for_input, and a later update passes the next key or button
 * to place_key or place_pad. Those work on a copy and keep it only when Settings::lock_out reports
 * nothing; open resets page and cursor but does not rebuild the entries.
 */
#include "framework/settings_menu.h"

#include <SDL_keyboard.h>

#include <algorithm>

#include "framework/graphics.h"

namespace {

// The panels, in logical pixels: wide enough for the longest line each page writes.
constexpr int kMainWidth = 384;
constexpr int kControlsWidth = 464;
constexpr int kPadding = 16;
constexpr int kRow = 16;  // Menu's row pitch

// Actions in kActions use their own label, others fall back to the fixed names below, and anything
// else is "None".
const char* label_of(Input::Button button) {
    for (const Settings::Action& action : Settings::kActions) {
        if (action.button == button) return action.label;
    }
    switch (button) {
    case Input::B: return "Button B";
    case Input::X: return "Button X";
    case Input::Y: return "Button Y";
    case Input::L: return "Button L";
    case Input::R: return "Button R";
    default: return "None";
    }
}

std::string on_off(bool on) { return on ? "on" : "off"; }

// Left-aligned in `width` characters, cut to fit.
std::string cell(std::string s, std::size_t width) {
    // Example: cell("Inventory", 6) gives "Invent" and cell("Jump", 6) gives "Jump  ".
    if (s.size() > width) s.resize(width);
    s.resize(width, ' ');
    return s;
}

// Over the columns of the action rows (see refresh).
const std::string kControlsHeading = cell("", SettingsMenu::kLabelWidth) + cell(" Key", SettingsMenu::kCellWidth) +
                                     cell(" Key", SettingsMenu::kCellWidth) + " Button";

// Returns an empty string when the button has no key, and draw then leaves the hint out.
std::string first_key(const Settings& settings, Input::Button button) {
    const auto keys = settings.keys_of(button);
    return keys.empty() ? std::string() : SettingsMenu::key_label(keys.front());
}

}  // namespace

SettingsMenu::SettingsMenu(const std::string& font, int font_width, int font_height, const std::string& box_file,
                           int box_cell)
    : text(font, font_width, font_height), box(box_file, box_cell, box_cell), main(font), controls(font) {
    // This order is the main page's entry order and what main.selected() indexes in update.
    items = {Item::Resume, Item::Sound, Item::Volume, Item::Fullscreen, Item::ReduceMotion, Item::Controls};
#ifndef __EMSCRIPTEN__
    // The browser's page is closed like any other; a game cannot close its own tab.
    items.push_back(Item::Quit);
#endif
}

// Clearing waiting_for_input keeps a prompt left open at the last close from taking the next key
// as a binding.
void SettingsMenu::open(const std::string& screen_note) {
    page = Page::Main;
    main.select(0);
    main.selection = 0;
    waiting_for_input = false;
    note = screen_note;
    status.clear();
}

bool SettingsMenu::waiting() const { return waiting_for_input; }

std::string SettingsMenu::key_label(SDL_Scancode key) {
    // The name the current layout gives the key in that place ("Z" on a German keyboard's Y).
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(key));
    // When the layout gives the key no name, SDL's name for the physical place is used.
    if (name == nullptr || name[0] == '\0') name = SDL_GetScancodeName(key);
    return name;
}

std::string SettingsMenu::pad_label(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L stick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R stick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "L shoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "R shoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad right";
    // Buttons not listed take Settings' own name for them.
    default: return Settings::pad_name(button);
    }
}

namespace {

// The new key or button takes the place of `old` (`none`: an empty place); whoever had it
// gets `old` in return, so a swap between two actions loses neither anything. Keys and
// controller buttons share the table type.
template <typename Code>
std::string place(Settings& settings, Input::KeyBinds Settings::*binds, Input::Button action, Code old, Code fresh,
                  Code none, std::string (*label)(Code)) {
    // Say one action's first key is Z and the player presses X, which a second action has. Z is
    // erased, X goes to the first action and Z to the second, and the line names both. Had the
    // place been empty, the second action would simply lose X, shown as "(was ...)". Pressing a
    // key the action already has, in either place, changes nothing.
    const auto& table = settings.*binds;
    const auto had = table.find(fresh);
    const Input::Button owner = had == table.end() ? Input::None : had->second;
    if (owner == action) return std::string(label_of(action)) + ": unchanged";
    // Changes go to a copy, so a refusal from lock_out leaves settings as they were.
    Settings next = settings;
    auto& changed = next.*binds;
    // When the new key was free, the old key is dropped and left bound to nothing.
    if (old != none) changed.erase(old);
    changed[fresh] = action;
    std::string line = std::string(label_of(action)) + ": " + label(fresh);
    if (owner != Input::None && old != none) {
        changed[old] = owner;
        line += ", " + std::string(label_of(owner)) + ": " + label(old);
    } else if (owner != Input::None) {
        line += std::string(" (was ") + label_of(owner) + ")";
    }
    if (const std::string locked = next.lock_out(); !locked.empty()) return "Refused: " + locked;
    settings = next;
    return line;
}

}  // namespace

std::string SettingsMenu::place_key(Settings& settings, Input::Button action, int index, SDL_Scancode key) {
    const auto mine = settings.keys_of(action);
    // An index past the action's bound keys means an empty place, so the new key is added instead
    // of swapped.
    const SDL_Scancode old = index < static_cast<int>(mine.size()) ? mine[index] : SDL_SCANCODE_UNKNOWN;
    return place(settings, &Settings::keys, action, old, key, SDL_SCANCODE_UNKNOWN, &SettingsMenu::key_label);
}

std::string SettingsMenu::place_pad(Settings& settings, Input::Button action, SDL_GameControllerButton pad) {
    const auto mine = settings.pads_of(action);
    // Only the action's first controller button is replaced, as it is the only one shown.
    const SDL_GameControllerButton old = mine.empty() ? SDL_CONTROLLER_BUTTON_INVALID : mine.front();
    return place(settings, &Settings::pads, action, old, pad, SDL_CONTROLLER_BUTTON_INVALID, &SettingsMenu::pad_label);
}

SettingsMenu::Result SettingsMenu::update(const Input& input, Settings& settings) {
    if (waiting_for_input) {
        // The key or button itself, bound or not; the other kind leaves things as they were.
        const Input::Button action = Settings::kActions[controls.selected()].button;
        const bool key = input.last_key != SDL_SCANCODE_UNKNOWN;
        const bool pad = input.last_pad != SDL_CONTROLLER_BUTTON_INVALID;
        // A key is taken only in the two key columns and a button only in the button column. The
        // wrong kind cancels with "Unchanged"; a step with neither keeps waiting and skips the
        // refresh.
        if (column < kKeyPlaces && key) {
            status = place_key(settings, action, column, input.last_key);
        } else if (column == kKeyPlaces && pad) {
            status = place_pad(settings, action, input.last_pad);
        } else if (key || pad) {
            status = "Unchanged";
        } else {
            return Result::Open;
        }
        waiting_for_input = false;
        refresh(settings);
        return Result::Open;
    }

    // Up and Down move the cursor before the selection is read, so a choose in the same step acts
    // on the entry just reached.
    const bool back = input.pressed(Input::Menu) || input.pressed(Input::B);
    const bool choose = input.pressed(Input::A) || input.pressed(Input::Start);
    const int step = input.pressed(Input::Right) ? 1 : input.pressed(Input::Left) ? -1 : 0;
    if (input.pressed(Input::Up)) (page == Page::Main ? main : controls).prev();
    if (input.pressed(Input::Down)) (page == Page::Main ? main : controls).next();

    if (page == Page::Main) {
        const Item item = items[main.selected()];
        if (back) return Result::Close;
        if (item == Item::Volume && (step != 0 || choose)) {
            // Choosing steps up and wraps, for a player with only the one button.
            const int level = step != 0 ? settings.volume + step : (settings.volume + 1) % (Settings::kMaxVolume + 1);
            settings.volume = std::clamp(level, 0, Settings::kMaxVolume);
        } else if (choose || step != 0) {
            switch (item) {
            case Item::Sound: settings.sound = !settings.sound; break;
            case Item::Fullscreen: settings.fullscreen = !settings.fullscreen; break;
            case Item::ReduceMotion: settings.reduce_motion = !settings.reduce_motion; break;
            default: break;
            }
            if (choose && item == Item::Resume) return Result::Close;
            if (choose && item == Item::Quit) return Result::Quit;
            if (choose && item == Item::Controls) {
                page = Page::Controls;
                // The controls page opens on its first row and first column.
                controls.selection = 0;
                column = 0;
                status.clear();
            }
        }
    } else {
        // Rows below kActions.size() are actions, kActions.size() is Reset to defaults, and the
        // row after it is Back, matching the entries refresh adds.
        const unsigned int row = controls.selected();
        const bool action_row = row < Settings::kActions.size();
        // Escape, or choosing the last row (Back), which follows the actions and Reset.
        if (back || (choose && row > Settings::kActions.size())) {
            page = Page::Main;
            status.clear();
        } else if (action_row && step != 0) {
            // Column moves stop at the ends rather than wrapping.
            column = std::clamp(column + step, 0, kColumns - 1);
        } else if (choose && action_row) {
            waiting_for_input = true;
            const std::string label = Settings::kActions[row].label;
            status = column < kKeyPlaces ? "Press a key for " + label + " (a button cancels)"
                                         : "Press a button for " + label + " (a key cancels)";
        } else if (choose && row == Settings::kActions.size()) {
            // Only keys and controller buttons are reset; sound, volume and the other settings are
            // kept.
            const Settings fresh = Settings::defaults();
            settings.keys = fresh.keys;
            settings.pads = fresh.pads;
            status = "Controls reset to defaults";
        }
    }
    // Every path that does not return early rebuilds the entries, so the next draw shows this
    // step's changes.
    refresh(settings);
    return Result::Open;
}

void SettingsMenu::refresh(const Settings& settings) {
    main.entries.clear();
    for (Item item : items) {
        switch (item) {
        case Item::Resume: main.add_entry("Resume"); break;
        case Item::Sound: main.add_entry("Sound: " + on_off(settings.sound)); break;
        case Item::Volume:
            main.add_entry("Volume: < " + std::to_string(settings.volume) + " > of " +
                           std::to_string(Settings::kMaxVolume));
            break;
        case Item::Fullscreen: main.add_entry("Fullscreen: " + on_off(settings.fullscreen)); break;
        case Item::ReduceMotion: main.add_entry("Reduced motion: " + on_off(settings.reduce_motion)); break;
        case Item::Controls: main.add_entry("Controls"); break;
        case Item::Quit: main.add_entry("Quit"); break;
        }
    }
    controls.entries.clear();
    for (std::size_t row = 0; row < Settings::kActions.size(); ++row) {
        const Input::Button button = Settings::kActions[row].button;
        const auto keys = settings.keys_of(button);
        const auto pads = settings.pads_of(button);
        std::string line = cell(Settings::kActions[row].label, kLabelWidth);
        for (int c = 0; c < kColumns; ++c) {
            std::string name;
            // Columns 0 and 1 show the action's first two keys and column 2 its first button. An
            // empty place shows "-".
            if (c < kKeyPlaces && c < static_cast<int>(keys.size())) name = key_label(keys[c]);
            if (c == kKeyPlaces && !pads.empty()) name = pad_label(pads.front());
            if (name.empty()) name = "-";
            // The cell under the cursor is bracketed and shows "..." while a new key is awaited.
            // Other cells get a leading space, keeping the columns under kControlsHeading.
            const bool here = row == controls.selected() && c == column;
            if (here && waiting_for_input) name = "...";
            line += cell(here ? "[" + name + "]" : " " + name, kCellWidth);
        }
        controls.add_entry(line);
    }
    controls.add_entry("Reset to defaults");
    controls.add_entry("Back");
    hint_choose = first_key(settings, Input::A);
    hint_back = first_key(settings, Input::Menu);
}

void SettingsMenu::draw(Graphics& graphics) const {
    const bool on_main = page == Page::Main;
    const Menu& menu = on_main ? main : controls;
    const int width = on_main ? kMainWidth : kControlsWidth;
    const int extra = on_main ? 0 : 1;  // the controls' column headings
    // Heading, gap, entries, gap, note, status, hint.
    const int height = 2 * kPadding + kRow * (2 + extra + static_cast<int>(menu.entries.size()) + 4);
    const int x = (graphics.width() - width) / 2;
    const int y = (graphics.height() - height) / 2;
    box.draw(graphics, x, y, width, height);
    const int center = x + width / 2;
    int row = y + kPadding;
    text.draw(graphics, on_main ? "Paused" : "Controls", center, row, Text::Center);
    row += 2 * kRow;
    if (!on_main) {
        text.draw(graphics, kControlsHeading, x + kPadding + kRow, row, Text::Left);
        row += kRow;
    }
    menu.draw(graphics, x + kPadding, row);
    // The one extra row is the gap after the entries.
    row += kRow * (static_cast<int>(menu.entries.size()) + 1);
    if (on_main && !note.empty()) text.draw(graphics, note, center, row, Text::Center);
    // The note's row is counted even when it is empty or on the controls page, so status and hint
    // keep their places.
    row += kRow;
    if (!status.empty()) text.draw(graphics, status, center, row, Text::Center);
    row += kRow;
    const std::string hint = hint_choose + ": choose   " + hint_back + ": back";
    // The hint is left out while a new key is awaited, or when confirm or the menu has no key.
    if (!waiting_for_input && !hint_choose.empty() && !hint_back.empty()) {
        text.draw(graphics, hint, center, row, Text::Center);
    }
}

/*
 * Turns the player's settings to and from TOML text and pushes them into an Input. Defaults come
 * from a fresh Input with the frame buttons bound. parse reads one line at a time through
 * SettingsLine and sets the scalar values at once. It holds the key and button lists until every
 * line is read, so that bind_lines can drop any list given twice, settle clashes in file order and
 * then restore kNeverUnbound. to_text writes every bindable by the same names that parse accepts,
 * using keys_of and pads_of.
 */
#include "framework/settings.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "framework/settings_line.h"

// How the text is read: line by line (SettingsLine), so that one bad line costs the player
// that setting only, never every line after it. A value spread over several lines is
// therefore refused.

namespace {

// Everything the file may bind: the player's actions, then the design's buttons that no
// screen reads, so that the keys the menu moves between them are written down too.
struct Bindable {
    // The Input button this name binds.
    Input::Button button;
    // The name used on the left of a line in the file.
    const char* name;
};
// Rebuilt on each call: the 10 actions in kActions order, then the 5 unused buttons, which makes
// 15 entries, in the order to_text writes them.
std::vector<Bindable> bindables() {
    std::vector<Bindable> all;
    for (const Settings::Action& action : Settings::kActions) all.push_back({action.button, action.name});
    for (auto [button, name] :
         {std::pair{Input::B, "b"}, {Input::X, "x"}, {Input::Y, "y"}, {Input::L, "l"}, {Input::R, "r"}}) {
        all.push_back({button, name});
    }
    return all;
}

// Maps a file name to its button, so "confirm" gives Input::A; an unknown name gives nullopt.
std::optional<Input::Button> button_named(std::string_view name) {
    for (const Bindable& b : bindables()) {
        if (name == b.name) return b.button;
    }
    return std::nullopt;
}

// The menu label of a button; buttons outside kActions, such as B or L, read as "another button"
// in messages.
const char* name_of(Input::Button button) {
    for (const Settings::Action& action : Settings::kActions) {
        if (action.button == button) return action.label;
    }
    return "another button";
}

// Strips spaces, tabs and carriage returns, so a line ending in CRLF reads like one ending in LF;
// an all-blank line gives an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Which button took a key or pad code, and on which line, so that a later clash can name both.
struct Claim {
    Input::Button button;
    int line;
};

// The names of one list value: all strings, each known, none twice. Empty optional: refused,
// with `why` filled in.
template <typename Code>
std::optional<std::vector<Code>> read_names(const SettingsLine& value, Code (*lookup)(const char*), Code unknown,
                                            const char* kind, std::string& why) {
    // The hint matches the list kind: key lists are shown with "Space", button lists with "a".
    if (value.kind != SettingsLine::Kind::Strings) {
        why = std::string("expected a list of ") + kind + " names in quotes, like [\"" +
              (std::string_view(kind) == "key" ? "Space" : "a") + "\"]";
        return std::nullopt;
    }
    std::vector<Code> codes;
    for (const std::string& name : value.strings) {
        const Code code = lookup(name.c_str());
        // lookup returns the sentinel `unknown` for a name it does not know, and the whole list is
        // refused.
        if (code == unknown) {
            why = std::string("no ") + kind + " is named \"" + name + "\"";
            return std::nullopt;
        }
        // A duplicate also refuses the whole list, so ["W", "W"] keeps the defaults rather than
        // binding W once.
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
            why = "\"" + name + "\" is listed twice";
            return std::nullopt;
        }
        codes.push_back(code);
    }
    return codes;
}

// Wrappers that give SDL's lookups the function-pointer shape read_names takes.
SDL_Scancode scancode_named(const char* name) { return SDL_GetScancodeFromName(name); }

SDL_GameControllerButton pad_named(const char* name) { return SDL_GameControllerGetButtonFromString(name); }

}  // namespace

Settings Settings::defaults() {
    // Only the binding tables come from Input; sound, volume, fullscreen and reduce_motion keep
    // their member defaults.
    Input input;
    input.bind_frame_buttons();
    Settings settings;
    settings.keys = input.key_binds;
    settings.pads = input.pad_binds;
    return settings;
}

std::string Settings::key_name(SDL_Scancode key) { return SDL_GetScancodeName(key); }

std::string Settings::pad_name(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    // A null name from SDL becomes an empty string.
    return name == nullptr ? std::string() : name;
}

std::vector<SDL_Scancode> Settings::keys_of(Input::Button button) const {
    // The design's order first (its first key is the one it lists first), then by scancode.
    std::vector<SDL_Scancode> result;
    // A reverse lookup: every binding is scanned, and those bound to `button` are kept.
    for (const auto& [key, bound] : keys) {
        if (bound == button) result.push_back(static_cast<SDL_Scancode>(key));
    }
    // Sorting makes the result independent of the table's iteration order, so to_text writes the
    // same list for the same bindings.
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<SDL_GameControllerButton> Settings::pads_of(Input::Button button) const {
    std::vector<SDL_GameControllerButton> result;
    for (const auto& [pad, bound] : pads) {
        if (bound == button) result.push_back(static_cast<SDL_GameControllerButton>(pad));
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::string Settings::lock_out() const {
    // The first missing button in kNeverUnbound order is reported, so Menu is named before
    // confirm.
    for (Input::Button button : kNeverUnbound) {
        if (keys_of(button).empty() && pads_of(button).empty()) {
            return std::string(name_of(button)) + " needs a key or a button";
        }
    }
    return {};
}

void Settings::apply(Input& input) const {
    // Unbind what these settings do not have, then bind what they do: the input ends up with
    // exactly these tables, however it started.
    std::vector<std::int32_t> stale;
    // Stale keys are gathered before any bind_key call, so the walk over input.key_binds never
    // runs while input is being rebound.
    for (const auto& [key, button] : input.key_binds) {
        if (!keys.contains(key)) stale.push_back(key);
    }
    for (std::int32_t key : stale) input.bind_key(static_cast<SDL_Scancode>(key), Input::None);
    for (const auto& [key, button] : keys) input.bind_key(static_cast<SDL_Scancode>(key), button);
    // The same vector is reused for the pad table.
    stale.clear();
    for (const auto& [pad, button] : input.pad_binds) {
        if (!pads.contains(pad)) stale.push_back(pad);
    }
    for (std::int32_t pad : stale) input.bind_pad(static_cast<SDL_GameControllerButton>(pad), Input::None);
    for (const auto& [pad, button] : pads) input.bind_pad(static_cast<SDL_GameControllerButton>(pad), button);
}

std::string Settings::describe(const std::string& file, const Problem& problem) {
    std::string where = file.empty() ? std::string("settings") : file;
    if (problem.line > 0) where += ":" + std::to_string(problem.line);
    return where + ": " + problem.what;
}

namespace {

// Written first by to_text; parse skips it because every line of it is a comment or blank.
const char kHeader[] =
    "# Grotmere's settings. The game rewrites this file whenever a setting changes in its menu\n"
    "# (Escape) or by its own keys (F, M). You may edit it while the game is closed: one setting\n"
    "# a line. A line the game cannot use is named when it starts, and that setting keeps its\n"
    "# default; the file it could not read whole is kept as settings.toml.bak.\n"
    "\n";

// Opens with a blank line to part it from the scalar settings above.
const char kKeysHeader[] =
    "\n"
    "# The keys of each action, by SDL's name of the key's place on a US keyboard (\"W\" is the\n"
    "# key left of E whatever your layout prints on it). An empty list [] leaves the action\n"
    "# without keys; \"menu\" and \"confirm\" must keep a key or a controller button.\n"
    "# up, down, left, right: walk. confirm: read, inspect, turn a page. start: start a game.\n"
    "# map: show the floor's map. fullscreen, sound: switch them. menu: open this menu.\n"
    "# b, x, y, l, r: buttons the game does not use.\n"
    "[keys]\n";

const char kButtonsHeader[] =
    "\n"
    "# The controller buttons of each action, by SDL's names: a b x y (by place: a bottom,\n"
    "# b right, x left, y top), back, guide, start, leftstick, rightstick, leftshoulder,\n"
    "# rightshoulder, dpup, dpdown, dpleft, dpright, misc1, paddle1 to paddle4, touchpad.\n"
    "# The sticks always walk.\n"
    "[buttons]\n";

// `[ "a", "b" ]`, or `[]` for none.
std::string list_text(const std::vector<std::string>& names) {
    // An empty list is written as "[]", which parse reads as an action with no keys.
    if (names.empty()) return "[]";
    std::string out = "[ ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += toml_quoted(names[i]);
    }
    return out + " ]";
}

const char* flag_text(bool on) { return on ? "true" : "false"; }

}  // namespace

// Written in order: the scalars, then [keys] with one line for each of the 15 bindables, then
// [buttons] with the same 15 names; an action with nothing bound still gets its own line.
std::string Settings::to_text() const {
    std::string out = kHeader;
    out += "# Music: true to hear it, false for silence (the M key switches it too).\n";
    out += std::string("sound = ") + flag_text(sound) + "\n";
    out += "# Music volume in tenths: 0 (silent) to 10 (full).\n";
    out += "volume = " + std::to_string(volume) + "\n";
    out += "# true starts the game filling the screen (the F key switches it too).\n";
    out += std::string("fullscreen = ") + flag_text(fullscreen) + "\n";
    out += "# true keeps the picture still: no shaking when the cave quakes.\n";
    out += std::string("reduce_motion = ") + flag_text(reduce_motion) + "\n";
    out += kKeysHeader;
    for (const Bindable& b : bindables()) {
        std::vector<std::string> names;
        // Names come from keys_of, so they are sorted by scancode.
        for (SDL_Scancode key : keys_of(b.button)) names.push_back(key_name(key));
        out += std::string(b.name) + " = " + list_text(names) + "\n";
    }
    out += kButtonsHeader;
    for (const Bindable& b : bindables()) {
        std::vector<std::string> names;
        for (SDL_GameControllerButton pad : pads_of(b.button)) names.push_back(pad_name(pad));
        out += std::string(b.name) + " = " + list_text(names) + "\n";
    }
    return out;
}

Settings Settings::parse(std::string_view text, std::vector<Problem>& problems) {
    // Every setting starts at its default; a bad line simply leaves that default in place.
    Settings result = defaults();
    // An unchanged copy, used to restore a scalar given twice and a never-unbound action left with
    // nothing.
    const Settings fallback = result;
    enum class Section { Top, Keys, Buttons, Unknown };
    Section section = Section::Top;
    // Holds "[keys]" or "[buttons]" for tables, "keys.up" or "buttons.up" for lists, and the bare
    // name for top-level scalars, so "sound" at the top differs from "sound" under [keys].
    std::set<std::string> seen;  // "section.name", for settings given twice
    // The list names given more than once; bind_lines drops every list with one of these names,
    // not just the later ones.
    std::set<std::string> twice;
    // The lists the file gives, in order; applied once every line is read.
    std::vector<std::pair<int, std::pair<Input::Button, std::vector<SDL_Scancode>>>> key_lines;
    std::vector<std::pair<int, std::pair<Input::Button, std::vector<SDL_GameControllerButton>>>> pad_lines;

    int number = 0;
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark, as some editors write
    // number counts every line, comments and blanks included, so each Problem points at a real
    // line of the file.
    while (start < text.size()) {
        ++number;
        std::size_t end = text.find('\n', start);
        // The last line may have no newline.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        // Past the final newline, start becomes text.size() + 1, which ends the loop.
        start = end + 1;
        const std::string_view line = trim(raw);
        // Comments and blank lines are skipped before the UTF-8 check, so bad bytes inside a
        // comment are never reported.
        if (line.empty() || line.front() == '#') continue;
        auto problem = [&](std::string what) { problems.push_back({number, std::move(what)}); };
        // The raw line is checked, so bytes that trim removed are still tested.
        if (!valid_utf8(raw)) {
            problem("not UTF-8 text");
            continue;
        }
        SettingsLine read;
        std::string why;
        if (!SettingsLine::read(line, read, why)) {
            problem("cannot be read: " + why);
            continue;
        }
        if (read.kind == SettingsLine::Kind::Blank) continue;
        if (read.kind == SettingsLine::Kind::Table) {
            const std::string& name = read.name;
            if (name == "keys") {
                section = Section::Keys;
            } else if (name == "buttons") {
                section = Section::Buttons;
            } else {
                section = Section::Unknown;
                problem("no table is named [" + name + "]: its lines are left out");
                continue;
            }
            // A repeated table is reported, but it still switches the section, so its lines are
            // read and any name that repeats is caught as given twice.
            if (!seen.insert("[" + name + "]").second) problem("[" + name + "] is given twice");
            continue;
        }
        if (section == Section::Unknown) continue;
        const std::string& name = read.name;
        const SettingsLine& value = read;
        const std::string full = (section == Section::Keys      ? "keys."
                                  : section == Section::Buttons ? "buttons."
                                                                : "") +
                                 name;
        // On a repeat, a top-level scalar already set from its first line goes back to its
        // default, and the name is added to `twice` for bind_lines.
        if (!seen.insert(full).second) {
            problem(name + " is given twice: its default is used");
            twice.insert(full);
            if (name == "sound") result.sound = fallback.sound;
            if (name == "volume") result.volume = fallback.volume;
            if (name == "fullscreen") result.fullscreen = fallback.fullscreen;
            if (name == "reduce_motion") result.reduce_motion = fallback.reduce_motion;
            continue;
        }
        if (section == Section::Top) {
            if (name == "sound" || name == "fullscreen" || name == "reduce_motion") {
                if (value.kind != SettingsLine::Kind::Bool) {
                    problem(name + " must be true or false");
                    continue;
                }
                (name == "sound"        ? result.sound
                 : name == "fullscreen" ? result.fullscreen
                                        : result.reduce_motion) = value.flag;
            } else if (name == "volume") {
                // The range is 0 to kMaxVolume, so 11 or -1 is refused and the volume keeps its
                // default.
                if (value.kind != SettingsLine::Kind::Integer || value.integer < 0 || value.integer > kMaxVolume) {
                    problem("volume must be a whole number from 0 to " + std::to_string(kMaxVolume));
                    continue;
                }
                result.volume = static_cast<int>(value.integer);
            } else {
                problem("no setting is named " + name);
            }
            continue;
        }
        // Both sections use the same 15 names from bindables.
        const std::optional<Input::Button> button = button_named(name);
        if (!button) {
            problem(std::string("no action is named ") + name);
            continue;
        }
        // Cleared so that the message holds only read_names' reason.
        why.clear();
        if (section == Section::Keys) {
            auto codes = read_names(value, scancode_named, SDL_SCANCODE_UNKNOWN, "key", why);
            if (!codes) {
                problem(name + ": " + why + "; its default keys are used");
                continue;
            }
            // Kept with its line number and bound only after the loop, so that a later repeat of
            // the same name can still cancel this list.
            key_lines.push_back({number, {*button, std::move(*codes)}});
        } else {
            auto codes = read_names(value, pad_named, SDL_CONTROLLER_BUTTON_INVALID, "button", why);
            if (!codes) {
                problem(name + ": " + why + "; its default buttons are used");
                continue;
            }
            pad_lines.push_back({number, {*button, std::move(*codes)}});
        }
    }

    // A list the file gives twice counts for neither; then each list replaces its action's
    // defaults, taking its keys from whoever had them by default. A key claimed by two lines
    // stays with the first, and the second line is refused whole.
    std::map<Input::Button, int> changed_at;  // the last line that took keys from a button
    // One pass over the kept lists of a section, in file order, binding each into `binds`
    // (result.keys or result.pads).
    auto bind_lines = [&](auto& lines, auto& binds, const char* section_name, const char* kind) {
        // Each section has its own claims, so a key and a pad code never clash with each other.
        std::map<std::int32_t, Claim> claimed;
        for (auto& [line, entry] : lines) {
            // Named copies: the browser's compiler (clang 14) lets no lambda capture a structured binding.
            const Input::Button button = entry.first;
            const auto& codes = entry.second;
            const std::string name = [&] {
                for (const Bindable& b : bindables()) {
                    if (b.button == button) return std::string(b.name);
                }
                return std::string();
            }();
            if (twice.contains(std::string(section_name) + "." + name)) continue;
            std::string clash;
            for (auto code : codes) {
                if (auto it = claimed.find(code); it != claimed.end()) {
                    clash = "the " + std::string(kind) + " is already given to " + name_of(it->second.button) +
                            " on line " + std::to_string(it->second.line);
                }
            }
            if (!clash.empty()) {
                problems.push_back({line, name + ": " + clash + "; its defaults are used"});
                continue;
            }
            for (auto code : codes) {
                claimed[code] = {button, line};
                // A code taken from another button, whether by default or from an earlier line,
                // marks that button as changed here, so a never-unbound message can point at this
                // line.
                if (auto owner = binds.find(code); owner != binds.end()) changed_at[owner->second] = line;
            }
            changed_at[button] = line;
            // All of this button's earlier bindings go before its new codes are set, and assigning
            // a code moves it away from its old owner. Defaults of confirm = Z and Return with
            // confirm = ["Space"] leave Space only.
            std::erase_if(binds, [&](const auto& bind) { return bind.second == button; });
            for (auto code : codes) binds[code] = button;
        }
    };
    // Keys are bound before buttons, and both update changed_at, so a button keeps the line
    // handled last.
    bind_lines(key_lines, result.keys, "keys", "key");
    bind_lines(pad_lines, result.pads, "buttons", "button");

    // Never out of reach: an action that must keep a way in gets its defaults back.
    for (Input::Button button : kNeverUnbound) {
        if (!result.keys_of(button).empty() || !result.pads_of(button).empty()) continue;
        // 0 when no line touched the button, which describe shows with no line number.
        const int line = changed_at.contains(button) ? changed_at[button] : 0;
        problems.push_back(
            {line, std::string(name_of(button)) + " would have no key and no button: its defaults are used"});
        // The defaults are assigned back over whatever now holds those codes, so another action
        // loses any of them that it took.
        for (SDL_Scancode key : fallback.keys_of(button)) result.keys[key] = button;
        for (SDL_GameControllerButton pad : fallback.pads_of(button)) result.pads[pad] = button;
    }
    return result;
}

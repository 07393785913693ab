#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line of the settings file, read as TOML. Only what the file uses is read: blank lines,
// comments, [table] headers, and `name = value` with a bare name and a value that is true or
// false, a decimal whole number, a basic string "..." or a one-line list of basic strings,
// with a # comment after it if the player likes. Anything else TOML allows (literal strings,
// floats, dates, hex numbers, dotted or quoted names, inline tables, lists over several
// lines) is refused with a reason, never read as something else.
//
// The game reads its settings with this on every platform, not with a TOML library: toml++'s
// parser and the stream library it needs made up 160 KB of the browser's code, over the
// phone's budget. toml++ stays the tests' yardstick for what this reads.
struct SettingsLine {
    enum class Kind { Blank, Table, Bool, Integer, String, Strings };
    Kind kind = Kind::Blank;
    std::string name;  // the table's or the setting's
    bool flag = false;
    std::int64_t integer = 0;
    std::vector<std::string> strings;  // one for Kind::String

    // False when the line is refused; `why` then says what was found, briefly.
    static bool read(std::string_view line, SettingsLine& out, std::string& why);
};

// `text` as a TOML basic string, quotes included, with the escapes SettingsLine reads back.
std::string toml_quoted(std::string_view text);

// Well-formed UTF-8 without overlong forms, surrogates or code points past U+10FFFF.
bool valid_utf8(std::string_view s);

/*
 * Checks SettingsLine::read against toml++ as a reference reader, one line at a time. yardstick
 * turns toml++'s parse of a single line into a SettingsLine, or into nothing when toml++ refuses
 * it or yields a value with no matching kind; expect_same then compares every field. Accepted
 * lines must read the same by both. Refused lines must give a reason holding an expected phrase,
 * with a flag for whether toml++ accepts them. Text quoted by toml_quoted and the whole file from
 * Settings::to_text are read back through both readers.
 */
#include "framework/settings_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/settings.h"

// Must come before the include, so that toml::parse returns a parse_result tested as a bool
// instead of throwing on bad input.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace {

using Kind = SettingsLine::Kind;

// What toml++ makes of one line, in SettingsLine's terms; nothing when it refuses the line or
// reads a value SettingsLine has no kind for.
std::optional<SettingsLine> yardstick(std::string_view line) {
    toml::parse_result parsed = toml::parse(line);
    if (!parsed) return std::nullopt;
    const toml::table& table = parsed.table();
    SettingsLine out;
    // No key at all, as for a blank or comment-only line, maps to a default SettingsLine.
    if (table.empty()) return out;
    if (table.size() != 1) return std::nullopt;
    out.name = std::string(table.begin()->first.str());
    const toml::node& value = table.begin()->second;
    // An inline table such as t = { } also yields a table value, so only a line whose first
    // non-blank character is '[' counts as a header, and only one with nothing inside it.
    const auto first = line.find_first_not_of(" \t");
    if (line[first] == '[') {
        if (!value.is_table() || !value.as_table()->empty()) return std::nullopt;
        out.kind = Kind::Table;
    } else if (value.is_boolean()) {
        out.kind = Kind::Bool;
        // value<T>() gives an optional, and the type check just above makes it present before the
        // dereference.
        out.flag = *value.value<bool>();
    } else if (value.is_integer()) {
        out.kind = Kind::Integer;
        out.integer = *value.value<std::int64_t>();
    } else if (value.is_string()) {
        out.kind = Kind::String;
        out.strings.push_back(*value.value<std::string>());
    } else if (value.is_array()) {
        out.kind = Kind::Strings;
        for (const toml::node& item : *value.as_array()) {
            if (!item.is_string()) return std::nullopt;
            out.strings.push_back(*item.value<std::string>());
        }
    } else {
        // Floats, dates, times and inline tables have no kind here.
        return std::nullopt;
    }
    return out;
}

// Compares every field, not only those the kind uses, so both readers must leave unused fields at
// SettingsLine's defaults.
void expect_same(const SettingsLine& ours, const SettingsLine& theirs) {
    EXPECT_EQ(static_cast<int>(ours.kind), static_cast<int>(theirs.kind));
    EXPECT_EQ(ours.name, theirs.name);
    EXPECT_EQ(ours.flag, theirs.flag);
    EXPECT_EQ(ours.integer, theirs.integer);
    EXPECT_EQ(ours.strings, theirs.strings);
}

// Read by both, to the same value.
void expect_read_as_toml_does(std::string_view line) {
    SCOPED_TRACE(std::string(line));
    SettingsLine ours;
    std::string why;
    // An ASSERT here returns from this helper only, so the calling loop goes on to its next line.
    ASSERT_TRUE(SettingsLine::read(line, ours, why)) << why;
    const std::optional<SettingsLine> theirs = yardstick(line);
    ASSERT_TRUE(theirs.has_value()) << "toml++ does not read it";
    expect_same(ours, *theirs);
}

TEST(SettingsLine, ReadsWhatTomlReadsTheSameWay) {
    // Covers blank and comment lines, spaced table headers, booleans, signed and underscored
    // integers at the 64-bit limits, all-digit keys, empty and trailing-comma arrays, every escape
    // and raw UTF-8.
    for (const char* line : {
             "",
             "   \t",
             "# a comment",
             "\t# after a tab, with \"quotes\" and [brackets] = 1",
             "[keys]",
             "[ buttons ]  # a comment after a table",
             "sound = true",
             "sound=false",
             "  fullscreen\t=\ttrue # on",
             "volume = 10",
             "volume = 0",
             "volume = +7",
             "volume = -3",
             "volume = -0",
             "volume = 1_000_000",
             "volume = 9223372036854775807",
             "volume = -9223372036854775808",
             "with-dash_and_underscore = 3",
             "123 = 4",
             "fullscreen = \"yes\"",
             "s = \"\"",
             "up = []",
             "up = [ ]",
             "up = [\"W\"]",
             "l = [ \"Left Shift\", \"Up\" ]",
             "up = [\"W\",]",
             "up = [\"W\" , \"S\" ,\t]  # two keys",
             "k = [\"a\\\"b\", \"c\\\\d\", \"tab\\there\", \"\\b\\f\\r\\n\"]",
             "k = [\"\\u00e9\", \"\\U0001F600\", \"\\u0041\\u00E9\"]",
             "k = [\"caf\xc3\xa9\", \"a\tb\"]",
             "x = 1 # \xc3\xbcnicode",
         }) {
        expect_read_as_toml_does(line);
    }
}

// Refused, with the reason's telling part; and whether toml++ reads it (a value the file never
// holds) or refuses it too (not TOML at all).
TEST(SettingsLine, RefusesEverythingElseWithAReason) {
    const struct {
        std::string line;
        const char* why;
        // False marks lines that are not TOML at all, such as 007 with its leading zero, 1__0, or
        // 2^63, one past the signed 64-bit range.
        bool toml_reads;
    } cases[] = {
        {"volume = 1.5", "fraction", true},
        {"volume = 1e3", "fraction", true},
        {"volume = 1e-3", "fraction", true},
        {"volume = -inf", "fraction", true},
        {"volume = nan", "fraction", true},
        {"volume = 0x10", "hex", true},
        {"volume = 0o7", "hex, octal", true},
        {"volume = 007", "whole number as TOML", false},
        {"volume = 1__0", "whole number as TOML", false},
        {"volume = 10_", "whole number as TOML", false},
        {"volume = 9223372036854775808", "whole number as TOML", false},
        {"volume = -9223372036854775809", "whole number as TOML", false},
        {"when = 1979-05-27", "dates", true},
        {"when = 07:32:00", "dates", true},
        {"up = ['W']", "single quotes", true},
        {"s = 'x'", "single quotes", true},
        {"s = \"\"\"x\"\"\"", "several lines", true},
        {"up = [\"W\",", "does not end on its line", false},
        {"up = [", "does not end on its line", false},
        {"up = [\"W\"", "does not end on its line", false},
        {"up = [\"W\" # comment", "expected , or ]", false},
        {"up = [1]", "only names in quotes", true},
        {"up = [[\"W\"]]", "only names in quotes", true},
        {"up = [,]", "only names in quotes", false},
        {"up = [\"W\" \"S\"]", "expected , or ]", false},
        {"t = { a = 1 }", "inline tables", true},
        {"keys.up = [\"W\"]", "dotted", true},
        {"keys . up = 1", "dotted", true},
        {"\"up\" = [\"W\"]", "names in quotes", true},
        {"'up' = 1", "names in quotes", true},
        {"[keys.more]", "dotted", true},
        {"[\"keys\"]", "names in quotes", true},
        {"[[keys]]", "lists of tables", true},
        {"[keys", "expected ]", false},
        {"[]", "expected a table name", false},
        {"[keys] x", "unexpected text after the table", false},
        {"volume 4", "expected = after volume", false},
        {"volume =", "no value", false},
        {"volume = # none", "no value", false},
        {"volume = 4 5", "unexpected text after the value", false},
        {"volume = 4 // five", "unexpected text after the value", false},
        {"v = truex", "expected a value", false},
        {"v = TRUE", "expected a value", false},
        {"= 1", "expected a setting", false},
        {"s = \"a\\qb\"", "no escape \\q", false},
        {"s = \"\\e\"", "no escape \\e", false},
        {"s = \"\\x41\"", "no escape \\x", false},
        {"s = \"\\u12\"", "needs 4 hex digits", false},
        {"s = \"\\u12G4\"", "needs 4 hex digits", false},
        {"s = \"\\uD800\"", "names no character", false},
        {"s = \"\\U00110000\"", "names no character", false},
        {"s = \"abc", "does not end on its line", false},
        {"s = \"abc\\", "does not end on its line", false},
        {"s = \"a\x01z\"", "control character in a string", false},
        {"s = \"a\x7fz\"", "control character in a string", false},
        {"# a comment \x01", "control character in a comment", false},
        {"volume = 4 # \x7f", "control character in a comment", false},
        {"s = \"\xff\"", "not UTF-8", false},
        {"\xc3\x28 = 1", "not UTF-8", false},
        {std::string("v = \"a\0b\"", 9), "control character in a string", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SettingsLine read;
        std::string why;
        EXPECT_FALSE(SettingsLine::read(c.line, read, why));
        // why need only contain the phrase, so "hex" and "hex, octal" can both match the same
        // reason.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        toml::parse_result parsed = toml::parse(c.line);
        // parse_result converts to true only when toml++ parsed the line.
        EXPECT_EQ(static_cast<bool>(parsed), c.toml_reads);
    }
}

// What the game writes in quotes, both readers read back as it was.
TEST(SettingsLine, QuotedTextReadsBackExactly) {
    // Covers quotes, backslashes, every short escape, raw bytes 0x01, 0x1f and 0x7f, and
    // multi-byte UTF-8. Raw control bytes in a string are refused, so toml_quoted must write them
    // as escapes for these lines to read back.
    for (const std::string& text :
         {std::string(""), std::string("Left Shift"), std::string("say \"hi\""), std::string("back\\slash"),
          std::string("\t\n\r\b\f"), std::string("\x01\x1f\x7f"), std::string("caf\xc3\xa9 \xf0\x9f\x98\x80")}) {
        SCOPED_TRACE(text);
        // Two copies in one array also test the comma between items.
        const std::string line = "k = [" + toml_quoted(text) + ", " + toml_quoted(text) + "]";
        expect_read_as_toml_does(line);
        SettingsLine read;
        std::string why;
        ASSERT_TRUE(SettingsLine::read(line, read, why)) << why;
        EXPECT_EQ(read.strings, (std::vector<std::string>{text, text}));
    }
}

// The whole file the game writes is TOML that toml++ reads, and each of its lines reads the
// same by both (Settings' own tests read it back into the same settings).
TEST(SettingsLine, TheGamesFileReadsTheSameByBoth) {
    // Moving these settings away from the defaults puts a false sound, a zero volume, added keys
    // and a removed controller button into the written text.
    Settings settings = Settings::defaults();
    settings.sound = false;
    settings.volume = 0;
    settings.keys[SDL_SCANCODE_KP_ENTER] = Input::A;
    settings.keys[SDL_SCANCODE_LSHIFT] = Input::Up;
    settings.pads.erase(SDL_CONTROLLER_BUTTON_GUIDE);
    const std::string text = settings.to_text();
    EXPECT_TRUE(static_cast<bool>(toml::parse(text)));
    std::size_t start = 0;
    int lists = 0;
    // Splits the text at each newline and checks every line on its own.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        expect_read_as_toml_does(line);
        lists += line.find(" = [") != std::string::npos;
    }
    EXPECT_EQ(lists, 30) << "every bindable button's keys and controller buttons";
}

}  // namespace

/*
 * Checks text as UTF-8, reads one line of a TOML settings file into a SettingsLine, and writes
 * text back out as a TOML basic string. SettingsLine::read rejects malformed UTF-8 first, then
 * hands the line to Reader. Reader walks it left to right with a single cursor, going from line()
 * to name(), value(), list() and string(), and ending every accepted form with rest(). Each step
 * either moves the cursor and returns true, or stores a reason in why and returns false. kEscapes
 * is shared by toml_quoted and Reader::string, so what one writes the other reads back.
 */
#include "framework/settings_line.h"

#include <algorithm>
#include <iterator>

// Decodes each multi-byte sequence and refuses it if a byte is not a continuation byte, if it runs
// past the end, or if the code point is overlong, a surrogate or past U+10FFFF. ASCII bytes pass
// one at a time, and an empty view is valid.
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's high bits give the count of continuation bytes and its low bits start
        // the code point. A stray continuation byte (10xxxxxx) or a byte from F8 up is refused.
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must lie inside the view.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            code = (code << 6) | (d & 0x3f);
        }
        // Smallest code point each length may carry. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong. ED A0 80 decodes to U+D800, a surrogate, and is refused too.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

namespace {

// The escapes a basic string spells with one letter, each as the letter and what it stands for:
// the writer and the reader both go by this.
struct Escape {
    char letter;
    char stands_for;
};
constexpr Escape kEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'b', '\b'}, {'t', '\t'},
                               {'n', '\n'}, {'f', '\f'},  {'r', '\r'}};

}  // namespace

std::string toml_quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const auto* escape =
            std::find_if(std::begin(kEscapes), std::end(kEscapes), [c](const Escape& e) { return e.stands_for == c; });
        if (escape != std::end(kEscapes)) {
            out += '\\';
            out += escape->letter;
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

namespace {

// Tab is the one control byte allowed, both in comments and in strings.
bool control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

// The characters of a bare name; value() also collects its token from these.
bool bare(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Writes one code point as 1 to 4 bytes. Callers pass only code points up to U+10FFFF that are not
// surrogates. Example: U+00E9 gives C3 A9.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// TOML's decimal integer: an optional sign, then 0 or a digit 1-9 and more digits, each `_`
// between two digits; within 64 bits.
bool decimal(std::string_view token, std::int64_t& value) {
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty() || !digit(token.front())) return false;
    // A leading zero is allowed only as the whole number, so "0" and "-0" pass and "007" fails.
    if (token.front() == '0' && token.size() > 1) return false;
    std::uint64_t magnitude = 0;
    // A negative value may reach 2^63. For "-9223372036854775808" the last step compares
    // 922337203685477580 with (2^63 - 8) / 10, which equals it, so it passes. Unsigned, the same
    // digits meet (2^63 - 1 - 8) / 10, one less, and are refused.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c == '_') {
            // An underscore needs a digit on each side, so "1__000" and "1_" fail. i is never 0
            // here because the first character was checked to be a digit.
            if (i + 1 >= token.size() || !digit(token[i + 1]) || !digit(token[i - 1])) return false;
            continue;
        }
        if (!digit(c)) return false;
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (limit - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    // Negating in unsigned arithmetic turns a magnitude of 2^63 into the lowest int64 without
    // signed overflow.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Holds the line as a view plus a cursor, so the text must outlive the Reader. peek() reads at the
// cursor unchecked, so every caller tests done() first.
class Reader {
public:
    explicit Reader(std::string_view line) : s_(line) {}

    bool line(SettingsLine& out) {
        // Resetting out makes a blank or comment-only line read as Kind::Blank with empty fields.
        // After a refusal, out keeps whatever was filled in before it.
        out = SettingsLine{};
        skip_space();
        if (done() || peek() == '#') return rest("");
        if (peek() == '[') {
            ++at_;
            // A second [ straight after the first is a header for a list of tables. It is refused
            // rather than read as a table named "[...".
            if (!done() && peek() == '[') return fail("lists of tables [[...]] are not read");
            skip_space();
            if (!name(out.name, "a table name")) return false;
            skip_space();
            if (done() || peek() != ']') return fail("expected ] after the table's name");
            ++at_;
            out.kind = SettingsLine::Kind::Table;
            return rest(" after the table's name");
        }
        if (!name(out.name, "a setting, like volume = 10")) return false;
        skip_space();
        if (done() || peek() != '=') return fail("expected = after " + out.name);
        ++at_;
        skip_space();
        return value(out) && rest(" after the value");
    }

    // The reason for the latest refusal; it stays empty while every step succeeds.
    std::string why;

private:
    bool done() const { return at_ >= s_.size(); }
    char peek() const { return s_[at_]; }
    void skip_space() {
        while (!done() && (peek() == ' ' || peek() == '\t')) ++at_;
    }
    bool fail(std::string reason) {
        why = std::move(reason);
        return false;
    }

    // The name stops at the first non-bare character. Trailing spaces are then skipped, so "a . b"
    // is refused as dotted too.
    bool name(std::string& out, const char* expected) {
        if (!done() && (peek() == '"' || peek() == '\'')) return fail("names in quotes are not read");
        const std::size_t from = at_;
        while (!done() && bare(peek())) ++at_;
        if (at_ == from) return fail(std::string("expected ") + expected);
        out = std::string(s_.substr(from, at_ - from));
        skip_space();
        if (!done() && peek() == '.') return fail("dotted names are not read");
        return true;
    }

    // Spaces, then nothing or a comment.
    bool rest(const char* where) {
        skip_space();
        if (done()) return true;
        // Comment text is checked as well: any control byte other than tab fails the whole line.
        if (peek() != '#') return fail(std::string("unexpected text") + where);
        for (++at_; !done(); ++at_) {
            if (control(static_cast<unsigned char>(peek()))) return fail("a control character in a comment");
        }
        return true;
    }

    bool value(SettingsLine& out) {
        // A # straight after = would otherwise be collected as an empty token.
        if (done() || peek() == '#') return fail("no value after =");
        const char c = peek();
        if (c == '"' || c == '\'') {
            out.kind = SettingsLine::Kind::String;
            out.strings.emplace_back();
            return string(out.strings.back());
        }
        if (c == '[') return list(out);
        if (c == '{') return fail("inline tables {...} are not read");
        const std::size_t from = at_;
        while (!done() && (bare(peek()) || peek() == '+' || peek() == '.' || peek() == ':')) ++at_;
        const std::string_view token = s_.substr(from, at_ - from);
        if (token == "true" || token == "false") {
            out.kind = SettingsLine::Kind::Bool;
            out.flag = token == "true";
            return true;
        }
        if (decimal(token, out.integer)) {
            out.kind = SettingsLine::Kind::Integer;
            return true;
        }
        return fail(kind_of(token));
    }

    // Why a token that is neither true, false nor a decimal integer is refused.
    static std::string kind_of(std::string_view token) {
        // Worked cases: "0x1F" names hex, "-inf" and "1.5" a fraction, and "07:30" and
        // "1979-05-27" a date or time. "007" and "1__0" get the whole-number rules, and "yes" gets
        // the list of accepted values.
        if (token.empty()) return R"(expected a value: true, false, a whole number, "text" or a list ["..."])";
        std::string_view unsigned_part = token;
        if (unsigned_part.front() == '+' || unsigned_part.front() == '-') unsigned_part.remove_prefix(1);
        if (unsigned_part.size() > 1 && unsigned_part[0] == '0' &&
            (unsigned_part[1] == 'x' || unsigned_part[1] == 'o' || unsigned_part[1] == 'b')) {
            return "only decimal whole numbers are read, not hex, octal or binary";
        }
        if (unsigned_part == "inf" || unsigned_part == "nan") return "numbers with a fraction are not read";
        if (token.find(':') != std::string_view::npos) return "dates and times are not read";
        if (digit(unsigned_part.empty() ? ' ' : unsigned_part.front())) {
            if (token.find_first_of(".eE") != std::string_view::npos) return "numbers with a fraction are not read";
            if (unsigned_part.find('-') != std::string_view::npos) return "dates and times are not read";
            return "not a whole number as TOML writes it (no leading zeros, _ only between digits, 64 bits)";
        }
        return R"(expected a value: true, false, a whole number, "text" or a list ["..."])";
    }

    // The kind is Strings even for an empty [], which leaves strings empty. A trailing comma
    // before ] is accepted, and every element must be a quoted string on this line.
    bool list(SettingsLine& out) {
        out.kind = SettingsLine::Kind::Strings;
        ++at_;  // [
        skip_space();
        if (!done() && peek() == ']') {
            ++at_;
            return true;
        }
        while (true) {
            if (done()) return fail("the list does not end on its line (lists over several lines are not read)");
            if (peek() != '"' && peek() != '\'') return fail("a list here holds only names in quotes, like [\"W\"]");
            out.strings.emplace_back();
            if (!string(out.strings.back())) return false;
            skip_space();
            if (done()) return fail("the list does not end on its line (lists over several lines are not read)");
            if (peek() == ',') {
                ++at_;
                skip_space();
                if (!done() && peek() == ']') break;
                continue;
            }
            if (peek() == ']') break;
            return fail("expected , or ] in the list");
        }
        ++at_;  // ]
        return true;
    }

    // A basic string, at its opening quote.
    bool string(std::string& out) {
        // Both quote kinds reach here from value() and list(), and only the double quote is read.
        // The triple-quote test runs before the cursor moves, and "" still reads as an empty
        // string.
        if (peek() == '\'') return fail(R"(strings in single quotes are not read: use "...")");
        if (s_.substr(at_, 3) == R"(""")") return fail("strings over several lines are not read");
        ++at_;
        while (true) {
            if (done()) return fail("the string does not end on its line");
            const char c = peek();
            ++at_;
            if (c == '"') return true;
            // A raw tab is kept, while other control bytes must be escaped. Bytes from 0x80 up are
            // copied as they are, since valid_utf8 already passed the line.
            if (control(static_cast<unsigned char>(c))) return fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (done()) return fail("the string does not end on its line");
            const char e = peek();
            ++at_;
            const auto* escape =
                std::find_if(std::begin(kEscapes), std::end(kEscapes), [e](const Escape& x) { return x.letter == e; });
            if (escape != std::end(kEscapes)) {
                out += escape->stands_for;
                continue;
            }
            switch (e) {
            case 'u':
            case 'U': {
                const std::size_t digits = e == 'u' ? 4 : 8;
                std::uint32_t code = 0;
                for (std::size_t i = 0; i < digits; ++i, ++at_) {
                    if (done())
                        return fail("\\" + std::string(1, e) + " needs " + std::to_string(digits) + " hex digits");
                    const char h = peek();
                    const int v = digit(h)                 ? h - '0'
                                  : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                                  : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                           : -1;
                    if (v < 0)
                        return fail("\\" + std::string(1, e) + " needs " + std::to_string(digits) + " hex digits");
                    code = (code << 4) | static_cast<std::uint32_t>(v);
                }
                if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
                    return fail("\\" + std::string(1, e) + " names no character");
                }
                append_utf8(out, code);
                break;
            }
            default: return fail("no escape \\" + std::string(1, e) + " in a string");
            }
        }
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace

// The whole line is checked as UTF-8 before reading. why is written only on refusal.
bool SettingsLine::read(std::string_view line, SettingsLine& out, std::string& why) {
    if (!valid_utf8(line)) {
        why = "not UTF-8 text";
        return false;
    }
    Reader reader(line);
    if (reader.line(out)) return true;
    why = std::move(reader.why);
    return false;
}

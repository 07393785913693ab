#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Util {

// The folder, under the working folder, that every picture and track is read from.
inline constexpr std::string_view kContentDir = "content/";
// A content file's path: kContentDir + name.
std::string content_path(std::string_view name);

// Hashes an enumeration by its integer value.
struct CastHash {
    template <typename T>
    std::size_t operator()(T value) const noexcept {
        return static_cast<std::size_t>(value);
    }
};

// Four bytes from the operating system's cryptographic source, little-endian.
// Always returns a seed; a failure prints one line and the game goes on with it.
std::uint32_t random_seed();

// A seed the player typed (a command line, a page's address): a whole number from 0 to
// 4294967295 in plain decimal digits and nothing else, or none. Outside input, so no sign, no
// spaces, no other base and no wrapping round.
std::optional<std::uint32_t> parse_seed(std::string_view text);

// Fills `length` bytes of `buffer` from the same source: `length` on success, 0 on any failure.
std::size_t sysrandom(void* buffer, std::size_t length);

// Says why the game cannot start or go on: `line` (without its newline) on standard error.
// Every fatal start-up message goes through here, so a platform without a console has one
// place to show it too, in a message box headed `title` (the game's window title).
void report_fatal(const std::string& title, const std::string& line);

// Makes `folder` (the executable's own, from SDL_GetBasePath, UTF-8) the working folder when
// `content/` is not in the working folder but is in `folder`, as when the game is started from
// a shortcut or another folder. True when it changed the working folder.
bool enter_content_folder(const std::string& folder);

}  // namespace Util

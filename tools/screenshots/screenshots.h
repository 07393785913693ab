#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// The pictures of the game in docs/images/: its own screens, drawn headless on SDL's software
// renderer from fixed seeds and fixed input, so that every run draws the same pixels.
namespace Screenshots {

struct Shot {
    std::string_view name;     // docs/images/<name>.png
    std::string_view caption;  // what the README and the store listing say under it
};

inline constexpr std::array<Shot, 5> kShots = {{
    {"title", "The title screen"},
    {"cave", "A cave room in the light of the explorer's lamp"},
    {"map", "The floor's map: every cell seen so far"},
    {"still-dust", "Reduced motion: dust hangs in the air before an earthquake instead of a shake"},
    {"ending", "The ending, with the time the game took"},
}};

// What the refresh command is, for messages that ask for it.
inline constexpr std::string_view kRefreshCommand = "cmake --build build --target screenshots";

inline constexpr int kWidth = 512;
inline constexpr int kHeight = 480;

// Plays the fixed games and draws each shot, 0xRRGGBBAA row by row, in kShots' order. SDL's video
// (dummy driver, with events) and audio must be up, with content/ in the working folder.
std::vector<std::vector<std::uint32_t>> render();

}  // namespace Screenshots

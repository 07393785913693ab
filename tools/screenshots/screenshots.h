#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/content.h"

// The pictures of the game in docs/images/: its own screens, drawn headless on SDL's software
// renderer from fixed seeds and fixed input, so that every run draws the same pixels.
namespace Screenshots {

// docs/images/<name>.png, in the order render() draws them. Their captions are the README's and
// the AppStream data's.
inline constexpr std::array<std::string_view, 5> kShots = {"title", "cave", "map", "still-dust", "ending"};

// What the refresh command is, for messages that ask for it.
inline constexpr std::string_view kRefreshCommand = "cmake --build build --target screenshots";

// The game's own screen, unscaled.
inline constexpr int kWidth = Content::kScreenWidth;
inline constexpr int kHeight = Content::kScreenHeight;

// Plays the fixed games and draws each shot, 0xRRGGBBAA row by row, in kShots' order. SDL's video
// (dummy driver, with events) and audio must be up, with content/ in the working folder.
std::vector<std::vector<std::uint32_t>> render();

}  // namespace Screenshots

#pragma once
#include <string>

// Every picture of the game, written as PNG files into a folder.
namespace art {

// text.png, tiles.png, char.png, box.png, title.png, story.png and winner.png.
bool write_all(const std::string& folder);
// grotmere-<size>.png at 16, 32, 48, 64, 128 and 256 pixels: the desktop and Windows icons.
bool write_icons(const std::string& folder);

}  // namespace art

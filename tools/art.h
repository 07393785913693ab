#pragma once
#include <string>

// Every picture of the game, written as PNG files into a folder.
namespace art {

// text.png, tiles.png, char.png, box.png, title.png, story.png and winner.png.
bool write_all(const std::string& folder);
// grotmere-64.png and grotmere-128.png, the desktop icons.
bool write_icons(const std::string& folder);

}  // namespace art

#pragma once
#include <string>

// Every picture of the game, written as PNG files into a folder.
namespace art {

// text.png, tiles.png, char.png, box.png, title.png, story.png and winner.png.
bool write_all(const std::string& folder);
// grotmere-<size>.png at 16, 32, 48, 64, 128, 192, 256 and 512 pixels: the desktop, Windows
// and web icons; grotmere-maskable-<size>.png at 180 and 512 for the web page's home screen.
bool write_icons(const std::string& folder);

}  // namespace art

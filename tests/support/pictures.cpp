/*
 * Converts between tiles and the characters of kTileChars, where a character's position is the
 * tile's value. It uses that to write pictures into a Cave and to read tiles or visibility back
 * out, row by row from the given corner.
 */
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Indexed by the tile's value.
constexpr std::string_view kTileChars = ".#Ro~LEXCc_M";

}  // namespace

char tile_char(Cave::Tile tile) {
    const auto value = static_cast<std::size_t>(tile);
    // Values past the end of the string read as '?', which char_tile does not know.
    return value < kTileChars.size() ? kTileChars[value] : '?';
}

Cave::Tile char_tile(char c) {
    const std::size_t value = kTileChars.find(c);
    if (value == std::string_view::npos) {
        // ADD_FAILURE lets the test carry on, so a picture with one bad character still paints the
        // rest.
        ADD_FAILURE() << "no tile is drawn as '" << c << "'";
        return Cave::Tile::OutOfBounds;
    }
    return static_cast<Cave::Tile>(value);
}

void fill(Cave& cave, Cave::Tile tile) {
    for (int y = 0; y < Cave::height; ++y) {
        for (int x = 0; x < Cave::width; ++x) {
            cave.set_tile(x, y, tile);
        }
    }
}

void paint(Cave& cave, const Picture& picture, int x, int y) {
    for (int row = 0; row < static_cast<int>(picture.size()); ++row) {
        // Each row is painted to its own length, so rows may differ in length.
        for (int col = 0; col < static_cast<int>(picture[row].size()); ++col) {
            cave.set_tile(x + col, y + row, char_tile(picture[row][col]));
        }
    }
}

Cave cave_from(const Picture& picture, Cave::Tile background) {
    Cave cave;
    fill(cave, background);
    paint(cave, picture);
    return cave;
}

Picture picture_of(const Cave& cave, int x, int y, int w, int h) {
    Picture picture;
    for (int row = y; row < y + h; ++row) {
        std::string line;
        for (int col = x; col < x + w; ++col) {
            line += tile_char(cave.get_tile(col, row));
        }
        picture.push_back(line);
    }
    return picture;
}

Picture visibility_of(const Cave& cave, int x, int y, int w, int h) {
    Picture picture;
    for (int row = y; row < y + h; ++row) {
        std::string line;
        for (int col = x; col < x + w; ++col) {
            const Cave::Cell cell = cave.get_cell(col, row);
            // Visible wins over seen when both are set.
            line += cell.visible ? 'v' : cell.seen ? 's' : '-';
        }
        picture.push_back(line);
    }
    return picture;
}

std::string to_string(const Picture& picture) {
    std::string text;
    for (const std::string& row : picture) {
        // Each row ends with a newline, the last one included; an empty picture gives an empty
        // string.
        text += row;
        text += '\n';
    }
    return text;
}

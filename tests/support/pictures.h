#pragma once
#include <string>
#include <vector>

#include "game/cave.h"

// Rooms drawn as rows of characters, one character a cell, so that fixtures and
// expectations read like the room they describe:
//   '.' Floor   '#' Wall   'R' Reserved  'o' Hole   '~' Water   'L' Lava
//   'E' Entrance  'X' Exit  'C' Chest   'c' OpenChest  '_' OutOfBounds  'M' Marker
using Picture = std::vector<std::string>;

char tile_char(Cave::Tile tile);
// An unknown character fails the current test and reads as OutOfBounds.
Cave::Tile char_tile(char c);

// Every cell of the room set to `tile` (through set_tile, so chests get their sprite).
void fill(Cave& cave, Cave::Tile tile);
// Sets the tiles of the picture with its top-left corner on cell (x, y); cells outside the
// picture keep their tiles, and picture cells falling outside the room are ignored.
void paint(Cave& cave, const Picture& picture, int x = 0, int y = 0);
// A room filled with `background`, then the picture painted at the top-left corner.
Cave cave_from(const Picture& picture, Cave::Tile background = Cave::Tile::Wall);

// The tiles of a window of the room; the default is the whole room (28 rows of 32).
Picture picture_of(const Cave& cave, int x = 0, int y = 0, int w = Cave::width, int h = Cave::height);
// Fields of view: 'v' visible, 's' seen but not visible now, '-' never seen.
Picture visibility_of(const Cave& cave, int x = 0, int y = 0, int w = Cave::width, int h = Cave::height);

// Rows joined by newlines, for failure messages and for looking at a room by eye.
std::string to_string(const Picture& picture);

#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cave.h"
#include "game/cave_floor.h"

// Whole-floor checks shared by the floor, shuffle and cave-system tests. Problems come back as
// readable lines (empty = none) so a failure says which room, edge and position broke the rule.

// A cell of the floor: room (room_x, room_y), cell (x, y) inside it.
struct FloorCell {
    int room_x = 0;
    int room_y = 0;
    int x = 0;
    int y = 0;

    bool operator==(const FloorCell&) const = default;
};

bool walkable_tile(Cave::Tile tile);

// Tiles of the floor as text: 4 x 4 rooms of 32 x 28 characters, rooms side by side.
std::string floor_picture(const CaveFloor& floor);

// Every cell of the floor holding `tile`.
std::vector<FloorCell> cells_with(const CaveFloor& floor, Cave::Tile tile);

// Walkable cells of the room that touch a chest (open or closed) on one of their four sides:
// where a player stands to open it.
std::vector<FloorCell> cells_facing_chest(const CaveFloor& floor);

// A cell of the largest 4-connected walkable region inside room (x, y): where a player
// of that room stands.
FloorCell main_region_cell(const CaveFloor& floor, int room_x, int room_y);

// Which cells a walker reaches from `starts`: breadth-first over walkable tiles, four
// neighbours, crossing shared edges between rooms of the grid. The collision box is smaller than
// a tile, so a path one tile wide is a real path. Indexed by cell_index.
std::vector<bool> reachable_from(const CaveFloor& floor, const std::vector<FloorCell>& starts);
int cell_index(const FloorCell& cell);

// The positions of side d of room (x, y) whose edge tile is walkable.
std::vector<int> open_positions(const CaveFloor& floor, int x, int y, Direction d);

// Shared edges whose two sides are open at different positions.
std::vector<std::string> unpaired_openings(const CaveFloor& floor);
// Open tiles on the floor's outer rim other than Entrance tiles on the bottom edge and Exit
// tiles on the top edge.
std::vector<std::string> rim_openings(const CaveFloor& floor);
// Edges whose open positions are not one run of 2-5 rows within 2-25 (East/West) or 2-10
// columns within 2-29 (North/South).
std::vector<std::string> badly_shaped_openings(const CaveFloor& floor);

// True when the tiles of all 16 rooms are equal.
bool same_tiles(const CaveFloor& a, const CaveFloor& b);
// Whole floors alike: every room's cells (tiles, sight, sprites), the generator's state and both
// arrival points; a failure names the first difference.
testing::AssertionResult same_floor(const CaveFloor& a, const CaveFloor& b);

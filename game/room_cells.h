#pragma once
// What every room algorithm speaks: the tile kinds, a cell, a room's cells and size, where a
// cell lies among them and which tiles can be walked on. It sits below everything else in
// game/: the room (cave.h) and the units that work on its cells (generation, rock rows, sight,
// the pixel edges) read it, and it reads only the content's sprite numbers. Cave gives each of
// these its own name (Cave::Tile, Cave::Cell, Cave::width, ...).
//
// A struct rather than a namespace: a tile or a cell passed to an unqualified call then brings
// no function of this list along by argument-dependent lookup, as when they were Cave's alone,
// so a caller's own helper of the same name (a walkable_tile of its own) stays unambiguous.
#include <array>
#include <cstdint>

#include "game/content.h"

struct RoomCells {
    // The values are fixed: sprite groups and the floor's logic depend on them.
    enum class Tile : std::uint8_t {
        Floor = 0,
        Wall = 1,
        Reserved = 2,
        Hole = 3,
        Water = 4,
        Lava = 5,
        Entrance = 6,
        Exit = 7,
        Chest = 8,
        OpenChest = 9,
        OutOfBounds = 10,
        Marker = 11,  // only during keep_only_biggest
    };

    struct Cell {
        Tile tile = Tile::OutOfBounds;
        bool visible = false;  // inside the current field of view
        bool seen = false;     // visible at least once since the last generate
        std::int32_t sprite = 0;

        bool operator==(const Cell&) const = default;
    };

    static constexpr int width = 32;
    static constexpr int height = 28;
    static constexpr int cell_count = width * height;
    // A room's cells, row-major.
    using Cells = std::array<Cell, cell_count>;

    static constexpr bool inside(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }
    // Row-major: the index of cell (x, y) in a room's cells.
    static constexpr int index_of(int x, int y) { return x + width * y; }
    // Floor, Entrance and Exit, the bits of 0xC1 over the values 0-7.
    static constexpr bool walkable_tile(Tile tile) {
        const auto value = static_cast<unsigned>(tile);
        return value < 8 && ((0xC1u >> value) & 1u) != 0;
    }
    // The tile of cell (x, y) of `cells`, OutOfBounds outside the grid.
    static constexpr Tile tile_at(const Cells& cells, int x, int y) {
        return inside(x, y) ? cells[index_of(x, y)].tile : Tile::OutOfBounds;
    }
    // Gives `cell` the tile. A chest's sprite, open or closed, depends on nothing around it, so it
    // comes with the tile: a chest placed or opened after the sprite pass shows at once.
    static constexpr void put_tile(Cell& cell, Tile tile) {
        cell.tile = tile;
        if (tile == Tile::Chest) {
            cell.sprite = Content::kChestSprite;
        } else if (tile == Tile::OpenChest) {
            cell.sprite = Content::kOpenChestSprite;
        }
    }
};

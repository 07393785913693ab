#pragma once
// What every room algorithm speaks: the tile kinds and what each one is, a cell, a room's cells
// and size, and where a cell lies among them. It sits below everything else in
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
    // The values are fixed: the floor's logic and the order of the facts below depend on them.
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

    // How a tile's sprite follows from its neighbours: the same sprite whatever they are; an
    // opening's piece, adding 1 for the same tile on the left and 2 on the right; or a group of
    // sixteen, its place the mask of the sides the same ground goes on (Content::kMask*).
    enum class Pieces : std::uint8_t { One, Opening, FourSides };

    // What the room knows of one kind of tile; every table of the room's units derives from these.
    struct TileFacts {
        Tile tile;
        bool walkable;
        bool stops_light;
        std::uint32_t map_colour;  // 0xRRGGBBAA, on the floor's map
        Pieces pieces;
        int first_sprite;  // the sprite, or the first of its pieces
    };

    // One row a tile, in the order of the values (checked below), so a tile's row is its value.
    // clang-format off
    static constexpr std::array<TileFacts, 12> kTileFacts = {{
        // tile             walkable stops light map colour   sprites
        {Tile::Floor,       true,    false,      0x993311ffu, Pieces::One,       Content::kFloorSprite},
        {Tile::Wall,        false,   true,       0xaaaaaaffu, Pieces::FourSides, Content::kRockSprites},
        {Tile::Reserved,    false,   false,      0xaaaaaaffu, Pieces::One,       0},
        {Tile::Hole,        false,   false,      0x222222ffu, Pieces::FourSides, Content::kHoleSprites},
        {Tile::Water,       false,   false,      0x0000ffffu, Pieces::FourSides, Content::kWaterSprites},
        {Tile::Lava,        false,   false,      0xff0000ffu, Pieces::FourSides, Content::kLavaSprites},
        {Tile::Entrance,    true,    false,      0xcc6622ffu, Pieces::Opening,   Content::kEntranceSprites},
        {Tile::Exit,        true,    false,      0x551100ffu, Pieces::Opening,   Content::kExitSprites},
        {Tile::Chest,       false,   false,      0xffff00ffu, Pieces::One,       Content::kChestSprite},
        {Tile::OpenChest,   false,   false,      0x997700ffu, Pieces::One,       Content::kOpenChestSprite},
        {Tile::OutOfBounds, false,   true,       0xff00ffffu, Pieces::One,       0},
        {Tile::Marker,      false,   false,      0xff00ffffu, Pieces::One,       0},
    }};
    // clang-format on
    static constexpr int kTileKinds = static_cast<int>(kTileFacts.size());

    // The facts of `tile`; a byte that is no tile reads as Marker (not walkable,
    // clear to light, magenta on the map, sprite 0).
    static constexpr const TileFacts& facts(Tile tile) {
        const auto value = static_cast<unsigned>(tile);
        return kTileFacts[value < kTileFacts.size() ? value : static_cast<unsigned>(Tile::Marker)];
    }

    // The walkable tiles as bits over the values: one shift and mask in the collision tests.
    static constexpr std::uint32_t kWalkableBits = [] {
        std::uint32_t bits = 0;
        for (const TileFacts& row : kTileFacts) {
            if (row.walkable) bits |= 1u << static_cast<unsigned>(row.tile);
        }
        return bits;
    }();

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
    static constexpr bool walkable_tile(Tile tile) {
        const auto value = static_cast<unsigned>(tile);
        return value < kTileFacts.size() && ((kWalkableBits >> value) & 1u) != 0;
    }
    // The tile of cell (x, y) of `cells`, OutOfBounds outside the grid.
    static constexpr Tile tile_at(const Cells& cells, int x, int y) {
        return inside(x, y) ? cells[index_of(x, y)].tile : Tile::OutOfBounds;
    }
    // Gives `cell` the tile. A chest's sprite, open or closed, depends on nothing around it, so it
    // comes with the tile: a chest placed or opened after the sprite pass shows at once.
    static constexpr void put_tile(Cell& cell, Tile tile) {
        cell.tile = tile;
        if (tile == Tile::Chest || tile == Tile::OpenChest) cell.sprite = facts(tile).first_sprite;
    }
};

// The rows stand in the values' order, so a tile's row is found by its value.
static_assert([] {
    for (int value = 0; value < RoomCells::kTileKinds; ++value) {
        if (static_cast<int>(RoomCells::kTileFacts[value].tile) != value) return false;
    }
    return true;
}());
// Walkable are exactly Floor, Entrance and Exit: the bit set 0xC1.
static_assert(RoomCells::kWalkableBits == 0xC1u);
// Light stops at Wall and OutOfBounds only.
static_assert([] {
    for (const RoomCells::TileFacts& row : RoomCells::kTileFacts) {
        const bool rock = row.tile == RoomCells::Tile::Wall || row.tile == RoomCells::Tile::OutOfBounds;
        if (row.stops_light != rock) return false;
    }
    return true;
}());

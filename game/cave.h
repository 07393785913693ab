#pragma once
#include <cstdint>

#include "framework/spritemap.h"
#include "game/field_of_view.h"
#include "game/mersenne_twister.h"
#include "game/room_cells.h"

class Graphics;
class Rect;

// One room of a floor: 32 x 28 cells of 16 pixels, generated from a seed.
// Every random choice comes from the room's own `rng`, so generate(seed)
// rebuilds the same room on any machine. The grid lives inside the object.
// The room's cells, edits, sprites and walkability are its own (cave.cpp); its generation is
// the unit cave_generation.h and its field of view the unit field_of_view.h, functions over
// its cells that the operations below call. The vocabulary they share is room_cells.h's; the
// room gives each word its own name here.
class Cave {
public:
    using Tile = RoomCells::Tile;
    using Cell = RoomCells::Cell;
    // Sight's interval of directions and its line of them in one octant.
    using Shadow = FieldOfView::Shadow;
    using ShadowLine = FieldOfView::ShadowLine;

    static constexpr int width = RoomCells::width;
    static constexpr int height = RoomCells::height;
    static constexpr int cell_count = RoomCells::cell_count;
    // A room's cells, row-major: what the generation and sight units work on.
    using Cells = RoomCells::Cells;

    static constexpr bool inside(int x, int y) { return RoomCells::inside(x, y); }
    static constexpr int index_of(int x, int y) { return RoomCells::index_of(x, y); }
    static constexpr bool walkable_tile(Tile tile) { return RoomCells::walkable_tile(tile); }
    static constexpr Tile tile_at(const Cells& cells, int x, int y) { return RoomCells::tile_at(cells, x, y); }
    static constexpr void put_tile(Cell& cell, Tile tile) { RoomCells::put_tile(cell, tile); }

    // All OutOfBounds until the first generate.
    Cave();

    // Generation (cave_generation.h): `generate` takes a faster path to the tiles and draws
    // the step-by-step operations below would give.
    void generate(std::uint32_t seed);
    void fill_random(float wall_chance);
    void smooth(bool open_rule);
    void fill_borders();
    // Explicit work list; returns the number of cells changed (0 when from == to).
    int flood_fill(int x, int y, Tile from, Tile to);
    bool keep_only_biggest();
    void add_hole();
    void add_spice(Tile tile);

    // Edits the floor and the play screen make.
    void make_exit(int row, Tile tile);
    void add_treasure();
    bool has_treasure() const;
    void open_chest();

    // Cell access; outside the grid reads answer OutOfBounds and writes do nothing.
    Tile get_tile(int x, int y) const;
    Cell get_cell(int x, int y) const;
    void set_tile(int x, int y, Tile tile);
    void set_visible(int x, int y, bool visible);
    // Rock positions (outside the grid or not walkable) in the square of side 2 * radius + 1.
    int walls_near(int x, int y, int radius) const;

    // Sprites and drawing.
    bool match_or_oob(int x, int y, Tile tile) const;
    void pick_sprite(int x, int y);
    void pick_all_sprites();
    // Cell (x, y) lands at (16 x - dx, 16 y - dy); only seen cells, dimmed when not visible.
    void draw(Graphics& graphics, int dx, int dy) const;

    // Field of view (field_of_view.h) from cell (x, y): light where dx^2 + dy^2 < radius^2
    // and no rock hides it.
    void calculate_visibility(int x, int y, int radius);

    // Walkability in room pixels: Floor, Entrance and Exit only.
    bool walkable(double x, double y) const;
    // Tests the four corner cells of the box.
    bool box_walkable(const Rect& box) const;

    SpriteMap sprites;
    Mt19937 rng;
    Cells cells;
};

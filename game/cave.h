#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "framework/spritemap.h"
#include "game/mersenne_twister.h"

class Graphics;
class Rect;

// One room of a floor: 32 x 28 cells of 16 pixels, generated from a seed.
// Every random choice comes from the room's own `rng`, so generate(seed)
// rebuilds the same room on any machine. The grid lives inside the object.
// The room's cells, edits, sprites and walkability are its own (cave.cpp); its generation is
// the unit cave_generation.h and its field of view the unit field_of_view.h, functions over
// its cells that the operations below call.
class Cave {
public:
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

    // An interval of directions within one octant, as slopes (0 on the axis, 1 on the diagonal).
    struct Shadow {
        double start = 0.0;
        double end = 0.0;

        // Both bounds inclusive.
        bool contains(const Shadow& other) const;
    };

    // The shadows found so far in one octant, ordered by start, not overlapping.
    struct ShadowLine {
        ShadowLine() = default;

        // True when one shadow holds the projection whole; two together do not count.
        bool is_shadowed(const Shadow& projection) const;
        // Merges with the immediate neighbours only, keeping their outer bounds; exact for the
        // field of view, which only adds projections that no shadow contains.
        void add(const Shadow& shadow);

        std::vector<Shadow> shadows;
    };

    static constexpr int width = 32;
    static constexpr int height = 28;
    static constexpr int cell_count = width * height;
    // A room's cells, row-major: what the generation and sight units work on.
    using Cells = std::array<Cell, cell_count>;

    static constexpr bool inside(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }
    // Row-major: the index of cell (x, y) in `cells`.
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
    static void put_tile(Cell& cell, Tile tile);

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

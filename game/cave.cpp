#include "game/cave.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "framework/graphics.h"
#include "framework/rect.h"
#include "game/cave_generation.h"
#include "game/content.h"
#include "game/field_of_view.h"
#include "game/room_edges.h"

namespace {

using Tile = Cave::Tile;

constexpr unsigned kDimColor = 128;  // black at half alpha

// A neighbour matches a tile when it is the same tile, or outside the room (OutOfBounds).
bool matches(Tile there, Tile tile) { return there == Tile::OutOfBounds || there == tile; }

// The mask of the sides on which a neighbour matches.
constexpr int side_mask(bool left, bool below, bool right, bool above) {
    return (left ? Content::kMaskLeft : 0) | (below ? Content::kMaskBelow : 0) | (right ? Content::kMaskRight : 0) |
           (above ? Content::kMaskAbove : 0);
}

// The sprite of `tile` when its neighbours match as `mask` says (Content::kMask* bits), by the
// tile's pieces: openings look only left and right, groups of sixteen at all four sides.
constexpr int sprite_for(Tile tile, int mask) {
    const RoomCells::TileFacts& facts = RoomCells::facts(tile);
    switch (facts.pieces) {
    case RoomCells::Pieces::Opening: {
        const int left = (mask & Content::kMaskLeft) != 0 ? 1 : 0;
        const int right = (mask & Content::kMaskRight) != 0 ? 2 : 0;
        return facts.first_sprite + left + right;
    }
    case RoomCells::Pieces::FourSides: return facts.first_sprite + mask;
    case RoomCells::Pieces::One: break;
    }
    return facts.first_sprite;
}

// sprite_for of every tile value and mask, for the pass over a whole room.
constexpr int kTileValues = RoomCells::kTileKinds;
constexpr int kMasks = Content::kMaskLeft + Content::kMaskBelow + Content::kMaskRight + Content::kMaskAbove + 1;
struct SpriteTable {
    std::int32_t sprite[kTileValues][kMasks] = {};
};
constexpr SpriteTable make_sprite_table() {
    SpriteTable table;
    for (int tile = 0; tile < kTileValues; ++tile) {
        for (int mask = 0; mask < kMasks; ++mask) table.sprite[tile][mask] = sprite_for(static_cast<Tile>(tile), mask);
    }
    return table;
}
constexpr SpriteTable kSpriteTable = make_sprite_table();

}  // namespace

Cave::Cave()
    : sprites(Content::kTileSheet, Content::kTileColumns, Content::kTileSize, Content::kTileSize),
      rng(Mt19937::default_seed),
      cells() {}

void Cave::generate(std::uint32_t seed) { CaveGeneration::generate(cells, rng, seed); }

void Cave::fill_random(float wall_chance) { CaveGeneration::fill_random(cells, rng, wall_chance); }

void Cave::smooth(bool open_rule) { CaveGeneration::smooth(cells, open_rule); }

void Cave::fill_borders() { CaveGeneration::fill_borders(cells); }

int Cave::flood_fill(int x, int y, Tile from, Tile to) { return CaveGeneration::flood_fill(cells, x, y, from, to); }

bool Cave::keep_only_biggest() { return CaveGeneration::keep_only_biggest(cells); }

void Cave::add_hole() { CaveGeneration::add_hole(cells, rng); }

void Cave::add_spice(Tile tile) { CaveGeneration::add_spice(cells, rng, tile); }

void Cave::make_exit(int row, Tile tile) {
    if (row < 0 || row >= height) {
        return;
    }
    for (int x = 0; x < width; ++x) {
        if (get_tile(x, row) == Tile::Floor) {
            set_tile(x, row, tile);
        }
    }
}

// A room without Floor in the drawing range would never end the draws; such a room gets no
// chest and consumes no draws. A generated room always has Floor there.
void Cave::add_treasure() {
    bool any_floor = false;
    for (int y = CaveRecipe::kFirstRow; y <= CaveRecipe::kLastRow && !any_floor; ++y) {
        for (int x = CaveRecipe::kFirstColumn; x <= CaveRecipe::kLastColumn && !any_floor; ++x) {
            any_floor = get_tile(x, y) == Tile::Floor;
        }
    }
    if (!any_floor) {
        return;
    }
    for (;;) {
        const int x = CaveRecipe::random_column(rng);
        const int y = CaveRecipe::random_row(rng);
        if (get_tile(x, y) == Tile::Floor) {
            set_tile(x, y, Tile::Chest);
            return;
        }
    }
}

bool Cave::has_treasure() const {
    return std::any_of(cells.begin(), cells.end(),
                       [](const Cell& cell) { return cell.tile == Tile::Chest || cell.tile == Tile::OpenChest; });
}

void Cave::open_chest() {
    for (Cell& cell : cells) {
        if (cell.tile == Tile::Chest) {
            put_tile(cell, Tile::OpenChest);
            return;
        }
    }
}

Cave::Tile Cave::get_tile(int x, int y) const { return tile_at(cells, x, y); }

Cave::Cell Cave::get_cell(int x, int y) const { return inside(x, y) ? cells[index_of(x, y)] : Cell{}; }

void Cave::set_tile(int x, int y, Tile tile) {
    if (inside(x, y)) {
        put_tile(cells[index_of(x, y)], tile);
    }
}

void Cave::set_visible(int x, int y, bool visible) {
    if (!inside(x, y)) {
        return;
    }
    Cell& cell = cells[index_of(x, y)];
    cell.visible = visible;
    cell.seen = cell.seen || visible;
}

// Every position of the square is rock except the walkable cells inside the grid.
int Cave::walls_near(int x, int y, int radius) const {
    if (radius < 0) {
        return 0;
    }
    const long long side = 2LL * radius + 1;
    long long open = 0;
    const long long x0 = std::max<long long>(0, static_cast<long long>(x) - radius);
    const long long x1 = std::min<long long>(width - 1, static_cast<long long>(x) + radius);
    const long long y0 = std::max<long long>(0, static_cast<long long>(y) - radius);
    const long long y1 = std::min<long long>(height - 1, static_cast<long long>(y) + radius);
    for (long long cy = y0; cy <= y1; ++cy) {
        for (long long cx = x0; cx <= x1; ++cx) {
            open += walkable_tile(cells[index_of(static_cast<int>(cx), static_cast<int>(cy))].tile) ? 1 : 0;
        }
    }
    return static_cast<int>(std::min<long long>(side * side - open, std::numeric_limits<int>::max()));
}

bool Cave::match_or_oob(int x, int y, Tile tile) const { return matches(get_tile(x, y), tile); }

void Cave::pick_sprite(int x, int y) {
    if (!inside(x, y)) {
        return;
    }
    Cell& cell = cells[index_of(x, y)];
    const Tile tile = cell.tile;
    cell.sprite = sprite_for(tile, side_mask(match_or_oob(x - 1, y, tile), match_or_oob(x, y + 1, tile),
                                             match_or_oob(x + 1, y, tile), match_or_oob(x, y - 1, tile)));
}

// pick_sprite for every cell, a floor being built and rebuilt often enough for this pass to
// count: the tiles are copied into rows framed by OutOfBounds (the outside matches every tile,
// as in match_or_oob), where a row's neighbour masks come out of plain loops the compiler widens.
void Cave::pick_all_sprites() {
    std::array<std::array<Tile, width + 2>, height + 2> framed;
    for (auto& row : framed) row.fill(Tile::OutOfBounds);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) framed[y + 1][x + 1] = cells[index_of(x, y)].tile;
    }
    for (int y = 0; y < height; ++y) {
        const Tile* const above = framed[y].data() + 1;
        const Tile* const row = framed[y + 1].data() + 1;
        const Tile* const below = framed[y + 2].data() + 1;
        std::array<std::uint8_t, width> mask;
        for (int x = 0; x < width; ++x) {
            const Tile tile = row[x];
            mask[x] = static_cast<std::uint8_t>(side_mask(matches(row[x - 1], tile), matches(below[x], tile),
                                                          matches(row[x + 1], tile), matches(above[x], tile)));
        }
        for (int x = 0; x < width; ++x) {
            cells[index_of(x, y)].sprite = kSpriteTable.sprite[static_cast<int>(row[x])][mask[x]];
        }
    }
}

void Cave::draw(Graphics& graphics, int dx, int dy) const {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Cell& cell = cells[index_of(x, y)];
            if (!cell.seen) {
                continue;
            }
            const int sx = Content::kTileSize * x - dx;
            const int sy = Content::kTileSize * y - dy;
            sprites.draw(graphics, cell.sprite, sx, sy);
            if (!cell.visible) {
                graphics.draw_rect({sx, sy}, {sx + Content::kTileSize, sy + Content::kTileSize}, kDimColor, true);
            }
        }
    }
}

void Cave::calculate_visibility(int x, int y, int radius) { FieldOfView::calculate(cells, x, y, radius); }

// Cells outside the grid read OutOfBounds, which is not walkable.
bool Cave::walkable(double x, double y) const {
    return walkable_tile(get_tile(RoomEdges::cell_of(x), RoomEdges::cell_of(y)));
}

bool Cave::box_walkable(const Rect& box) const {
    const int left = RoomEdges::cell_of(box.left);
    const int top = RoomEdges::cell_of(box.top);
    if (!walkable_tile(get_tile(left, top))) {
        return false;
    }
    const int bottom = RoomEdges::cell_of(box.bottom);
    if (!walkable_tile(get_tile(left, bottom))) {
        return false;
    }
    const int right = RoomEdges::cell_of(box.right);
    if (!walkable_tile(get_tile(right, top))) {
        return false;
    }
    return walkable_tile(get_tile(right, bottom));
}

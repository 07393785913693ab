#include "game/cave_floor.h"

#include <algorithm>

#include "framework/graphics.h"
#include "game/cave_generation.h"
#include "game/content.h"
#include "game/random_draw.h"
#include "game/room_edges.h"

// Terms. An edge is the outer line of a room on one side (row 0, row 27, column 0, column 31);
// a position along it is a column for North/South edges and a row for East/West ones. A line is
// the row or column that starts at one edge position and runs across the room.
//
// Idea. A join picks a span of positions where open ground lies a few lines inside the edge,
// then carves each line of the span from the edge inward through the rock until it meets
// open ground, on both sides of the shared edge. Two random walks (from the entrance room up
// to the top row when a floor is made, from the player's room down and up at an earthquake)
// guarantee the way through; every room the walks missed gets one join, and five random joins
// add loops.

namespace {

using Tile = Cave::Tile;

// The recipe's numbers.
// pick_path scans for open ground from this many lines inside the edge.
constexpr int kScanFromLine = 3;
// The longest new span, as last - first: 5 lines on East and West edges, 10 on North and South.
constexpr int kLongestSideSpan = 4;
constexpr int kLongestEndSpan = 9;
// Joins of random rooms at the end of every pass, which add loops.
constexpr int kLoopJoins = 5;
// random_join's draw picks one of these sides (its own order, not Direction's) and draws again
// while the side faces off the floor.
constexpr std::array kJoinSides{Direction::West, Direction::East, Direction::North, Direction::South};
// A walk's draw where no opening leads on: west or east with 2/5 each, onward with 1/5.
constexpr std::array<std::optional<Direction>, 5> kWalkMoves{Direction::West, Direction::West, Direction::East,
                                                             Direction::East, std::nullopt};

// The entrance after an earthquake's walk down: half a tile further into the room than where a
// walk in through the bottom edge arrives.
constexpr int kShuffledEntranceY = RoomEdges::kArriveFromSouthY - RoomEdges::kTileSize / 2;  // 431

constexpr int kRooms = CaveFloor::rooms_across * CaveFloor::rooms_down;

// A place on a grid: a room on the floor, or a cell in a room.
struct Coords {
    int x;
    int y;
};

int room_index(int x, int y) { return x + CaveFloor::rooms_across * y; }

bool in_grid(Coords room) {
    return room.x >= 0 && room.x < CaveFloor::rooms_across && room.y >= 0 && room.y < CaveFloor::rooms_down;
}

Coords neighbour(int x, int y, Direction d) {
    const Step step = step_towards(d);
    return {x + step.dx, y + step.dy};
}

// Number of positions along an edge, and number of cells on a line across the room.
int edge_length(Direction d) { return d == Direction::North || d == Direction::South ? Cave::width : Cave::height; }
int line_length(Direction d) { return d == Direction::North || d == Direction::South ? Cave::height : Cave::width; }

// Cell `depth` steps inward from edge position `position` on side d.
Coords inward(Direction d, int position, int depth) {
    switch (d) {
    case Direction::North: return {position, depth};
    case Direction::South: return {position, Cave::height - 1 - depth};
    case Direction::West: return {depth, position};
    case Direction::East: return {Cave::width - 1 - depth, position};
    }
    return {-1, -1};
}

// The arrival point in front of an opening: the middle of the span in pixels.
int span_middle(const CaveFloor::Path& p) { return (p.first + p.last) * RoomEdges::kTileSize / 2; }

}  // namespace

CaveFloor::CaveFloor(unsigned long seed, int depth_) : rng(static_cast<std::uint32_t>(seed)), depth(depth_) {}

Cave& CaveFloor::cave(int x, int y) { return caves[room_index(x, y)]; }

const Cave& CaveFloor::cave(int x, int y) const { return caves[room_index(x, y)]; }

int CaveFloor::draw_range(int lo, int hi) { return draw_in_range(rng, lo, hi); }

CaveFloor::Path CaveFloor::get_path(int x, int y, Direction d) const {
    const Cave& room = cave(x, y);
    Path p;
    for (int i = 0; i < edge_length(d); ++i) {
        const Coords c = inward(d, i, 0);
        if (Cave::walkable_tile(room.get_tile(c.x, c.y))) {
            p.widen(i);
        }
    }
    return p;
}

// A line stops at the first cell that is not rock, and never on the far edge: a line of solid
// rock right across the room would otherwise open the opposite side, with no partner there.
void CaveFloor::make_path(int x, int y, Direction d, Path p) {
    if (!in_grid({x, y})) {
        return;
    }
    Cave& room = cave(x, y);
    const int far_edge = line_length(d) - 1;
    for (int i = p.first; i <= p.last; ++i) {
        for (int depth_in = 0; depth_in < far_edge; ++depth_in) {
            const Coords c = inward(d, i, depth_in);
            if (room.get_tile(c.x, c.y) != Tile::Wall) {
                break;
            }
            room.set_tile(c.x, c.y, Tile::Floor);
        }
    }
}

// Scans lines parallel to the edge from kScanFromLine lines in until two distinct Floor
// positions have been seen, then draws a span inside them. A band without two such positions
// cannot come from a generated room; it ends at the far edge with a two-line opening in the
// middle.
CaveFloor::Path CaveFloor::pick_path(int x, int y, Direction d) {
    const Cave& room = cave(x, y);
    const bool across_rows = d == Direction::East || d == Direction::West;
    const int lowest = across_rows ? CaveRecipe::kFirstRow : CaveRecipe::kFirstColumn;
    const int highest = across_rows ? CaveRecipe::kLastRow : CaveRecipe::kLastColumn;
    Path found;
    for (int depth_in = kScanFromLine; depth_in < line_length(d) && !found.is_opening(); ++depth_in) {
        for (int i = lowest; i <= highest; ++i) {
            const Coords c = inward(d, i, depth_in);
            if (room.get_tile(c.x, c.y) == Tile::Floor) {
                found.widen(i);
            }
        }
    }
    if (!found.is_opening()) {
        const int middle = edge_length(d) / 2 - 1;
        return {middle, middle + 1};
    }
    const int cap = std::min(found.last - found.first, across_rows ? kLongestSideSpan : kLongestEndSpan);
    const int len = draw_range(0, cap - 1) + 1;
    const int start = found.first + draw_range(0, found.last - len - found.first);
    return {start, start + len};
}

CaveFloor::Path CaveFloor::join_existing(int x, int y, Direction d) {
    const Path p = get_path(x, y, d);
    if (p.is_opening()) {
        const Coords n = neighbour(x, y, d);
        make_path(n.x, n.y, opposite(d), p);
    }
    return p;
}

CaveFloor::Path CaveFloor::join(int x, int y, Direction d, bool use_existing) {
    if (use_existing) {
        const Path existing = join_existing(x, y, d);
        if (existing.is_opening()) {
            return existing;
        }
    }
    const Path p = pick_path(x, y, d);
    const Coords n = neighbour(x, y, d);
    make_path(x, y, d, p);
    make_path(n.x, n.y, opposite(d), p);
    return p;
}

void CaveFloor::random_join(int x, int y) {
    for (;;) {
        const Direction d = kJoinSides[draw_range(0, static_cast<int>(kJoinSides.size()) - 1)];
        if (in_grid(neighbour(x, y, d))) {
            join(x, y, d, true);
            return;
        }
    }
}

// The first draw is the row, the second the column.
void CaveFloor::join_random_rooms(int count) {
    for (int i = 0; i < count; ++i) {
        const int row = draw_range(0, rooms_down - 1);
        const int column = draw_range(0, rooms_across - 1);
        random_join(column, row);
    }
}

void CaveFloor::join_unvisited_rooms() {
    for (int i = 0; i < kRooms; ++i) {
        if (!visited.contains(i)) {
            random_join(i % rooms_across, i / rooms_across);
        }
    }
}

bool CaveFloor::step_sideways(int& x, int y) {
    const std::optional<Direction> move = kWalkMoves[draw_range(0, static_cast<int>(kWalkMoves.size()) - 1)];
    if (!move) {
        return false;
    }
    const Coords n = neighbour(x, y, *move);
    if (in_grid(n)) {
        join(x, y, *move, true);
        x = n.x;
    }
    return true;
}

// Follows any opening on side d; otherwise steps sideways or cuts one (step_sideways). The rim
// row is the last one before the floor's edge on side d; the opening cut there is marked.
void CaveFloor::walk(int x, int y, Direction d, const StopRule& stop) {
    const bool down = d == Direction::South;
    Position& arrival = down ? entrance : exit;
    const int arrival_y = down ? kShuffledEntranceY : RoomEdges::kArriveFromNorthY;
    const int start_x = x;
    const int start_y = y;
    for (;;) {
        visited.insert(room_index(x, y));
        if (stop.at_chest && cave(x, y).has_treasure()) {
            return;
        }
        if (!get_path(x, y, d).is_opening() && step_sideways(x, y)) {
            continue;
        }
        const Coords next = neighbour(x, y, d);
        if (!in_grid(next) && stop.chest_at_rim) {
            const bool players_room = x == start_x && y == start_y;
            place_chest(cave(x, y), players_room ? stop.keep_clear : std::nullopt);
            break;
        }
        const Path p = join(x, y, d, true);
        arrival = {x, y, span_middle(p), arrival_y};
        if (!in_grid(next)) {
            break;
        }
        y = next.y;
    }
    cave(x, y).make_exit(inward(d, 0, 0).y, down ? Tile::Entrance : Tile::Exit);
}

void CaveFloor::path_to_entrance(int x, int y) { walk(x, y, Direction::South, {}); }

// On the deepest floor the top row gets the amulet chest instead of an exit. Any walk up stops
// in a room that already holds a chest.
void CaveFloor::path_to_exit(int x, int y, std::optional<Rect> keep_clear) {
    walk(x, y, Direction::North, {true, depth == Content::kDeepestFloor, keep_clear});
}

// add_treasure draws until it meets Floor; a chest under the box is put back and the draws go
// on from there, which is the same sequence as one loop that also skips the box's tiles.
void CaveFloor::place_chest(Cave& room, const std::optional<Rect>& keep_clear) {
    room.add_treasure();
    if (!keep_clear) {
        return;
    }
    const int left = RoomEdges::cell_of(keep_clear->left);
    const int right = RoomEdges::cell_of(keep_clear->right);
    const int top = RoomEdges::cell_of(keep_clear->top);
    const int bottom = RoomEdges::cell_of(keep_clear->bottom);
    const auto under_box = [&](int cx, int cy) { return cx >= left && cx <= right && cy >= top && cy <= bottom; };
    // Without Floor outside the box in add_treasure's range the redraws would never end.
    bool free_floor = false;
    for (int cy = CaveRecipe::kFirstRow; cy <= CaveRecipe::kLastRow && !free_floor; ++cy) {
        for (int cx = CaveRecipe::kFirstColumn; cx <= CaveRecipe::kLastColumn && !free_floor; ++cx) {
            free_floor = room.get_tile(cx, cy) == Tile::Floor && !under_box(cx, cy);
        }
    }
    if (!free_floor) {
        return;
    }
    for (;;) {
        bool moved = false;
        for (int cy = top; cy <= bottom && !moved; ++cy) {
            for (int cx = left; cx <= right && !moved; ++cx) {
                if (room.get_tile(cx, cy) == Tile::Chest) {
                    room.set_tile(cx, cy, Tile::Floor);
                    moved = true;
                }
            }
        }
        if (!moved) {
            return;
        }
        room.add_treasure();
    }
}

void CaveFloor::finish() {
    join_unvisited_rooms();
    join_random_rooms(kLoopJoins);
    for (Cave& room : caves) {
        room.pick_all_sprites();
    }
}

// The entrance is cut first, into a room of the bottom row; the walk up starts there.
void CaveFloor::generate() {
    for (Cave& room : caves) {
        room.generate(static_cast<std::uint32_t>(rng()));
    }
    const int x = draw_range(0, rooms_across - 1);
    const int y = rooms_down - 1;
    const Path p = join(x, y, Direction::South, true);
    entrance = {x, y, span_middle(p), RoomEdges::kArriveFromSouthY};
    cave(x, y).make_exit(Cave::height - 1, Tile::Entrance);
    visited.clear();
    path_to_exit(x, y);
    finish();
}

// The player's room keeps its tiles; its openings are copied into its new neighbours before the
// walks start from it.
void CaveFloor::shuffle_rooms(int x, int y, std::optional<Rect> keep_clear) {
    const int players_room = room_index(x, y);
    for (int i = 0; i < kRooms; ++i) {
        if (i != players_room) {
            caves[i].generate(static_cast<std::uint32_t>(rng()));
        }
    }
    for (Direction d : {Direction::North, Direction::East, Direction::South, Direction::West}) {
        join_existing(x, y, d);
    }
    visited.clear();
    path_to_entrance(x, y);
    path_to_exit(x, y, keep_clear);
    finish();
}

// The tile's own colour; any value that is no tile shows as Marker does, magenta.
unsigned int CaveFloor::map_colour(Tile tile) { return RoomCells::facts(tile).map_colour; }

// The map's colours are fixed: the tile table must go on giving these.
static_assert(RoomCells::facts(Tile::Floor).map_colour == 0x993311ffu);
static_assert(RoomCells::facts(Tile::Wall).map_colour == 0xaaaaaaffu);
static_assert(RoomCells::facts(Tile::Reserved).map_colour == 0xaaaaaaffu);
static_assert(RoomCells::facts(Tile::Hole).map_colour == 0x222222ffu);
static_assert(RoomCells::facts(Tile::Water).map_colour == 0x0000ffffu);
static_assert(RoomCells::facts(Tile::Lava).map_colour == 0xff0000ffu);
static_assert(RoomCells::facts(Tile::Entrance).map_colour == 0xcc6622ffu);
static_assert(RoomCells::facts(Tile::Exit).map_colour == 0x551100ffu);
static_assert(RoomCells::facts(Tile::Chest).map_colour == 0xffff00ffu);
static_assert(RoomCells::facts(Tile::OpenChest).map_colour == 0x997700ffu);
static_assert(RoomCells::facts(Tile::OutOfBounds).map_colour == 0xff00ffffu);
static_assert(RoomCells::facts(static_cast<Tile>(200)).map_colour == 0xff00ffffu);

void CaveFloor::draw(Graphics& graphics, MapCells shown) const {
    for (int i = 0; i < kRooms; ++i) {
        const int room_x = i % rooms_across;
        const int room_y = i / rooms_across;
        for (int ty = 0; ty < Cave::height; ++ty) {
            for (int tx = 0; tx < Cave::width; ++tx) {
                const Cave::Cell cell = caves[i].get_cell(tx, ty);
                if (shown == MapCells::Seen && !cell.seen) {
                    continue;
                }
                const int px = map_x(room_x, tx);
                const int py = map_y(room_y, ty);
                graphics.draw_rect(Graphics::Point{px, py}, Graphics::Point{px + kMapTile, py + kMapTile},
                                   map_colour(cell.tile), true);
            }
        }
    }
}

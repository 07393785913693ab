#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "framework/rect.h"
#include "game/cave.h"
#include "game/direction.h"
#include "game/room_edges.h"

class Graphics;

// A floor of the cave: 4 x 4 rooms joined by openings cut through their shared edges, an
// entrance in the bottom edge and an exit (or, on the deepest floor, the amulet chest) in the
// top row.
//
// Every choice draws from `rng`, which runs on across generate() and every shuffle, so a
// floor is fixed by its seed and by the rooms the player stood in at each earthquake.
// Openings are spans of positions along an edge (a column on North/South edges, a row on
// East/West ones); since all rooms have the same size a span names the same lines on both
// sides of a shared edge, and every join carves it into both.
class CaveFloor {
public:
    static constexpr int rooms_across = 4;
    static constexpr int rooms_down = 4;

    // The floor as a map: kMapTile pixels a tile, the rooms side by side as on the floor, 512 x
    // 448 pixels in all. Tile (x, y) of room (room_x, room_y) has its top-left pixel at
    // (map_x(room_x, x), map_y(room_y, y)).
    static constexpr int kMapTile = 4;
    static constexpr int map_x(int room_x, int x) { return kMapTile * (Cave::width * room_x + x); }
    static constexpr int map_y(int room_y, int y) { return kMapTile * (Cave::height * room_y + y); }

    // An inclusive span of edge positions; first < last is an opening, first == last is one
    // open line that does not count as one, and {99, -1} is "nothing open".
    struct Path {
        std::int32_t first = 99;
        std::int32_t last = -1;

        bool is_opening() const { return first < last; }
        bool operator==(const Path&) const = default;
    };

    // Where the player arrives: room column and row, pixels inside the room.
    struct Position {
        std::int32_t cave_x = 0;
        std::int32_t cave_y = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;

        bool operator==(const Position&) const = default;
    };

    // The rooms stay empty until generate().
    CaveFloor(unsigned long seed, int depth);

    void generate();
    // Regenerates every room but the player's room (x, y) and joins the floor again.
    // `keep_clear` (room pixels, normally the player's collision box) keeps a chest placed in
    // the player's room off the tiles under it; without it the draws are exactly as before.
    void shuffle_rooms(int x, int y, std::optional<Rect> keep_clear = std::nullopt);

    // Room (x, y); no range check.
    Cave& cave(int x, int y);
    const Cave& cave(int x, int y) const;

    // The whole floor as a map (kMapTile above).
    void draw(Graphics& graphics) const;

    // The joining machinery, public so that tests can drive it step by step.
    Path get_path(int x, int y, Direction d) const;
    // Rooms outside the grid are ignored: a rim room's neighbour may lie beyond the floor.
    void make_path(int x, int y, Direction d, Path p);
    Path pick_path(int x, int y, Direction d);
    Path join_existing(int x, int y, Direction d);
    Path join(int x, int y, Direction d, bool use_existing);
    void random_join(int x, int y);
    void join_random_rooms(int count);
    void join_unvisited_rooms();
    void path_to_entrance(int x, int y);
    // `keep_clear` applies only to a chest placed in the starting room (x, y).
    void path_to_exit(int x, int y, std::optional<Rect> keep_clear = std::nullopt);

    // The colour of a tile on the map, 0xRRGGBBAA.
    static unsigned int map_colour(Cave::Tile tile);

    Mt19937 rng;
    std::int32_t depth;
    std::array<Cave, rooms_across * rooms_down> caves;
    std::unordered_set<std::int32_t> visited;  // rooms the walks of the current pass reached
    Position entrance{0, rooms_down - 1, RoomEdges::kCentreX, RoomEdges::kCentreY};  // arrival from the floor above
    Position exit{0, 0, RoomEdges::kCentreX, RoomEdges::kCentreY};                   // arrival from the floor below

private:
    int draw_range(int lo, int hi);
    // Where no opening leads on, a walk draws its move: false means onward (1/5), true a
    // sideways step (2/5 each way) that joins and moves, or stays at the floor's side.
    bool step_sideways(int& x, int y);
    void place_chest(Cave& room, const std::optional<Rect>& keep_clear);
};

#pragma once
#include <algorithm>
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
    // (map_x(room_x, x), map_y(room_y, y)); a fractional x or y (a point inside a tile, in tiles)
    // gives the fractional pixel.
    static constexpr int kMapTile = 4;
    template <typename T>
    static constexpr T map_x(int room_x, T x) {
        return kMapTile * (Cave::width * room_x + x);
    }
    template <typename T>
    static constexpr T map_y(int room_y, T y) {
        return kMapTile * (Cave::height * room_y + y);
    }
    // Which cells the map shows: every one, or only those the player has seen (the rest is left
    // as it was, so the map helps without giving the way away).
    enum class MapCells { All, Seen };

    // An inclusive span of edge positions; first < last is an opening, first == last is one
    // open line that does not count as one. The default, {99, -1}, is "nothing open": past
    // both ends of every edge, so that a scan widens it with each open position it meets.
    struct Path {
        static constexpr std::int32_t kNoFirst = 99;
        static constexpr std::int32_t kNoLast = -1;

        std::int32_t first = kNoFirst;
        std::int32_t last = kNoLast;

        bool is_opening() const { return first < last; }
        void widen(std::int32_t position) {
            first = std::min(first, position);
            last = std::max(last, position);
        }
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

    // The floor as a map (kMapTile above), row by row of rooms and of tiles.
    void draw(Graphics& graphics, MapCells shown = MapCells::All) const;

    // The joining machinery, public so that tests can drive it step by step.
    Path get_path(int x, int y, Direction d) const;
    // Rooms outside the grid are ignored: a rim room's neighbour may lie beyond the floor.
    void make_path(int x, int y, Direction d, Path p);
    Path pick_path(int x, int y, Direction d);
    // Copies an opening (first < last) of side d of room (x, y) into the neighbour's facing
    // side; the span read is the answer, opening or not.
    Path join_existing(int x, int y, Direction d);
    // Joins room (x, y) and its neighbour on side d: through the existing opening when
    // `use_existing` and there is one, else through a new span cut into both.
    Path join(int x, int y, Direction d, bool use_existing);
    void random_join(int x, int y);
    void join_random_rooms(int count);
    void join_unvisited_rooms();
    // The two walks of walk() below: down to the entrance, up to the exit (on the deepest floor
    // to the chest). `keep_clear` applies only to a chest placed in the starting room (x, y).
    void path_to_entrance(int x, int y);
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
    // What ends a walk besides cutting through the rim of the floor on its side.
    struct StopRule {
        bool at_chest = false;           // a room that holds a chest ends it there, unmarked
        bool chest_at_rim = false;       // in the rim row it places the chest instead of cutting
        std::optional<Rect> keep_clear;  // of a chest placed in the starting room
    };

    int draw_range(int lo, int hi);
    // A random walk from room (x, y) towards side d (South or North) of the floor, which ends by
    // marking the opening it cut in the rim and by setting the arrival in front of it (entrance
    // or exit), unless `stop` ends it first. Every room it reaches is visited.
    void walk(int x, int y, Direction d, const StopRule& stop);
    // Where no opening leads on, a walk draws its move: false means onward (1/5), true a
    // sideways step (2/5 each way) that joins and moves, or stays at the floor's side.
    bool step_sideways(int& x, int y);
    void place_chest(Cave& room, const std::optional<Rect>& keep_clear);
    // The end of generate() and of shuffle_rooms(): a join for each room neither walk reached,
    // the joins that add loops, and every room's sprites.
    void finish();
};

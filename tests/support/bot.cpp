#include "tests/support/bot.h"

#include <SDL.h>

#include <algorithm>

#include "game/content.h"
#include "game/room_edges.h"
#include "tests/support/headless.h"

namespace {

using RoomEdges::cell_of;

constexpr int kFloorWidth = CaveFloor::rooms_across * Cave::width;  // 128 tiles
constexpr int kFloorHeight = CaveFloor::rooms_down * Cave::height;  // 112 tiles
constexpr int kStallFrames = 30;

SDL_Scancode key_of(Input::Button button) {
    switch (button) {
    case Input::Left: return SDL_SCANCODE_LEFT;
    case Input::Right: return SDL_SCANCODE_RIGHT;
    case Input::Up: return SDL_SCANCODE_UP;
    case Input::Down: return SDL_SCANCODE_DOWN;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

Direction direction_of(Input::Button button) {
    switch (button) {
    case Input::Left: return Direction::West;
    case Input::Right: return Direction::East;
    case Input::Down: return Direction::South;
    default: return Direction::North;
    }
}

Cave::Tile tile_at(const CaveFloor& floor, int x, int y) {
    if (x < 0 || y < 0 || x >= kFloorWidth || y >= kFloorHeight) return Cave::Tile::OutOfBounds;
    return floor.cave(x / Cave::width, y / Cave::height).get_tile(x % Cave::width, y % Cave::height);
}

bool walkable(Cave::Tile tile) {
    return tile == Cave::Tile::Floor || tile == Cave::Tile::Entrance || tile == Cave::Tile::Exit;
}

}  // namespace

Bot::Bot(CaveScreen& screen_, Audio& audio_) : screen(screen_), audio(audio_) {
    last_quake_timer = screen.quake_timer;
    last_floor = screen.cave_system.current;
    last_amulet = screen.player.has_amulet;
}

Bot::~Bot() { SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP); }

// The collision box lies in one tile: it can then turn or cross freely. Judged in room pixels on
// the very box the game tests, since whole-floor pixels would round away the last fraction.
bool Bot::box_inside(const Tile& tile) const {
    const Rect box = screen.player.collision_box();
    const int x = tile.x - Cave::width * screen.cave_x;
    const int y = tile.y - Cave::height * screen.cave_y;
    return cell_of(box.left) == x && cell_of(box.right) == x && cell_of(box.top) == y && cell_of(box.bottom) == y;
}

// Breadth-first over the floor's walkable tiles from the player's feet. The goal: the exit on the
// top rim, a tile beside the closed chest (same room, as the player inspects only its own room),
// or the entrance on the bottom rim once the amulet is held. With no way there, the bot steps
// into another room and waits for the next earthquake to open one.
void Bot::plan() {
    need_plan = false;
    ++stats.plans;
    path.clear();
    next = 0;
    finish = Input::None;
    open_chest = false;

    const CaveFloor& floor = screen.floor();
    const bool amulet = screen.player.has_amulet;
    const Tile start{Cave::width * screen.cave_x + cell_of(screen.player.x),
                     Cave::height * screen.cave_y + cell_of(screen.player.y)};
    const int start_room = start.x / Cave::width + 4 * (start.y / Cave::height);

    auto chest_side = [&](const Tile& t) -> Input::Button {
        struct Side {
            int dx, dy;
            Input::Button button;
        };
        constexpr Side sides[] = {{0, -1, Input::Up}, {1, 0, Input::Right}, {0, 1, Input::Down}, {-1, 0, Input::Left}};
        for (const Side& s : sides) {
            const int nx = t.x + s.dx;
            const int ny = t.y + s.dy;
            if (nx / Cave::width != t.x / Cave::width || ny / Cave::height != t.y / Cave::height) continue;
            if (nx < 0 || ny < 0) continue;
            if (tile_at(floor, nx, ny) == Cave::Tile::Chest) return s.button;
        }
        return Input::None;
    };
    auto goal = [&](const Tile& t) -> Input::Button {
        const Cave::Tile here = tile_at(floor, t.x, t.y);
        if (amulet) return (t.y == kFloorHeight - 1 && here == Cave::Tile::Entrance) ? Input::Down : Input::None;
        if (floor.depth < Content::kDeepestFloor)
            return (t.y == 0 && here == Cave::Tile::Exit) ? Input::Up : Input::None;
        return chest_side(t);
    };

    std::vector<int> parent(kFloorWidth * kFloorHeight, -1);
    std::vector<int> queue;
    queue.reserve(parent.size());
    auto index = [](const Tile& t) { return t.x + kFloorWidth * t.y; };
    parent[static_cast<std::size_t>(index(start))] = index(start);
    queue.push_back(index(start));
    int found = -1;
    int fallback = -1;
    for (std::size_t head = 0; head < queue.size() && found < 0; ++head) {
        const Tile t{queue[head] % kFloorWidth, queue[head] / kFloorWidth};
        if (goal(t) != Input::None) {
            found = queue[head];
            break;
        }
        if (fallback < 0 && t.x / Cave::width + 4 * (t.y / Cave::height) != start_room) fallback = queue[head];
        constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            const Tile n{t.x + s[0], t.y + s[1]};
            if (!walkable(tile_at(floor, n.x, n.y))) continue;
            int& p = parent[static_cast<std::size_t>(index(n))];
            if (p >= 0) continue;
            p = queue[head];
            queue.push_back(index(n));
        }
    }

    int end = found;
    if (found >= 0) {
        const Tile last{found % kFloorWidth, found / kFloorWidth};
        finish = goal(last);
        open_chest = !amulet && floor.depth >= Content::kDeepestFloor;
    } else {
        ++stats.failed_plans;
        end = fallback;
    }
    for (int at = end; at >= 0; at = parent[static_cast<std::size_t>(at)]) {
        path.insert(path.begin(), Tile{at % kFloorWidth, at / kFloorWidth});
        if (parent[static_cast<std::size_t>(at)] == at) break;
    }
}

// The direction to hold this frame: along the path one tile at a time, each time until the box
// has wholly entered the tile, and on the last tile the finishing move.
Input::Button Bot::choose() {
    if (path.empty()) return Input::None;
    while (next + 1 < path.size() && box_inside(path[next])) ++next;
    const Tile& target = path[next];
    if (box_inside(target)) return next + 1 == path.size() ? finish : Input::None;

    const Rect box = screen.player.collision_box();
    const int x = target.x - Cave::width * screen.cave_x;
    const int y = target.y - Cave::height * screen.cave_y;
    if (cell_of(box.left) < x) return Input::Right;
    if (cell_of(box.right) > x) return Input::Left;
    if (cell_of(box.top) < y) return Input::Down;
    return Input::Up;
}

void Bot::hold(Input::Button button) {
    if (button == held) return;
    if (held != Input::None) push_key(key_of(held), false);
    if (button != Input::None) push_key(key_of(button), true);
    held = button;
}

bool Bot::frame() {
    // What changed in the last frame: an earthquake (the timer jumped back up), a new floor, the
    // amulet. Each makes the old path worthless.
    if (screen.quake_timer > last_quake_timer) {
        ++stats.earthquakes;
        need_plan = true;
    }
    if (screen.cave_system.current != last_floor || screen.player.has_amulet != last_amulet) need_plan = true;

    bool want_a = false;
    SDL_Scancode wanted_key = SDL_SCANCODE_SPACE;
    if (!screen.dialog.message.empty()) {
        // Every message: A completes it, A again closes it.
        hold(Input::None);
        want_a = true;
        wanted_key = SDL_SCANCODE_Z;
    } else {
        if (need_plan) plan();
        Input::Button button = choose();
        const bool at_chest = open_chest && next + 1 == path.size() && box_inside(path.back());
        if (at_chest && screen.player.facing == direction_of(finish)) {
            button = Input::None;
            want_a = true;
            wanted_key = SDL_SCANCODE_SPACE;
        }
        hold(button);

        const double gx = RoomEdges::kWidth * screen.cave_x + screen.player.x;
        const double gy = RoomEdges::kHeight * screen.cave_y + screen.player.y;
        if (button != Input::None && gx == last_gx && gy == last_gy) {
            if (++still_frames >= kStallFrames) {
                need_plan = true;
                still_frames = 0;
            }
        } else {
            still_frames = 0;
        }
        last_gx = gx;
        last_gy = gy;
    }
    // A press is a key going down; it has to come up again before the next press counts.
    if (a_down) {
        push_key(a_key, false);
        a_down = false;
    } else if (want_a) {
        a_key = wanted_key;
        push_key(a_key, true);
        a_down = true;
    }

    last_quake_timer = screen.quake_timer;
    last_floor = screen.cave_system.current;
    last_amulet = screen.player.has_amulet;

    input.process();
    const unsigned int elapsed = stats.frames % 2 == 0 ? 16u : 17u;
    ++stats.frames;
    stats.game_ms += elapsed;
    const bool open_before = !screen.dialog.message.empty();
    const bool running = screen.update(input, audio, elapsed);
    if (open_before && screen.dialog.message.empty()) ++stats.messages_closed;
    stats.deepest = std::max(stats.deepest, static_cast<int>(screen.cave_system.current));
    if (!running) {
        stats.won = true;
    } else if (after_frame) {
        after_frame(screen);
    }
    return running;
}

Bot::Stats Bot::play(std::uint64_t max_game_ms) {
    while (stats.game_ms < max_game_ms) {
        if (!frame()) break;
    }
    return stats;
}

LongPlay play_games(Audio& audio, std::uint32_t first_seed, std::uint64_t total_game_ms, std::uint64_t game_limit_ms,
                    const std::function<void(const CaveScreen&)>& after_frame) {
    LongPlay total;
    for (std::uint32_t seed = first_seed; total.game_ms < total_game_ms; ++seed) {
        CaveScreen screen(seed);
        Bot bot(screen, audio);
        bot.after_frame = after_frame;
        const Bot::Stats stats = bot.play(std::min(game_limit_ms, total_game_ms - total.game_ms));
        total.frames += stats.frames;
        total.game_ms += stats.game_ms;
        total.earthquakes += stats.earthquakes;
        if (stats.won) {
            ++total.games_won;
        } else if (stats.game_ms >= game_limit_ms) {
            ++total.games_lost;
            total.lost_seeds.push_back(seed);
        }
    }
    return total;
}

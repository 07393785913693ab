#pragma once
#include <SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/audio.h"
#include "framework/input.h"
#include "game/cave_screen.h"

// A player for whole games, through the same path as a person at the keyboard: key events go
// into SDL's queue, Input::process turns them into buttons and CaveScreen::update plays the
// frame, 16 and 17 ms alternating. SDL must be up (video with events, audio) while it plays.
//
// It plans on the floor's tiles as a whole (4 x 4 rooms of 32 x 28 tiles, crossing between rooms
// wherever two open edge tiles face each other) by breadth-first search, walks the path tile by
// tile with the collision box kept inside one tile, and so goes down to the chest, takes the
// amulet and comes back out. It closes every message with A and plans again after each
// earthquake, floor change or stall.
class Bot {
public:
    struct Stats {
        bool won = false;
        std::uint64_t frames = 0;
        std::uint64_t game_ms = 0;
        int earthquakes = 0;
        int deepest = 0;
        int messages_closed = 0;
        int plans = 0;
        int failed_plans = 0;  // no way to the goal: the bot waited for the next earthquake
    };

    Bot(CaveScreen& screen, Audio& audio);
    // Lets go of every key it holds, so the next game starts from a quiet keyboard.
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // One frame; false once the screen has ended (the game is won).
    bool frame();
    // Frames until the game is won or max_game_ms of game time have passed.
    Stats play(std::uint64_t max_game_ms);

    CaveScreen& screen;
    Audio& audio;
    Input input;
    Stats stats;
    // Called after every update that kept the game going, e.g. to draw the frame or check it.
    std::function<void(const CaveScreen&)> after_frame;

private:
    struct Tile {
        int x = 0;  // column on the whole floor, 0-127
        int y = 0;  // row on the whole floor, 0-111
        bool operator==(const Tile&) const = default;
    };

    void plan();
    Input::Button choose();
    void hold(Input::Button button);
    bool box_inside(const Tile& tile) const;

    std::vector<Tile> path;
    std::size_t next = 0;
    // What to do on the last tile of the path: walk on off the floor's rim, or face the chest.
    Input::Button finish = Input::None;
    bool open_chest = false;
    bool need_plan = true;
    Input::Button held = Input::None;
    bool a_down = false;
    SDL_Scancode a_key = SDL_SCANCODE_SPACE;  // Space or Z, both A
    std::int32_t last_quake_timer = 0;
    std::size_t last_floor = 0;
    bool last_amulet = false;
    double last_gx = 0;
    double last_gy = 0;
    int still_frames = 0;
};

// Games one after another for a stretch of game time: seeds first_seed, first_seed + 1, ...
// A game still running after game_limit_ms counts as lost and the next one starts.
struct LongPlay {
    int games_won = 0;
    int games_lost = 0;
    std::uint64_t frames = 0;
    std::uint64_t game_ms = 0;
    int earthquakes = 0;
    std::vector<std::uint32_t> lost_seeds;
};
LongPlay play_games(Audio& audio, std::uint32_t first_seed, std::uint64_t total_game_ms,
                    std::uint64_t game_limit_ms = 60ull * 60 * 1000,
                    const std::function<void(const CaveScreen&)>& after_frame = {});

#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "framework/screen.h"
#include "game/cave.h"
#include "game/cave_floor.h"
#include "game/cave_system.h"
#include "game/content.h"
#include "game/dialog.h"
#include "game/player.h"

// The play screen: the cave, the player walking it, the character's thoughts in a message box,
// the earthquakes, and each floor's music on one shared timeline. Ends only when the player
// walks out of the first floor's entrance holding the amulet.
class CaveScreen : public Screen {
public:
    // The character's thoughts, broken by hand into lines of at most 44 characters.
    struct Messages {
        static constexpr std::string_view floor =
            "I searched the ground all about,\n         \nand found nothing there.";
        static constexpr std::string_view boulder = "This rock looks eerily familiar.";
        static constexpr std::string_view wall = "The cave walls are blocking my way.";
        static constexpr std::string_view hole = "I cannot see the bottom of this hole.";
        static constexpr std::string_view water = "The water doesn't look clean.  I'd better\nleave that well alone.";
        static constexpr std::string_view lava =
            "I'm deep enough down to find lava now.  I\nhad best keep clear of it.";
        static constexpr std::string_view entrance = "This leads back out of the cave.";
        static constexpr std::string_view exit = "This leads further into the cave.";
        static constexpr std::string_view amulet = "At last, I've found the Kestrillo Amulet!";
        static constexpr std::string_view greedy = "I have all I came for already.  There is no\nneed to be greedy.";
        static constexpr std::string_view empty = "This chest is empty.";
        static constexpr std::string_view quake =
            "Whoa, that was quite an earthquake!  It\nsounded like grinding stones and it felt\n"
            "as if the cave itself were moving.";
        static constexpr std::string_view refused = "I can't leave until I find the amulet.";
    };

    static constexpr std::int32_t kQuakeInterval = 60000;
    // The shake before a quake, in whole stages of kShakeStageMs: a pixel in the first, two in
    // the next, and over the last one rising to kMostShake as the quake strikes.
    static constexpr std::int32_t kShakeStageMs = 1000;
    static constexpr int kShakeStages = 3;
    static constexpr int kMostShake = 16;
    // The light's radius in cells on the first floor, without and with the amulet; each floor
    // down takes kRadiusLostPerFloor from it.
    static constexpr int kViewRadius = 11;
    static constexpr int kAmuletViewRadius = 17;
    static constexpr int kRadiusLostPerFloor = 2;
    static constexpr unsigned int kMapMarkerColour = 0xd8ff00ff;
    // How long one frame's rumble request lasts unless the next frame renews it.
    static constexpr std::uint32_t kRumbleMs = 250;

    // A new cave from the operating system's random source.
    CaveScreen();
    // The cave of `seed`, so that a game can be replayed.
    explicit CaveScreen(std::uint32_t seed);

    bool update(const Input& input, Audio& audio, unsigned int elapsed_ms) override;
    // Advances `rng` in shaking frames, hence mutable below.
    void draw(Graphics& graphics) const override;
    // The ending when the amulet is held, else the title.
    Screen* next_screen() const override;
    // The cave's seed, for the player to pass on: `grotmere --seed N` plays the same cave.
    std::string menu_note() const override;

    void move_to(const CaveFloor::Position& p);
    // The current floor's track, sought to music_position.
    void switch_music(Audio& audio) const;
    // Pixels of shake for the current quake_timer, by the stages above.
    int shake_amount() const;
    // What a controller's motors do while the screen shakes by `shake` pixels: the heavy,
    // low-frequency motor at shake / kMostShake of full strength, the light one at half of that.
    // Both 0 without a shake.
    static std::uint16_t rumble_low(int shake);
    static std::uint16_t rumble_high(int shake);

    CaveFloor& floor();
    const CaveFloor& floor() const;
    Cave& room();
    const Cave& room() const;
    int view_radius() const;

    CaveSystem cave_system;
    Player player;
    Dialog dialog;
    std::int32_t quake_timer = kQuakeInterval;
    double music_position = 0.0;  // seconds on the tracks' shared timeline
    double play_time = 0.0;       // seconds
    std::int32_t cave_x = 0;
    std::int32_t cave_y = 0;
    bool show_map = false;  // toggled by Select: the floor as far as the player has seen it
    bool quaked = false;
    mutable std::mt19937 rng{std::mt19937::default_seed};  // shake offsets only, the same in every game
    // The seed this cave grew from, for the player to pass on.
    std::uint32_t seed = 0;
    // The seed every game of this run starts from (the player asked), handed on to the screens
    // that follow; none: each game takes the system's random seed.
    std::optional<std::uint32_t> run_seed;

private:
    // What a frame's crossing of a room edge came to: the same floor (another room or none),
    // a floor down or up, out of the cave with the amulet, or held back without it.
    enum class Crossing { Stay, Down, Up, Won, Refused };

    void advance_clocks(unsigned int elapsed_ms);
    void keep_music_playing(Audio& audio);
    void walk(const Input& input);
    void interact();
    void earthquake();
    // Moves the player over the room edge its box has reached, and on to the floor that leads
    // to; the music and the messages that follow are update()'s.
    Crossing cross();
};

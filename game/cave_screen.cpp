#include "game/cave_screen.h"

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "framework/util.h"
#include "game/random_draw.h"
#include "game/room_edges.h"
#include "game/title_screen.h"
#include "game/win_screen.h"

namespace {

using Messages = CaveScreen::Messages;

// What the character thinks of the cell in front, by its tile; nothing for a tile not named.
struct Thought {
    Cave::Tile tile;
    std::string_view words;
};
constexpr std::array<Thought, 9> kThoughts{{
    {Cave::Tile::Floor, Messages::floor},
    {Cave::Tile::Wall, Messages::wall},  // a boulder says more
    {Cave::Tile::Hole, Messages::hole},
    {Cave::Tile::Water, Messages::water},
    {Cave::Tile::Lava, Messages::lava},
    {Cave::Tile::Entrance, Messages::entrance},
    {Cave::Tile::Exit, Messages::exit},
    {Cave::Tile::Chest, Messages::amulet},  // once the amulet is held, more
    {Cave::Tile::OpenChest, Messages::empty},
}};

std::string_view thought_of(Cave::Tile tile) {
    for (const Thought& thought : kThoughts) {
        if (thought.tile == tile) return thought.words;
    }
    return {};
}

// The still cue of a coming quake, for players who asked for less motion: dust shaken from
// the roof hangs in the air, a haze over the room and specks that thicken with every pixel the
// shake would have had. Bright on the dark, so it shows on the deepest floors too; fixed in
// place, so nothing moves, and a function of the shake alone, so it holds while the countdown
// does.
struct Speck {
    std::int16_t x, y;
    bool large;
};

// Enough at the first pixel of shake that the cue cannot be missed, nearly four times that at the last.
constexpr int kFirstSpecks = 120;
constexpr int kSpecksPerPixel = 22;
constexpr int kMostSpecks = kFirstSpecks + kSpecksPerPixel * (CaveScreen::kMostShake - 1);
constexpr unsigned int kHaze = 0x9c8a7000u;  // its alpha grows with the shake
constexpr unsigned int kSpeck = 0xeee2c8ffu;
constexpr unsigned int kSpeckTrail = 0xd8c8a870u;
constexpr std::uint32_t kDustSeed = 0x64757374u;  // "dust"

// Where the specks hang: the same places in every frame and every game, the first ones
// appearing at the least shake and more joining them as it grows.
const std::vector<Speck>& dust_specks() {
    static const std::vector<Speck> specks = [] {
        std::mt19937 dust(kDustSeed);
        std::vector<Speck> made;
        made.reserve(kMostSpecks);
        for (int i = 0; i < kMostSpecks; ++i) {
            const int x = draw_in_range(dust, 0, RoomEdges::kWidth - 2);
            const int y = draw_in_range(dust, 5, RoomEdges::kHeight - 2);
            made.push_back(
                {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), draw_in_range(dust, 0, 2) == 0});
        }
        return made;
    }();
    return specks;
}

void draw_dust(Graphics& graphics, int shake) {
    const unsigned int haze = kHaze | static_cast<unsigned int>(16 + 5 * shake);
    graphics.draw_rect({0, 0}, {RoomEdges::kWidth, RoomEdges::kHeight}, haze, true);
    const std::vector<Speck>& specks = dust_specks();
    const int count = kFirstSpecks + kSpecksPerPixel * (shake - 1);
    for (int i = 0; i < count; ++i) {
        const Speck& s = specks[static_cast<std::size_t>(i)];
        // A grain with the faint streak of its fall above it: falling, though it does not move.
        const int size = s.large ? 2 : 1;
        graphics.draw_rect({s.x, s.y - 2 * size - 1}, {s.x + size, s.y}, kSpeckTrail, true);
        graphics.draw_rect({s.x, s.y}, {s.x + size, s.y + size}, kSpeck, true);
    }
}

}  // namespace

CaveScreen::CaveScreen() : CaveScreen(Util::random_seed()) {}

CaveScreen::CaveScreen(std::uint32_t seed)
    : cave_system(seed), player(RoomEdges::kCentreX, RoomEdges::kCentreY), seed(seed) {
    move_to(floor().entrance);
}

CaveFloor& CaveScreen::floor() { return cave_system.floors[cave_system.current]; }
const CaveFloor& CaveScreen::floor() const { return cave_system.floors[cave_system.current]; }
Cave& CaveScreen::room() { return floor().cave(cave_x, cave_y); }
const Cave& CaveScreen::room() const { return floor().cave(cave_x, cave_y); }

int CaveScreen::view_radius() const {
    const int depth = static_cast<int>(cave_system.current);
    return (player.has_amulet ? kAmuletViewRadius : kViewRadius) - kRadiusLostPerFloor * depth;
}

void CaveScreen::move_to(const CaveFloor::Position& p) {
    cave_x = p.cave_x;
    cave_y = p.cave_y;
    player.set_position(p.x, p.y);
}

void CaveScreen::switch_music(Audio& audio) const {
    audio.play_music(Content::cave_music(static_cast<int>(cave_system.current)), true);
    // Every floor's track follows one timeline, so the new one picks up where the old one was.
    audio.set_music_position(music_position);
}

int CaveScreen::shake_amount() const {
    if (quake_timer >= kShakeStages * kShakeStageMs) return 0;
    // Counted from 1, the first; past the last (a timer below 0) counts as the last.
    const int stage = kShakeStages - quake_timer / kShakeStageMs;
    if (stage < kShakeStages) return stage;
    // The last stage rises from the one before's level to kMostShake at 0.
    const int from = kShakeStages - 1;
    return kMostShake - ((kMostShake - from) * quake_timer) / kShakeStageMs;
}

bool CaveScreen::update(const Input& input, Audio& audio, unsigned int elapsed_ms) {
    // The clocks and the music run in every frame, message or not.
    advance_clocks(elapsed_ms);
    keep_music_playing(audio);
    if (input.pressed(Input::Select)) show_map = !show_map;

    if (!dialog.message.empty()) {
        // An open message holds play still: no walking, no interaction, no countdown.
        dialog.update(elapsed_ms);
        if (input.pressed(Input::A)) dialog.confirm();
    } else {
        // Play: walking, the A button, the earthquake countdown, the step itself.
        walk(input);
        if (input.pressed(Input::A)) interact();
        quake_timer -= static_cast<std::int32_t>(elapsed_ms);
        if (quake_timer < 0) earthquake();
        player.update(room(), elapsed_ms);
    }

    // Room edges and floors.
    const Crossing crossing = cross();
    if (crossing == Crossing::Won) {
        // The ending names the same track, so the frame will not restart it.
        audio.play_music(Content::kTitleMusic, true);
        return false;
    }
    if (crossing == Crossing::Down || crossing == Crossing::Up) switch_music(audio);
    if (crossing == Crossing::Refused) dialog.set_message(std::string(Messages::refused));

    // Field of view around the player's tile.
    room().calculate_visibility(RoomEdges::cell_of(player.x), RoomEdges::cell_of(player.y), view_radius());

    // The shake in the hands: renewed every frame, so it follows the amplitude up to the
    // quake, stops with it, and lapses by itself should frames stop coming.
    const int shake = shake_amount();
    input.rumble(rumble_low(shake), rumble_high(shake), shake > 0 ? kRumbleMs : 0);
    return true;
}

// The seconds are rounded to single precision before they are added, so both clocks gain the
// same bits on every build: the loop's jump back, the seek on a floor change and the play time
// the ending shows come out the same in every replay.
void CaveScreen::advance_clocks(unsigned int elapsed_ms) {
    const double e = static_cast<double>(static_cast<float>(elapsed_ms) / 1000.0f);
    music_position += e;
    if (music_position > Content::kCaveLoopEnd) music_position -= Content::kCaveLoopLength;
    play_time += e;
}

// Starts the music once the title track has faded out, and again should it ever stop. A track
// still on its way is told where the timeline has got to, to join it there.
void CaveScreen::keep_music_playing(Audio& audio) {
    if (audio.music_waiting()) {
        audio.set_music_position(music_position);
    } else if (!audio.music_playing()) {
        music_position = 0.0;
        switch_music(audio);
    }
}

// One direction at a time, the first held in this order.
void CaveScreen::walk(const Input& input) {
    if (input.held(Input::Left)) {
        player.move(Direction::West);
    } else if (input.held(Input::Right)) {
        player.move(Direction::East);
    } else if (input.held(Input::Up)) {
        player.move(Direction::North);
    } else if (input.held(Input::Down)) {
        player.move(Direction::South);
    } else {
        player.stop();
    }
}

// The player only gets this close to an edge through an opening, and the floor's rim is open
// only at the entrance and the exit, so a step off the grid sideways would mean a broken floor:
// the player then stays where it is rather than leave the map. Out through the top is the exit,
// down a floor; out through the bottom the entrance, up a floor or, from the first, out of the
// cave. The game won leaves everything as it is: the screen ends.
CaveScreen::Crossing CaveScreen::cross() {
    const Rect box = player.collision_box();
    const int px = static_cast<int>(player.x);
    const int py = static_cast<int>(player.y);
    if (box.left < RoomEdges::kCrossLeft) {
        if (cave_x > 0) {
            cave_x -= 1;
            player.set_position(RoomEdges::kArriveFromEastX, py);
        }
    } else if (box.right > RoomEdges::kCrossRight) {
        if (cave_x < CaveFloor::rooms_across - 1) {
            cave_x += 1;
            player.set_position(RoomEdges::kArriveFromWestX, py);
        }
    } else if (box.top < RoomEdges::kCrossTop) {
        cave_y -= 1;
        player.set_position(px, RoomEdges::kArriveFromSouthY);
    } else if (box.bottom > RoomEdges::kCrossBottom) {
        cave_y += 1;
        player.set_position(px, RoomEdges::kArriveFromNorthY);
    }

    if (cave_y < 0) {
        cave_system.down();
        move_to(floor().entrance);
        return Crossing::Down;
    }
    if (cave_y < CaveFloor::rooms_down) return Crossing::Stay;
    if (cave_system.current > 0) {
        cave_system.up();
        move_to(floor().exit);
        return Crossing::Up;
    }
    if (player.has_amulet) return Crossing::Won;
    // Put back just inside the entrance.
    player.set_position(static_cast<int>(player.x), RoomEdges::kArriveFromSouthY);
    cave_y = CaveFloor::rooms_down - 1;
    return Crossing::Refused;
}

std::uint16_t CaveScreen::rumble_low(int shake) { return static_cast<std::uint16_t>(0xffff * shake / kMostShake); }

std::uint16_t CaveScreen::rumble_high(int shake) {
    return static_cast<std::uint16_t>(0xffff * shake / (2 * kMostShake));
}

void CaveScreen::interact() {
    const Cave::Cell cell = player.interact(room());
    std::string_view thought = thought_of(cell.tile);
    if (cell.tile == Cave::Tile::Wall && cell.sprite == Content::kBoulderSprite) thought = Messages::boulder;
    if (cell.tile == Cave::Tile::Chest) {
        // A chest met after the amulet (an earthquake can place another) stays shut.
        if (player.has_amulet) {
            thought = Messages::greedy;
        } else {
            player.has_amulet = true;
            room().open_chest();
        }
    }
    if (!thought.empty()) dialog.set_message(std::string(thought));
}

void CaveScreen::earthquake() {
    // The player's box is kept clear so that a chest placed in the player's room cannot
    // trap the player.
    floor().shuffle_rooms(cave_x, cave_y, player.collision_box());
    quake_timer = kQuakeInterval;
    if (!quaked) {
        dialog.set_message(std::string(Messages::quake));
        quaked = true;
    }
}

void CaveScreen::draw(Graphics& graphics) const {
    int dx = 0;
    int dy = 0;
    const int s = shake_amount();
    if (s > 0) {
        dx = draw_in_range(rng, 0, 2 * s) - s;
        dy = draw_in_range(rng, 0, 2 * s) - s;
    }
    // Asked for less motion, the room stays put; the offsets are still drawn, so that the
    // generator runs through the same numbers either way.
    const bool still = graphics.config.reduce_motion;
    if (still) dx = dy = 0;

    if (show_map) {
        floor().draw(graphics, CaveFloor::MapCells::Seen);
        const int mx = static_cast<int>(CaveFloor::map_x(cave_x, player.x / RoomEdges::kTileSize));
        const int my = static_cast<int>(CaveFloor::map_y(cave_y, player.y / RoomEdges::kTileSize));
        graphics.draw_rect({mx, my}, {mx + CaveFloor::kMapTile, my + CaveFloor::kMapTile}, kMapMarkerColour, true);
    } else {
        room().draw(graphics, dx, dy);
        player.draw(graphics, dx, dy);
        if (still && s > 0) draw_dust(graphics, s);
    }

    if (!dialog.message.empty()) dialog.draw(graphics);
}

std::string CaveScreen::menu_note() const { return "Seed of this cave: " + std::to_string(seed); }

Screen* CaveScreen::next_screen() const {
    if (player.has_amulet) return new WinScreen(play_time, run_seed);
    return new TitleScreen(run_seed);
}

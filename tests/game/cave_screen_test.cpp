/*
 * Tests the cave screen by feeding it key events and timed frames through the ScreenFrames
 * fixture, then reading its public state: the room and floor it is in, the player's position and
 * facing, the quake countdown, the dialog message, the music timeline and the drawn pixels.
 * CaveScreenTest adds helpers to shape rooms, place the player and find the floor's exit.
 * CaveScreenDraw adds a graphics target with the player's texture in one colour.
 * CaveScreenInteract puts the player facing an empty cell. Most tests first change the screen
 * directly (open rooms, positions, quake_timer), then hold keys and step, then check.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/cave_screen.h"
#include "game/title_screen.h"
#include "game/win_screen.h"
#include "tests/support/headless.h"
#include "tests/support/pictures.h"
#include "tests/support/screen_frames.h"
#include "tests/support/virtual_pad.h"

namespace {

using Tile = Cave::Tile;

// The fixture's screen is built from this seed, so every floor these tests walk is the same from
// run to run.
constexpr std::uint32_t kSeed = 20240611u;

// The square of the farthest lit cell's distance from (cx, cy): a radius r lights exactly the
// cells closer than r, so in open ground this lies in [(r - 1)^2, r^2).
int farthest_lit(const Cave& room, int cx, int cy) {
    // Starting at -1 means a room with no lit cell gives a value below every bound the tests
    // check, so such a room fails the light checks.
    int farthest = -1;
    for (int y = 0; y < Cave::height; ++y) {
        for (int x = 0; x < Cave::width; ++x) {
            if (!room.get_cell(x, y).visible) continue;
            farthest = std::max(farthest, (x - cx) * (x - cx) + (y - cy) * (y - cy));
        }
    }
    return farthest;
}

// Each test gets a fresh CaveScreen built from kSeed; step advances it by one frame (16 ms unless
// another length is given) and returns false once the screen has finished.
class CaveScreenTest : public ScreenFrames<CaveScreen, kSeed> {
protected:
    // A held key stays down across every following step until let_go sends its release, so one
    // hold can drive many frames.
    void hold(SDL_Scancode key) { push_key(key, true); }
    void let_go(SDL_Scancode key) { push_key(key, false); }

    // Every cell of the room open ground, so that neither walking nor light meets rock.
    void open_room(int cx, int cy) { fill(screen.floor().cave(cx, cy), Tile::Floor); }
    // The player goes through set_position first; x and y are then written directly, so fractional
    // coordinates such as 200.7 reach it unchanged.
    void place(int cx, int cy, double x, double y) {
        screen.cave_x = cx;
        screen.cave_y = cy;
        screen.player.set_position(0, 0);
        screen.player.x = x;
        screen.player.y = y;
    }
    void go_to_depth(int depth) {
        // Each down() moves one floor deeper from the current one, so a depth of 4 ends on the
        // fifth floor when called from the start.
        for (int d = 0; d < depth; ++d) screen.cave_system.down();
    }
    // The first Exit tile on the top rim of the current floor: room column, tile column.
    std::optional<std::pair<int, int>> find_exit() {
        // Only tile row 0 of the top row of rooms is searched, which is where these tests expect
        // exits to lie; when there is none, the callers' ASSERT stops the test.
        for (int cx = 0; cx < 4; ++cx) {
            for (int x = 0; x < Cave::width; ++x) {
                if (screen.floor().cave(cx, 0).get_tile(x, 0) == Tile::Exit) return std::make_pair(cx, x);
            }
        }
        return std::nullopt;
    }
};

TEST_F(CaveScreenTest, StartsAtTheEntranceOfTheFirstFloor) {
    const CaveFloor::Position& entrance = screen.cave_system.floors[0].entrance;
    EXPECT_EQ(screen.cave_system.current, 0u);
    EXPECT_EQ(screen.cave_x, entrance.cave_x);
    // The entrance sits in the bottom row of rooms, and feet at y 439 fall in tile row 27, since
    // 439 / 16 = 27.4.
    EXPECT_EQ(screen.cave_y, 3);
    EXPECT_EQ(screen.player.x, entrance.x);
    EXPECT_EQ(screen.player.y, 439);
    EXPECT_EQ(screen.player.facing, Direction::North);
    EXPECT_EQ(screen.player.state, Player::State::Standing);
    EXPECT_EQ(screen.room().get_tile(entrance.x / 16, 27), Tile::Entrance);
    EXPECT_EQ(screen.quake_timer, 60000);
    // An mt19937 built from 5489 is one in its default state: nothing has been drawn from the
    // shake's generator yet.
    EXPECT_EQ(screen.rng, std::mt19937(5489u));
    EXPECT_TRUE(screen.dialog.message.empty());
    EXPECT_FALSE(screen.quaked);
    EXPECT_FALSE(screen.show_map);

    ASSERT_TRUE(step());
    // A copy of the room with its light worked out again at radius 11 from the entrance cell must
    // light the same cells as the first real frame did.
    Cave lit_by_eleven = screen.room();
    lit_by_eleven.calculate_visibility(entrance.x / 16, 27, 11);
    EXPECT_EQ(visibility_of(screen.room()), visibility_of(lit_by_eleven));
    // One default step of 16 ms adds 0.016 seconds of play time.
    EXPECT_NEAR(screen.play_time, 0.016, 1e-9);
}

TEST_F(CaveScreenTest, SameSeedBuildsTheSameCave) {
    CaveScreen again(kSeed);
    CaveScreen other(kSeed + 1);
    bool differs = false;
    // All 16 rooms must match for the same seed; for the next seed, one different room is enough
    // to pass.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const Picture mine = picture_of(screen.floor().caves[static_cast<std::size_t>(i)]);
        EXPECT_EQ(picture_of(again.floor().caves[static_cast<std::size_t>(i)]), mine);
        differs = differs || picture_of(other.floor().caves[static_cast<std::size_t>(i)]) != mine;
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(again.player.x, screen.player.x);
}

// The first floor's rooms, which the cave's seed alone decides.
std::vector<Picture> first_floor(const CaveScreen& cave) {
    std::vector<Picture> rooms;
    for (const Cave& room : cave.cave_system.floors.front().caves) rooms.push_back(picture_of(room));
    return rooms;
}

// The seed a player passes on is the one their cave grew from, whoever chose it.
TEST(CaveScreenSeed, ACaveFromTheSystemsSeedShowsThatSeed) {
    // A default-built screen picks its own seed; rebuilding from the seed it reports must give the
    // same first floor.
    const CaveScreen random;
    EXPECT_EQ(first_floor(CaveScreen(random.seed)), first_floor(random));
    EXPECT_EQ(random.menu_note(), "Seed of this cave: " + std::to_string(random.seed));
    // The largest 32-bit seed must print as an unsigned number.
    EXPECT_EQ(CaveScreen(4294967295u).menu_note(), "Seed of this cave: 4294967295");
}

// A seed of the player's starts every game of the run, through the ending and the title
// that follow, whichever way a game ends; without one, each game has its own.
TEST(CaveScreenSeed, ThePlayersSeedStartsEveryGameOfTheRun) {
    const std::vector<Picture> expected = first_floor(CaveScreen(kSeed));
    const TitleScreen title(kSeed);
    std::unique_ptr<Screen> game(title.next_screen());
    // A won game goes cave, ending, title; a game that is not won goes straight from cave to
    // title. Both paths must hand the title the seed again.
    for (const bool won : {true, false, true}) {
        SCOPED_TRACE(won ? "after a won game" : "after a game left by the title");
        auto* cave = dynamic_cast<CaveScreen*>(game.get());
        ASSERT_NE(cave, nullptr);
        EXPECT_EQ(cave->seed, kSeed);
        EXPECT_EQ(first_floor(*cave), expected);
        cave->player.has_amulet = won;
        std::unique_ptr<Screen> after(cave->next_screen());
        if (won) after.reset(after->next_screen());  // the ending, then the title
        ASSERT_NE(dynamic_cast<TitleScreen*>(after.get()), nullptr);
        // The title reached at the end of each path builds the next game, which must again grow
        // from kSeed.
        game.reset(after->next_screen());
    }

    const TitleScreen unseeded;
    std::unique_ptr<Screen> one(unseeded.next_screen()), two(unseeded.next_screen());
    auto* first = dynamic_cast<CaveScreen*>(one.get());
    auto* second = dynamic_cast<CaveScreen*>(two.get());
    ASSERT_TRUE(first && second);
    // Two equal 32-bit draws from the system's source: probability 2^-32.
    EXPECT_NE(first->seed, second->seed);
    // With no seed from the player there is no run seed to pass on.
    EXPECT_EQ(first->run_seed, std::nullopt);
}

TEST_F(CaveScreenTest, LightShrinksWithDepthAndTheAmuletWidensIt) {
    for (int depth = 0; depth <= 4; ++depth) {
        if (depth > 0) screen.cave_system.down();
        for (bool amulet : {false, true}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " amulet " << amulet);
            // Worked numbers: at depth 4 the radius is 3 without the amulet and 9 with it, so the
            // farthest lit square must lie in [4, 9) or in [64, 81).
            const int radius = (amulet ? 17 : 11) - 2 * depth;
            open_room(1, 1);
            place(1, 1, 256, 224);
            screen.player.has_amulet = amulet;
            ASSERT_TRUE(step());
            // A player at (256, 224) stands on cell (16, 14), as 256 / 16 = 16 and 224 / 16 = 14.
            const int farthest = farthest_lit(screen.room(), 16, 14);
            EXPECT_GE(farthest, (radius - 1) * (radius - 1));
            EXPECT_LT(farthest, radius * radius);
        }
    }
}

TEST_F(CaveScreenTest, WalksOneWayAtATimeLeftBeforeRightBeforeUpBeforeDown) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        Direction facing;
        double dx, dy;
    };
    // A step of 16 ms moves the player by 16 times Player::speed, so speed is taken per
    // millisecond.
    const double v = 16 * Player::speed;
    const Case cases[] = {
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, Direction::West, -v, 0},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, Direction::North, 0, -v},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP}, Direction::East, v, 0},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_A}, Direction::West, -v, 0},  // A on the keyboard walks west
        {{SDL_SCANCODE_S}, Direction::South, 0, v},
    };
    open_room(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size() * 100 + static_cast<int>(c.facing));
        place(1, 1, 256, 224);
        // Both keys of a pair are down in the same frame; the expected facing shows which one
        // wins.
        for (SDL_Scancode key : c.keys) hold(key);
        ASSERT_TRUE(step());
        EXPECT_EQ(screen.player.facing, c.facing);
        EXPECT_EQ(screen.player.state, Player::State::Walking);
        EXPECT_DOUBLE_EQ(screen.player.x, 256 + c.dx);
        EXPECT_DOUBLE_EQ(screen.player.y, 224 + c.dy);
        for (SDL_Scancode key : c.keys) let_go(key);
        // A step with every key released returns the player to Standing.
        ASSERT_TRUE(step());
        EXPECT_EQ(screen.player.state, Player::State::Standing) << "no key, no walking";
    }
}

TEST_F(CaveScreenTest, RoomEdgesPutThePlayerOnTheFarSideOfTheNextRoom) {
    struct Case {
        const char* edge;
        SDL_Scancode key;
        double x, y;
        int cave_x, cave_y;
        double new_x, new_y;
    };
    // Each arrival lies on the far side of the next room, and the other coordinate loses its
    // fraction: 200.7 arrives as 200, 300.6 as 300.
    const Case cases[] = {
        {"west", SDL_SCANCODE_LEFT, 12.0, 200.7, 0, 1, 503, 200},
        {"east", SDL_SCANCODE_RIGHT, 500.0, 200.7, 2, 1, 9, 200},
        {"north", SDL_SCANCODE_UP, 300.6, 10.0, 1, 0, 300, 439},
        {"south", SDL_SCANCODE_DOWN, 300.6, 436.0, 1, 2, 300, 7},
    };
    // The centre room and all eight around it are opened, so no crossing meets rock.
    for (int cy = 0; cy <= 2; ++cy) {
        for (int cx = 0; cx <= 2; ++cx) open_room(cx, cy);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        place(1, 1, c.x, c.y);
        hold(c.key);
        int frames = 0;
        // The 20-frame bound makes a player who never crosses fail the test rather than hang it.
        while (screen.cave_x == 1 && screen.cave_y == 1 && frames < 20) {
            ASSERT_TRUE(step());
            ++frames;
        }
        EXPECT_EQ(screen.cave_x, c.cave_x);
        EXPECT_EQ(screen.cave_y, c.cave_y);
        EXPECT_EQ(screen.player.x, c.new_x);
        EXPECT_EQ(screen.player.y, c.new_y);
        // The player arrives standing even though the key is still held; the next step makes them
        // walk again.
        EXPECT_EQ(screen.player.state, Player::State::Standing);
        ASSERT_TRUE(step());
        EXPECT_EQ(screen.player.state, Player::State::Walking) << "the held key walks on";
        let_go(c.key);
        ASSERT_TRUE(step());
    }
}

// A floor whose rim were open at the side would lead off the 4 x 4 grid; the screen refuses.
TEST_F(CaveScreenTest, NeverStepsOffTheSidesOfTheFloor) {
    struct Case {
        int cave_x;
        double x;
        SDL_Scancode key;
    };
    // The leftmost room column walking west and the rightmost walking east: 30 frames is more than
    // enough to reach the rim.
    for (const Case& c : {Case{0, 12.0, SDL_SCANCODE_LEFT}, Case{3, 500.0, SDL_SCANCODE_RIGHT}}) {
        SCOPED_TRACE(c.cave_x);
        open_room(c.cave_x, 1);
        place(c.cave_x, 1, c.x, 200);
        hold(c.key);
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(step());
        let_go(c.key);
        ASSERT_TRUE(step());
        EXPECT_EQ(screen.cave_x, c.cave_x);
        EXPECT_EQ(screen.cave_y, 1);
        // The collision box stays strictly inside the 512-pixel room width.
        EXPECT_GT(screen.player.collision_box().left, 0.0);
        EXPECT_LT(screen.player.collision_box().right, 512.0);
    }
}

TEST_F(CaveScreenTest, LeavingTheFirstFloorWithoutTheAmuletIsRefused) {
    const CaveFloor::Position entrance = screen.floor().entrance;
    hold(SDL_SCANCODE_DOWN);
    int frames = 0;
    // Holding Down from the entrance walks into the bottom rim, which is the floor's way out; the
    // loop stops once a message opens.
    while (screen.dialog.message.empty() && frames < 20) {
        ASSERT_TRUE(step());
        ++frames;
    }
    EXPECT_EQ(screen.dialog.message, CaveScreen::Messages::refused);
    EXPECT_EQ(screen.cave_system.current, 0u);
    EXPECT_EQ(screen.cave_x, entrance.cave_x);
    EXPECT_EQ(screen.cave_y, 3);
    EXPECT_EQ(screen.player.x, entrance.x);
    EXPECT_EQ(screen.player.y, 439);

    // Held Down does nothing while the message is open.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(step());
    EXPECT_EQ(screen.player.y, 439);
    let_go(SDL_SCANCODE_DOWN);
    // The first tap finishes the message and the second closes it, as the interaction test below
    // shows.
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(screen.dialog.message.empty());
}

TEST_F(CaveScreenTest, LeavingWithTheAmuletWinsAndStartsTheEndingMusic) {
    screen.player.has_amulet = true;
    hold(SDL_SCANCODE_DOWN);
    int frames = 0;
    bool running = true;
    while (running && frames < 20) {
        // Frames of 17 ms, so the play time at the end is the number of frames times 0.017.
        running = step(17);
        ++frames;
    }
    let_go(SDL_SCANCODE_DOWN);
    EXPECT_FALSE(running);
    // Winning switches the music to the title track, which serves as the ending's music.
    EXPECT_EQ(audio->current_track, "title.ogg");
    std::unique_ptr<Screen> next(screen.next_screen());
    auto* ending = dynamic_cast<WinScreen*>(next.get());
    ASSERT_NE(ending, nullptr);
    // Less than a second of play shows as 0:00 on the ending.
    EXPECT_EQ(ending->time_text, "0:00");
    EXPECT_NEAR(screen.play_time, frames * 0.017, 1e-6);
}

TEST_F(CaveScreenTest, WithoutTheAmuletTheNextScreenIsTheTitle) {
    std::unique_ptr<Screen> next(screen.next_screen());
    EXPECT_NE(dynamic_cast<TitleScreen*>(next.get()), nullptr);
    // Without the amulet the screen asks for no music track, which is the empty string.
    EXPECT_EQ(screen.get_music_track(), "");
}

TEST_F(CaveScreenTest, StairsLeadToTheNextFloorsEntranceAndBackToTheExitOnTheSameTimeline) {
    // Both floors' tracks are planted, so the switch to floor 1 can really play its own track.
    for (int depth = 0; depth <= 1; ++depth) plant_music(*audio, Content::cave_music(depth));
    ASSERT_TRUE(step());
    ASSERT_TRUE(audio->music_playing());
    EXPECT_EQ(audio->current_track, "funky-cave-0.ogg");

    const auto exit = find_exit();
    ASSERT_TRUE(exit.has_value());
    // The player stands in the middle of the exit tile (16 times its column plus 8) at y 8, one
    // step from the top rim.
    place(exit->first, 0, 16 * exit->second + 8, 8);
    screen.music_position = 100.0;
    // Out through the exit, then straight back up through the entrance it led to.
    struct Leg {
        const char* what;
        SDL_Scancode key;
        std::size_t floor;                        // the floor it reaches
        // A pointer to member selects which of the arrival floor's two positions, entrance or
        // exit, the leg must reach.
        CaveFloor::Position CaveFloor::*arrival;  // where on that floor
        int room_row, feet_y;
        const char* track;
    };
    // The exit lies on the top rim, so going down means pressing Up; coming back means pressing
    // Down out of the next floor's entrance, which lies on its bottom rim, and arriving at floor
    // 0's exit in room row 0 with feet at y 7.
    const Leg legs[] = {
        {"down", SDL_SCANCODE_UP, 1, &CaveFloor::entrance, 3, 439, "funky-cave-1.ogg"},
        {"up", SDL_SCANCODE_DOWN, 0, &CaveFloor::exit, 0, 7, "funky-cave-0.ogg"},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.what);
        const std::size_t from = screen.cave_system.current;
        const double before = screen.music_position;
        hold(leg.key);
        int frames = 0;
        while (screen.cave_system.current == from && frames < 20) {
            ASSERT_TRUE(step());
            ++frames;
        }
        let_go(leg.key);
        ASSERT_EQ(screen.cave_system.current, leg.floor);
        const CaveFloor::Position& arrival = screen.floor().*leg.arrival;
        EXPECT_EQ(screen.cave_x, arrival.cave_x);
        EXPECT_EQ(screen.cave_y, arrival.cave_y);
        EXPECT_EQ(screen.cave_y, leg.room_row);
        EXPECT_EQ(screen.player.x, arrival.x);
        EXPECT_EQ(screen.player.y, leg.feet_y);
        EXPECT_EQ(audio->current_track, leg.track);
        // The timeline goes on by 0.016 per frame across the floor change; it is not restarted for
        // the new track.
        EXPECT_NEAR(screen.music_position, before + frames * 0.016, 1e-4);
        // The new track was sought to the shared position (this mixer reports whole seconds for WAV).
        const double heard = Mix_GetMusicPosition(audio->tracks.at(std::string("content/") + leg.track).get());
        EXPECT_NEAR(heard, screen.music_position, 1.5);
        EXPECT_TRUE(screen.dialog.message.empty()) << "neither way is a refused exit";
    }
}

TEST_F(CaveScreenTest, MusicTimelineLoopsBackInTheFrameThatPassesItsEnd) {
    plant_music(*audio, "funky-cave-0.ogg");
    ASSERT_TRUE(step());
    ASSERT_TRUE(audio->music_playing());
    screen.music_position = 169.70;
    ASSERT_TRUE(step(16));
    // The frame's 16 ms passes through float before it reaches the timeline, so the expected sum
    // uses the same rounding.
    const double e = static_cast<double>(16.0f / 1000.0f);
    // 169.70 plus one frame passes the track's length of 159.73516666666666 seconds, so that
    // length is taken off in this frame rather than the next.
    EXPECT_DOUBLE_EQ(screen.music_position, 169.70 + e - 159.73516666666666);
    ASSERT_TRUE(step(16));
    EXPECT_DOUBLE_EQ(screen.music_position, 169.70 + e - 159.73516666666666 + e);
}

TEST_F(CaveScreenTest, WithNoMusicPlayingTheTimelineStartsAgainWithTheFloorsTrack) {
    // A new mixer plays nothing, as when the title music has faded out.
    screen.music_position = 42.0;
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.music_position, 0.0);
    EXPECT_EQ(audio->current_track, "funky-cave-0.ogg");
    EXPECT_NEAR(screen.play_time, 0.016, 1e-9) << "play time runs on regardless";
}

// In the browser a floor's track may still be on its way when play begins: the timeline runs
// on without it, and the track, once there, joins it where it has got to.
TEST_F(CaveScreenTest, ATrackArrivingLateJoinsTheTimelineWhereItHasGotTo) {
    // While this object is alive, the named track counts as on its way rather than missing, until
    // arrive() is called.
    const ArrivingLater late("funky-cave-0.ogg");
    // Standard error is captured to check that waiting for the track prints nothing.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(step());
    ASSERT_TRUE(audio->music_waiting());
    EXPECT_EQ(audio->current_track, "funky-cave-0.ogg");
    screen.music_position = 100.0;
    for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(step());
    EXPECT_NEAR(screen.music_position, 100.0 + 10 * 0.016, 1e-4) << "the timeline must run on";
    EXPECT_FALSE(audio->music_playing());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "not there yet is not missing";

    plant_music(*audio, "funky-cave-0.ogg");
    late.arrive();
    // The mixer's update notices the arrival and starts the track at the timeline's position.
    audio->update();
    ASSERT_TRUE(audio->music_playing());
    EXPECT_FALSE(audio->music_waiting());
    // This mixer reports whole seconds for WAV.
    EXPECT_NEAR(Mix_GetMusicPosition(audio->tracks.at("content/funky-cave-0.ogg").get()), screen.music_position, 1.5);
    ASSERT_TRUE(step());
    EXPECT_NEAR(screen.music_position, 100.0 + 11 * 0.016, 1e-4) << "the timeline goes on from there";
}

TEST_F(CaveScreenTest, AnOpenMessageHoldsPlayAndTheCountdownStill) {
    open_room(1, 1);
    place(1, 1, 256, 224);
    screen.dialog.set_message("Hmm.");
    hold(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(step());
    // While the message is open the countdown stays at 60000 and held Left moves nobody, yet play
    // time still grows by 0.016.
    EXPECT_EQ(screen.quake_timer, 60000);
    EXPECT_EQ(screen.player.x, 256);
    EXPECT_NEAR(screen.play_time, 0.016, 1e-9);
    let_go(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.quake_timer, 60000);
}

TEST_F(CaveScreenTest, EarthquakeStrikesWhenTheTimerFallsBelowZero) {
    const Picture own_room = picture_of(screen.room());
    // Two room columns away, wrapping within the four columns, so this room is never the player's
    // own.
    const int other_x = (screen.cave_x + 2) % 4;
    const Picture other_room = picture_of(screen.floor().cave(other_x, 1));
    const double x = screen.player.x;
    const double y = screen.player.y;

    // Two 16 ms steps bring 32 down to exactly 0, which must not trigger; the third takes it to
    // -16, which does.
    screen.quake_timer = 32;
    ASSERT_TRUE(step());
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.quake_timer, 0) << "zero is not below zero";
    EXPECT_EQ(picture_of(screen.floor().cave(other_x, 1)), other_room);
    ASSERT_TRUE(step());
    // The timer restarts at 60000, not at 60000 less the 16 ms overshoot.
    EXPECT_EQ(screen.quake_timer, 60000) << "the overshoot is dropped";
    EXPECT_TRUE(screen.quaked);
    EXPECT_EQ(screen.dialog.message, CaveScreen::Messages::quake);
    // The quake reshapes other rooms but leaves the player's room and position untouched.
    EXPECT_EQ(picture_of(screen.room()), own_room);
    EXPECT_NE(picture_of(screen.floor().cave(other_x, 1)), other_room);
    EXPECT_EQ(screen.player.x, x);
    EXPECT_EQ(screen.player.y, y);

    // Later earthquakes say nothing.
    screen.dialog.message.clear();
    // One step takes 5 to -11, which is below zero, so this second quake strikes at once but opens
    // no message.
    screen.quake_timer = 5;
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.quake_timer, 60000);
    EXPECT_TRUE(screen.dialog.message.empty());
}

TEST_F(CaveScreenTest, EarthquakeStrikesWhicheverFloorThePlayerIsOn) {
    const auto exit = find_exit();
    ASSERT_TRUE(exit.has_value());
    place(exit->first, 0, 16 * exit->second + 8, 8);
    // The countdown starts before the climb, so the quake strikes only after the player is on
    // floor 1.
    screen.quake_timer = 200;
    hold(SDL_SCANCODE_UP);
    while (screen.cave_system.current == 0) ASSERT_TRUE(step());
    let_go(SDL_SCANCODE_UP);
    const Picture floor0 = picture_of(screen.cave_system.floors[0].cave((screen.cave_x + 1) % 4, 1));
    const Picture floor1 = picture_of(screen.floor().cave((screen.cave_x + 1) % 4, 1));
    while (!screen.quaked) ASSERT_TRUE(step());
    // Only the floor the player is on is reshaped; floor 0 keeps its rooms.
    EXPECT_EQ(picture_of(screen.cave_system.floors[0].cave((screen.cave_x + 1) % 4, 1)), floor0);
    EXPECT_NE(picture_of(screen.floor().cave((screen.cave_x + 1) % 4, 1)), floor1);
}

// The quake in the hands: a controller that can rumble follows the shake, from the first
// pixel three seconds out to full strength at the quake, and stops with it. The heavy motor runs
// at shake/16 of full strength, the light one at half that.
TEST_F(CaveScreenTest, AControllerRumblesWithTheShakeAndStopsAtTheQuake) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    input.process_controllers();
    using Request = std::pair<std::uint16_t, std::uint16_t>;
    std::vector<Request> expected;
    Request last{0, 0};
    // With 50 ms steps, 3150 falls to 3100, 3050, 3000 (all no shake) and then 2950, the first
    // frame with one pixel of shake.
    screen.quake_timer = 3150;
    while (!screen.quaked) {
        ASSERT_TRUE(step(50));
        const int shake = screen.shake_amount();
        // Worked numbers: one pixel of shake gives 0xffff / 16, rounded down to 4095, for the
        // heavy motor and half that, 2047, for the light one; 16 pixels give 0xffff and 0x7fff.
        const Request now{CaveScreen::rumble_low(shake), CaveScreen::rumble_high(shake)};
        if (now != last) expected.push_back(now);  // SDL passes on changes only
        last = now;
    }
    EXPECT_EQ(pad.rumbles, expected);
    ASSERT_GE(expected.size(), 10u);
    EXPECT_EQ(expected.front(), (Request{4095, 2047})) << "one pixel of shake";
    EXPECT_EQ(expected[expected.size() - 2], (Request{0xffff, 0x7fff})) << "16 pixels, at the quake";
    EXPECT_EQ(expected.back(), (Request{0, 0})) << "silent once the shake is over";
    // The heavy motor's strength rises with every change before the final stop.
    for (std::size_t i = 1; i + 1 < expected.size(); ++i) EXPECT_GT(expected[i].first, expected[i - 1].first);
}

TEST(CaveScreenShake, AmplitudeRisesOverTheLastThreeSeconds) {
    // Shake is 0 from 3000 up, 1 from 2999 down to 2000, 2 from 1999 down to 1000, then grows
    // faster: 3 at 999, 9 at 500, and 16 at 1 and at 0.
    const std::pair<int, int> cases[] = {{60000, 0}, {3000, 0}, {2999, 1}, {2000, 1}, {1999, 2},
                                         {1000, 2},  {999, 3},  {500, 9},  {1, 16},   {0, 16}};
    CaveScreen screen(kSeed);
    for (const auto& [timer, amount] : cases) {
        SCOPED_TRACE(timer);
        screen.quake_timer = timer;
        EXPECT_EQ(screen.shake_amount(), amount);
    }
}

class CaveScreenDraw : public CaveScreenTest {
protected:
    // A texture planted in one flat colour lets the sprite be found by exact pixel match.
    static constexpr std::uint32_t kHero = 0x30c030ffu;

    void SetUp() override {
        graphics = make_graphics();
        ASSERT_TRUE(graphics->ready());
        plant_texture(*graphics, "char.png", 64, 96, kHero);
    }
    std::vector<std::uint32_t> render() {
        graphics->clear();
        screen.draw(*graphics);
        return read_frame(*graphics);
    }
    // The top-left pixel of the player's sprite, the only thing drawn in kHero.
    std::pair<int, int> sprite_corner(const std::vector<std::uint32_t>& pixels) {
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 512; ++x) {
                // Scanning rows top to bottom and each row left to right, the first hit is the
                // top-left corner of a solid sprite; (-1, -1) means no pixel of the sprite is
                // drawn.
                if (pixel_at(pixels, x, y) == kHero) return {x, y};
            }
        }
        return {-1, -1};
    }

    std::unique_ptr<Graphics> graphics;
};

// The shake draws, from its own generator seeded 5489, [0, 2s] by rejection for x, then for y.
TEST_F(CaveScreenDraw, ShakeOffsetsComeFromTheDefaultSeedOnlyInShakingFrames) {
    std::mt19937 reference(5489u);
    // Mirrors the shake's draw: n = 2s + 1 outcomes, each mapped from an equal slice of the 32-bit
    // range, with the uneven tail rejected. Worked numbers: s = 1 gives n = 3 and a scaling of
    // 1431655765, so only 4294967295 is rejected, and the results fall in [-1, 1].
    auto offset = [&](int s) {
        const std::uint32_t n = static_cast<std::uint32_t>(2 * s + 1);
        const std::uint32_t scaling = 0xffffffffu / n;
        std::uint32_t r;
        do {
            r = static_cast<std::uint32_t>(reference());
        } while (static_cast<std::uint64_t>(r) >= static_cast<std::uint64_t>(n) * scaling);
        return static_cast<int>(r / scaling) - s;
    };
    place(screen.cave_x, screen.cave_y, 256, 224);

    screen.quake_timer = 3000;
    // A player at (256, 224) draws its sprite corner at (248, 208) when nothing shakes.
    EXPECT_EQ(sprite_corner(render()), std::make_pair(248, 208));
    EXPECT_EQ(screen.rng, std::mt19937(5489u)) << "a still frame draws nothing";

    // The timers mix shake amplitudes out of order, so each frame's draws must follow on from the
    // last frame's draws on the same generator.
    for (int timer : {2999, 0, 999, 500}) {
        SCOPED_TRACE(timer);
        screen.quake_timer = timer;
        const int s = screen.shake_amount();
        const int dx = offset(s);
        const int dy = offset(s);
        ASSERT_LE(std::abs(dx), s);
        ASSERT_LE(std::abs(dy), s);
        // The picture moves by the negative of the drawn offset, x first, then y.
        EXPECT_EQ(sprite_corner(render()), std::make_pair(248 - dx, 208 - dy));
        EXPECT_EQ(screen.rng, reference);
    }
}

TEST_F(CaveScreenDraw, SelectShowsTheMapOfSeenCellsWithThePlayersMarker) {
    ASSERT_TRUE(step());
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_TAB));
    ASSERT_TRUE(screen.show_map);
    const auto pixels = render();
    EXPECT_EQ(sprite_corner(pixels), std::make_pair(-1, -1)) << "the map replaces the room and the player";

    // The map draws each cell 4 pixels square and each room 32 cells wide and 28 high, so the
    // marker lies at four times the player's cell within the whole floor.
    const int mx = static_cast<int>((screen.player.x / 16 + 32 * screen.cave_x) * 4);
    const int my = static_cast<int>((screen.player.y / 16 + 28 * screen.cave_y) * 4);
    EXPECT_EQ(pixel_at(pixels, mx, my), CaveScreen::kMapMarkerColour);
    EXPECT_EQ(pixel_at(pixels, mx + 3, my + 3), CaveScreen::kMapMarkerColour);

    int seen = 0;
    for (int ry = 0; ry < 4; ++ry) {
        for (int rx = 0; rx < 4; ++rx) {
            for (int y = 0; y < Cave::height; ++y) {
                for (int x = 0; x < Cave::width; ++x) {
                    const int px = 128 * rx + 4 * x;
                    const int py = 112 * ry + 4 * y;
                    // Cells under the player's 4 by 4 marker show the marker's colour, so they are
                    // skipped.
                    if (px <= mx + 3 && px + 3 >= mx && py <= my + 3 && py + 3 >= my) continue;
                    const Cave::Cell cell = screen.floor().cave(rx, ry).get_cell(x, y);
                    const std::uint32_t expected = cell.seen ? CaveFloor::map_colour(cell.tile) : 0x000000ffu;
                    // The pixel one in from each cell's corner must be the tile's map colour if
                    // the cell was ever seen, else opaque black.
                    ASSERT_EQ(pixel_at(pixels, px + 1, py + 1), expected)
                        << "room " << rx << "," << ry << " cell " << x << "," << y;
                    seen += cell.seen ? 1 : 0;
                }
            }
        }
    }
    // More than 20 cells seen after one frame at the entrance shows that the map is not blank.
    EXPECT_GT(seen, 20);

    ASSERT_TRUE(step_tapping(SDL_SCANCODE_TAB));
    EXPECT_FALSE(screen.show_map);
    EXPECT_NE(sprite_corner(render()), std::make_pair(-1, -1));
}

TEST_F(CaveScreenDraw, OpenMessageIsDrawnUnshakenOnTop) {
    constexpr std::uint32_t kFrame = 0x3040a0ffu;
    plant_texture(*graphics, "box.png", 24, 24, kFrame);
    place(screen.cave_x, screen.cave_y, 256, 100);  // the sprite would lie under the box
    // A timer of 0 means full shake, yet the box corners below must be exactly where they stay
    // when still.
    screen.quake_timer = 0;
    EXPECT_NE(sprite_corner(render()), std::make_pair(-1, -1));
    screen.dialog.set_message("Hmm.");
    const auto pixels = render();
    EXPECT_EQ(sprite_corner(pixels), std::make_pair(-1, -1));
    // The box spans x 64 to 447 and y 32 to 159: the screen less 64 pixels a side, 128 pixels
    // high.
    EXPECT_EQ(pixel_at(pixels, 64, 32), kFrame);
    EXPECT_EQ(pixel_at(pixels, 447, 159), kFrame);
}

class CaveScreenInteract : public CaveScreenTest {
protected:
    // The player in the middle of an open room, on cell (16, 14), facing the cell above.
    void SetUp() override {
        open_room(1, 1);
        // A y of 232 lies in tile row 14 (232 / 16 = 14.5), so facing north looks at cell (16,
        // 13).
        place(1, 1, 256, 232);
        screen.player.facing = Direction::North;
    }
    void put(int x, int y, Tile tile) {
        screen.room().set_tile(x, y, tile);
        // Sprites are picked again after every change, since whether a wall counts as a lone
        // boulder depends on the tile above it.
        screen.room().pick_all_sprites();
    }
    std::string press_a() {
        // A tap of Space is the game's A button: it inspects the faced cell, or acts on an open
        // message.
        EXPECT_TRUE(step_tapping(SDL_SCANCODE_SPACE));
        return screen.dialog.message;
    }
};

TEST_F(CaveScreenInteract, EachTileHasItsThought) {
    struct Case {
        const char* what;
        Tile tile;
        bool rock_above;
        std::string_view message;
    };
    using M = CaveScreen::Messages;
    // A wall with floor above is a lone boulder; with rock above it is cave wall. Reserved and
    // Marker cells give no message.
    const Case cases[] = {
        {"floor", Tile::Floor, false, M::floor},  {"lone rock", Tile::Wall, false, M::boulder},
        {"cave wall", Tile::Wall, true, M::wall}, {"reserved", Tile::Reserved, false, ""},
        {"hole", Tile::Hole, false, M::hole},     {"water", Tile::Water, false, M::water},
        {"lava", Tile::Lava, false, M::lava},     {"entrance", Tile::Entrance, false, M::entrance},
        {"exit", Tile::Exit, false, M::exit},     {"open chest", Tile::OpenChest, false, M::empty},
        {"marker", Tile::Marker, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_room(1, 1);
        put(16, 13, c.tile);
        if (c.rock_above) put(16, 12, Tile::Wall);
        // The boulder sprite must appear exactly where the boulder message is given.
        ASSERT_EQ(screen.room().get_cell(16, 13).sprite == Content::kBoulderSprite, c.message == M::boulder);
        EXPECT_EQ(press_a(), c.message);
        screen.dialog.message.clear();
    }
}

TEST_F(CaveScreenInteract, BeyondTheRoomIsNothingToSee) {
    // At y 8 the player stands in tile row 0, so the faced cell lies outside the room and gives no
    // message.
    place(1, 1, 256, 8);
    EXPECT_EQ(press_a(), "");
}

TEST_F(CaveScreenInteract, AFinishesTheMessageThenClosesItWithoutInspectingAgain) {
    EXPECT_EQ(press_a(), CaveScreen::Messages::floor);
    // A new message starts with none of its text shown; the next press reveals all of it.
    EXPECT_EQ(screen.dialog.shown, 0u);
    press_a();
    EXPECT_EQ(screen.dialog.shown, CaveScreen::Messages::floor.size());
    // The press that closes the message does not inspect the floor again, so no new message opens.
    EXPECT_EQ(press_a(), "");
    ASSERT_TRUE(step());
    EXPECT_TRUE(screen.dialog.message.empty());
}

TEST_F(CaveScreenInteract, TheChestGivesTheAmuletOnceAndWidensTheLightAtOnce) {
    go_to_depth(4);
    // down() changes the current floor, so the room is opened and the player placed again on the
    // new one.
    SetUp();
    put(16, 13, Tile::Chest);
    ASSERT_TRUE(step());
    // At depth 4 the radius is 3, so no lit cell lies 3 or more cells away.
    EXPECT_LT(farthest_lit(screen.room(), 16, 14), 9);

    EXPECT_EQ(press_a(), CaveScreen::Messages::amulet);
    EXPECT_TRUE(screen.player.has_amulet);
    EXPECT_EQ(screen.room().get_tile(16, 13), Tile::OpenChest);
    // With the amulet the radius at depth 4 is 9, and it applies within the same frame as the
    // press.
    EXPECT_GE(farthest_lit(screen.room(), 16, 14), 64) << "radius 9 in the very frame";
    screen.dialog.message.clear();

    EXPECT_EQ(press_a(), CaveScreen::Messages::empty);
    screen.dialog.message.clear();

    // Another chest, as an earthquake may place one: no need to be greedy.
    put(17, 14, Tile::Chest);
    screen.player.facing = Direction::East;
    EXPECT_EQ(press_a(), CaveScreen::Messages::greedy);
    // With the amulet already held, the second chest stays closed.
    EXPECT_EQ(screen.room().get_tile(17, 14), Tile::Chest);
    EXPECT_TRUE(screen.player.has_amulet);
}

}  // namespace

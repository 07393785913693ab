// Long play: more than half an hour of game time on one seed, through the real input path.
// Each game first stands at the entrance through fifteen earthquakes, closing their messages,
// then the bot walks down to the amulet and back out; the ending and the title are passed with a
// key and the second game is the same cave again. Run in the sanitizer configuration too, this
// is where a leak per floor, per earthquake or per game would show:
//   - memory in use after the last earthquake of a game equals that after its third;
//   - memory in use after the second game is no more than after the first.
#include <SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "game/cave_screen.h"
#include "game/title_screen.h"
#include "game/win_screen.h"
#include "tests/support/bot.h"
#include "tests/support/headless.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr std::uint32_t kSeed = 77u;
constexpr int kIdleQuakes = 15;
constexpr std::uint64_t kBotLimitMs = 60ull * 60 * 1000;
// Every eighth frame is drawn: enough to run the drawing code through every situation.
constexpr std::uint64_t kDrawEvery = 8;
// Allocator bookkeeping and the mixer's decoder move by a few kilobytes from moment to moment;
// one leaked room (32 x 28 cells) per floor or per earthquake would be far more than this.
constexpr std::size_t kSlackBytes = 16 * 1024;

// Under AddressSanitizer the heap is its own and glibc's counters see none of it.
std::size_t bytes_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class LongPlay : public ::testing::Test {
protected:
    void SetUp() override {
        use_dummy_drivers();
        // No controllers here; polling for them would make every event poll wait.
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        graphics = make_graphics();
        ASSERT_TRUE(graphics->ready());
        audio = make_audio();
    }

    void TearDown() override {
        audio.reset();
        graphics.reset();
        SDL_Quit();
    }

    // 16 and 17 ms alternating, as a 60 Hz display paces the loop.
    unsigned next_elapsed() { return (frame++ % 2 == 0) ? 16u : 17u; }

    void draw_sometimes(const Screen& screen) {
        if (frame % kDrawEvery != 0) return;
        graphics->clear();
        screen.draw(*graphics);
        graphics->flip();
    }

    // Stands still until `quakes` earthquakes have struck, closing every message with A (a
    // press completes the text, the next closes it). Memory in use after each earthquake.
    std::vector<std::size_t> stand_through_quakes(CaveScreen& screen, int quakes) {
        std::vector<std::size_t> after_quake;
        bool z_down = false;
        std::int32_t last_timer = screen.quake_timer;
        while (static_cast<int>(after_quake.size()) < quakes) {
            if (z_down || !screen.dialog.message.empty()) {
                z_down = !z_down;
                push_key(SDL_SCANCODE_Z, z_down);
            }
            if (!input.process()) {
                ADD_FAILURE() << "a quit request while standing";
                break;
            }
            if (!screen.update(input, *audio, next_elapsed())) {
                ADD_FAILURE() << "the game ended while standing";
                break;
            }
            if (screen.quake_timer > last_timer) after_quake.push_back(bytes_in_use());
            last_timer = screen.quake_timer;
            draw_sometimes(screen);
        }
        return after_quake;
    }

    // Presses Return until the screen ends (a held key does not count, so down and up).
    std::unique_ptr<Screen> leave_with_a_key(Screen& screen) {
        for (int i = 0; i < 1000; ++i) {
            push_key(SDL_SCANCODE_RETURN, i % 2 == 0);
            if (!input.process()) break;
            if (!screen.update(input, *audio, next_elapsed())) return std::unique_ptr<Screen>(screen.next_screen());
            draw_sometimes(screen);
        }
        ADD_FAILURE() << "the screen did not end on a key";
        return nullptr;
    }

    struct Game {
        std::vector<std::size_t> after_quake;
        Bot::Stats bot;
        double play_time = 0;
        bool back_at_title = false;
    };

    // One whole game on kSeed, from the cave to the ending and back to the title.
    Game play_one_game() {
        Game game;
        // As the frame does when the play screen, which names no track, takes over.
        audio->stop_music();
        auto screen = std::make_unique<CaveScreen>(kSeed);
        game.after_quake = stand_through_quakes(*screen, kIdleQuakes);
        {
            Bot bot(*screen, *audio);
            while (bot.stats.game_ms < kBotLimitMs && bot.frame()) {
                ++frame;
                draw_sometimes(*screen);
            }
            game.bot = bot.stats;
        }
        game.play_time = screen->play_time;
        if (!game.bot.won) return game;

        std::unique_ptr<Screen> ending(screen->next_screen());
        screen.reset();
        if (!dynamic_cast<WinScreen*>(ending.get())) return game;
        std::unique_ptr<Screen> title = leave_with_a_key(*ending);
        ending.reset();
        if (!dynamic_cast<TitleScreen*>(title.get())) return game;
        // The title starts a cave of a random seed; the next game replays kSeed instead, so
        // that both games do the same work and their memory can be compared.
        std::unique_ptr<Screen> next = leave_with_a_key(*title);
        game.back_at_title = dynamic_cast<CaveScreen*>(next.get()) != nullptr;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return game;
    }

    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;
    Input input;
    std::uint64_t frame = 0;
};

TEST_F(LongPlay, TwoWholeGamesOnOneSeedLeaveNothingBehind) {
    const Game first = play_one_game();
    const std::size_t after_first = bytes_in_use();
    const Game second = play_one_game();
    const std::size_t after_second = bytes_in_use();

    for (const Game* game : {&first, &second}) {
        SCOPED_TRACE(game == &first ? "first game" : "second game");
        EXPECT_TRUE(game->bot.won) << "deepest floor " << game->bot.deepest;
        EXPECT_EQ(game->bot.deepest, 4);
        EXPECT_TRUE(game->back_at_title) << "ending, then title, then a new cave";
        ASSERT_EQ(game->after_quake.size(), static_cast<std::size_t>(kIdleQuakes));
        // Standing on floor 0 with only floor 0 built: an earthquake regenerates rooms in place.
        EXPECT_LE(game->after_quake.back(), game->after_quake[2] + kSlackBytes)
            << "memory grows by earthquake: " << game->after_quake[2] << " bytes after the third, "
            << game->after_quake.back() << " after the last";
    }
    EXPECT_GE(first.play_time + second.play_time, 30.0 * 60) << "less than half an hour of play";
    EXPECT_LE(after_second, after_first + kSlackBytes)
        << "memory grows by game: " << after_first << " bytes after the first, " << after_second << " after the second";
    RecordProperty("play_seconds", static_cast<int>(first.play_time + second.play_time));
    RecordProperty("bytes_after_first", static_cast<int>(after_first));
    RecordProperty("bytes_after_second", static_cast<int>(after_second));
}

}  // namespace

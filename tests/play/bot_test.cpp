#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/cave_screen.h"
#include "game/win_screen.h"
#include "tests/support/bot.h"
#include "tests/support/headless.h"

namespace {

// Whole games, key by key, from the entrance of floor 0 down to the chest and back out.
// An hour of game time is far more than any of these needs; a game that runs out of it is lost.
constexpr std::uint64_t kGameLimitMs = 60ull * 60 * 1000;

class BotGame : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(BotGame, WinsTheGame) {
    SdlSession sdl;
    auto audio = make_audio();
    CaveScreen screen(GetParam());
    Bot bot(screen, *audio);
    const Bot::Stats stats = bot.play(kGameLimitMs);
    RecordProperty("frames", static_cast<int>(stats.frames));
    RecordProperty("earthquakes", stats.earthquakes);
    RecordProperty("plans", stats.plans);

    EXPECT_TRUE(stats.won) << "deepest floor " << stats.deepest << ", amulet " << screen.player.has_amulet << ", floor "
                           << screen.cave_system.current << " room " << screen.cave_x << "," << screen.cave_y << " at "
                           << screen.player.x << "," << screen.player.y;
    EXPECT_EQ(stats.deepest, 4);
    EXPECT_TRUE(screen.player.has_amulet);
    EXPECT_EQ(screen.cave_system.current, 0u);
    EXPECT_EQ(audio->current_track, "title.ogg");
    // The only ways out of update's false are the won exit; the ending gets the game's time.
    std::unique_ptr<Screen> next(screen.next_screen());
    auto* ending = dynamic_cast<WinScreen*>(next.get());
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->time_text, WinScreen::format_time(screen.play_time));
    // Frames alternate 16 and 17 ms; play_time adds them up in single-precision steps.
    EXPECT_NEAR(screen.play_time, stats.game_ms / 1000.0, 0.01);
    // The amulet message at least, and the first earthquake's when one struck.
    EXPECT_GE(stats.messages_closed, 1 + (stats.earthquakes > 0 ? 1 : 0));
    EXPECT_EQ(screen.quaked, stats.earthquakes > 0);
}

// Seed 1098 once stranded the bot on floor 3: the player stood at x 229.99999999999989 in room
// column 3, which whole-floor pixels round to 1766, so the bot took the box for inside a tile that
// it overlapped by a hair and pushed against the rock beside it for ever.
INSTANTIATE_TEST_SUITE_P(FixedSeeds, BotGame,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u,
                                           18u, 19u, 20u, 28u, 1098u, 5489u, 0xdeadbeefu, 0xffffffffu));

// Games back to back, as a long session plays them, drawing now and then on a software renderer
// with the real pictures so that shaking frames, messages and the map are drawn mid-game too.
TEST(BotLongPlay, GamesBackToBackWithDrawing) {
    SdlSession sdl;
    auto audio = make_audio();
    auto graphics = make_graphics();
    ASSERT_TRUE(graphics->ready());
    std::uint64_t frame = 0;
    int shaking_draws = 0;
    const LongPlay play = play_games(*audio, 100u, 20ull * 60 * 1000, kGameLimitMs, [&](const CaveScreen& screen) {
        const bool shaking = screen.shake_amount() > 0;
        if (++frame % 97 != 0 && !(shaking && frame % 7 == 0)) return;
        shaking_draws += shaking ? 1 : 0;
        graphics->clear();
        screen.draw(*graphics);
    });
    EXPECT_EQ(play.games_lost, 0) << "first lost seed " << (play.lost_seeds.empty() ? 0u : play.lost_seeds[0]);
    EXPECT_GE(play.games_won, 2);
    EXPECT_GE(play.game_ms, 20ull * 60 * 1000);
    EXPECT_GT(play.earthquakes, 10);
    EXPECT_GT(shaking_draws, 0);
}

}  // namespace

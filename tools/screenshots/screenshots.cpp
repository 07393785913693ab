#include "tools/screenshots/screenshots.h"

#include <memory>

#include "framework/graphics.h"
#include "framework/input.h"
#include "game/cave_screen.h"
#include "game/title_screen.h"
#include "game/win_screen.h"
#include "tests/support/bot.h"
#include "tests/support/headless.h"

namespace Screenshots {

namespace {

// One game for the three pictures of play: the tests' bot walks it towards the exit, as a player
// would, through SDL's event queue.
constexpr std::uint32_t kSeed = 3u;    // its bot walks up and across the floor: a map worth showing
constexpr double kCaveAt = 12.0;       // seconds of play: a room walked into
constexpr double kMapAt = 50.0;        // a few rooms seen, before the first earthquake
constexpr std::int32_t kDustAt = 700;  // ms before that quake: the dust at its thickest but one
constexpr double kPlayTime = 1234.0;   // the ending's "20:34"
constexpr unsigned int kTitleMs = 1000;

}  // namespace

std::vector<std::vector<std::uint32_t>> render() {
    std::unique_ptr<Graphics> graphics = make_graphics();
    std::unique_ptr<Audio> audio = make_audio();
    auto draw = [&](const Screen& screen) {
        graphics->clear();
        screen.draw(*graphics);
        return read_frame(*graphics);
    };
    std::vector<std::vector<std::uint32_t>> shots;

    {
        TitleScreen title;
        Input idle;
        for (unsigned int ms = 0; ms < kTitleMs; ms += 16) title.update(idle, *audio, 16);
        shots.push_back(draw(title));
    }
    {
        CaveScreen cave(kSeed);
        Bot bot(cave, *audio);
        while (cave.play_time < kCaveAt) bot.frame();
        shots.push_back(draw(cave));
        while (cave.play_time < kMapAt) bot.frame();
        cave.show_map = true;  // as Tab shows it
        shots.push_back(draw(cave));
        cave.show_map = false;
        while (cave.quake_timer > kDustAt) bot.frame();
        graphics->config.reduce_motion = true;
        shots.push_back(draw(cave));
        graphics->config.reduce_motion = false;
    }
    {
        WinScreen ending(kPlayTime);
        Input idle;
        ending.update(idle, *audio, 16);
        shots.push_back(draw(ending));
    }
    return shots;
}

}  // namespace Screenshots

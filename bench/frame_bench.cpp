// One frame of play: CaveScreen::update, then clear, draw and present, with the software renderer
// under SDL's dummy video driver at 512 x 480 and the dummy audio driver. Run from the build
// folder, which holds content/; without the real sheets drawing would cost nothing.
//
//   cd build && ./bench/grotmere_bench --benchmark_filter=Frame --benchmark_repetitions=5
//
// Only the frame itself is timed (manual time): building a fresh cave for the floor-change case
// is set-up, not part of the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "game/cave_screen.h"
#include "tests/support/headless.h"

namespace {

constexpr std::uint32_t kSeed = 20240611u;
constexpr unsigned kFrameMs = 16;

// SDL, a 512 x 480 software renderer and a mixer, shared by every benchmark of the run.
// Members end in reverse order: the mixer and the renderer before SDL itself.
struct Session {
    // The real sheets, or the figures mean nothing.
    bool has_content() {
        return graphics->ready() && graphics->load_image("tiles.png") && graphics->load_image("char.png");
    }

    SdlSession sdl;
    std::unique_ptr<Graphics> graphics = make_graphics();
    std::unique_ptr<Audio> audio = make_audio();
    Input input;  // nothing held: the player stands
};

Session& session() {
    static Session s;
    return s;
}

void frame(CaveScreen& screen, Session& s) {
    screen.update(s.input, *s.audio, kFrameMs);
    s.graphics->clear();
    screen.draw(*s.graphics);
    s.graphics->flip();
}

double seconds_of_frame(CaveScreen& screen, Session& s) {
    const auto start = std::chrono::steady_clock::now();
    frame(screen, s);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A screen on floor `depth`, standing at its entrance, with the music already running.
std::unique_ptr<CaveScreen> screen_at_depth(int depth, Session& s) {
    auto screen = std::make_unique<CaveScreen>(kSeed);
    for (int d = 0; d < depth; ++d) screen->cave_system.down();
    screen->move_to(screen->floor().entrance);
    screen->quaked = true;  // no first-earthquake message to hold up the countdown
    frame(*screen, s);
    return screen;
}

// An ordinary frame: the player stands, the view is recomputed, the room and player drawn.
void BM_Frame(benchmark::State& state) {
    Session& s = session();
    if (!s.has_content()) return state.SkipWithError("no content/ in the working folder");
    auto screen = screen_at_depth(static_cast<int>(state.range(0)), s);
    for (auto _ : state) {
        screen->quake_timer = CaveScreen::kQuakeInterval;
        state.SetIterationTime(seconds_of_frame(*screen, s));
    }
}
BENCHMARK(BM_Frame)->ArgName("depth")->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Half a second before an earthquake: the room and player drawn with a 9-pixel shake, or, with
// reduced motion (argument 1), drawn still under the haze and 296 specks of dust.
void BM_FrameShaking(benchmark::State& state) {
    Session& s = session();
    if (!s.has_content()) return state.SkipWithError("no content/ in the working folder");
    auto screen = screen_at_depth(0, s);
    s.graphics->config.reduce_motion = state.range(0) != 0;
    for (auto _ : state) {
        screen->quake_timer = 500;
        state.SetIterationTime(seconds_of_frame(*screen, s));
    }
    s.graphics->config.reduce_motion = false;
}
BENCHMARK(BM_FrameShaking)->ArgName("still")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame in which the player walks out through the exit and the next floor is built
// (16 rooms generated and joined) and its track started.
void BM_FrameNewFloor(benchmark::State& state) {
    Session& s = session();
    if (!s.has_content()) return state.SkipWithError("no content/ in the working folder");
    for (auto _ : state) {
        // A new cave each time, so that floor 1 does not exist yet.
        CaveScreen screen(kSeed + static_cast<std::uint32_t>(state.iterations()));
        screen.quaked = true;
        screen.move_to(screen.floor().exit);
        // Just past the top edge of the exit room: this frame's room-edge step goes down.
        while (screen.player.collision_box().top >= 1) screen.player.y -= 1;
        const double seconds = seconds_of_frame(screen, s);
        if (screen.cave_system.current != 1) return state.SkipWithError("the frame did not go down a floor");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FrameNewFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame in which the countdown runs out: 15 rooms of the floor regenerated and joined.
void BM_FrameEarthquake(benchmark::State& state) {
    Session& s = session();
    if (!s.has_content()) return state.SkipWithError("no content/ in the working folder");
    auto screen = screen_at_depth(0, s);
    for (auto _ : state) {
        screen->quake_timer = 1;
        const double seconds = seconds_of_frame(*screen, s);
        if (screen->quake_timer != CaveScreen::kQuakeInterval) return state.SkipWithError("no earthquake struck");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FrameEarthquake)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

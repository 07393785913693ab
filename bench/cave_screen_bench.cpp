#include <benchmark/benchmark.h>

#include "framework/audio.h"
#include "framework/input.h"
#include "game/cave_screen.h"
#include "tests/support/headless.h"

namespace {

// SDL on its dummy drivers for each benchmark: the play screen needs a mixer to talk to.

// One ordinary frame of play: clocks, music check, walking, countdown, field of view.
void BM_PlayFrame(benchmark::State& state) {
    SdlSession sdl;
    Audio audio{Audio::Config{}};
    Input input;
    CaveScreen screen(1u);
    for (auto _ : state) {
        screen.quake_timer = 60000;
        benchmark::DoNotOptimize(screen.update(input, audio, 16));
    }
}
BENCHMARK(BM_PlayFrame);

// The frame of an earthquake: 15 rooms regenerated and the floor joined again.
void BM_EarthquakeFrame(benchmark::State& state) {
    SdlSession sdl;
    Audio audio{Audio::Config{}};
    Input input;
    CaveScreen screen(1u);
    screen.quaked = true;
    for (auto _ : state) {
        screen.quake_timer = 0;
        benchmark::DoNotOptimize(screen.update(input, audio, 16));
    }
}
BENCHMARK(BM_EarthquakeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "framework/audio.h"
#include "framework/input.h"
#include "game/cave_screen.h"

namespace {

// SDL on its dummy drivers for one benchmark: the play screen needs a mixer to talk to.
struct DummySdl {
    DummySdl() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    }
    ~DummySdl() { SDL_Quit(); }
};

// One ordinary frame of play: clocks, music check, walking, countdown, field of view.
void BM_PlayFrame(benchmark::State& state) {
    DummySdl sdl;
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
    DummySdl sdl;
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

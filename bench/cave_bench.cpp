#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/thread_clock.h"
#include "game/cave.h"
#include "tests/support/step_by_step_room.h"

namespace {

// One room per iteration, a fresh seed each time as a floor or an earthquake draws them.
void BM_CaveGenerate(benchmark::State& state) {
    Cave cave;
    std::uint32_t seed = 12345u;
    for (auto _ : state) {
        cave.generate(seed);
        seed = seed * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(cave.cells.data());
    }
}
BENCHMARK(BM_CaveGenerate);

// Cave::generate beside the step-by-step recipe that the tests hold it to (Cave's own steps
// with a cell-by-cell smoothing), seeds 0-1999, each seed by both in turn (in this thread's processor time), so that the ratio holds on a busy machine:
//
//   cd build && ./bench/grotmere_bench --benchmark_filter=VsRecipe --benchmark_repetitions=5
//
// The reported time is ours per room; `x_recipe` is how many times faster ours is.
void BM_CaveGenerateVsRecipe(benchmark::State& state) {
    constexpr std::uint32_t kSeeds = 2000;
    constexpr std::uint32_t kSlice = 20;  // 100 iterations cover every seed once
    Cave cave;
    Cave step_by_step;
    double ours = 0.0;
    double recipe = 0.0;
    std::uint32_t rooms = 0;
    std::uint32_t seed = 0;
    for (auto _ : state) {
        double start = thread_seconds();
        for (std::uint32_t s = seed; s < seed + kSlice; ++s) {
            cave.generate(s);
            benchmark::DoNotOptimize(cave.cells.data());
        }
        const double ours_slice = thread_seconds() - start;
        start = thread_seconds();
        for (std::uint32_t s = seed; s < seed + kSlice; ++s) {
            generate_step_by_step(step_by_step, s);
            benchmark::DoNotOptimize(step_by_step.cells.data());
        }
        recipe += thread_seconds() - start;
        ours += ours_slice;
        rooms += kSlice;
        seed = (seed + kSlice) % kSeeds;
        state.SetIterationTime(ours_slice / kSlice);
    }
    state.counters["ours_us"] = ours * 1e6 / rooms;
    state.counters["recipe_us"] = recipe * 1e6 / rooms;
    state.counters["x_recipe"] = recipe / ours;
}
BENCHMARK(BM_CaveGenerateVsRecipe)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CavePickAllSprites(benchmark::State& state) {
    Cave cave;
    cave.generate(5489u);
    for (auto _ : state) {
        cave.pick_all_sprites();
        benchmark::DoNotOptimize(cave.cells.data());
    }
}
BENCHMARK(BM_CavePickAllSprites);

// From the first open cell of the middle column, as a player standing in the room.
void BM_CaveCalculateVisibility(benchmark::State& state) {
    Cave cave;
    cave.generate(5489u);
    int row = 14;
    while (cave.get_tile(16, row) != Cave::Tile::Floor) ++row;
    const int radius = static_cast<int>(state.range(0));
    for (auto _ : state) {
        cave.calculate_visibility(16, row, radius);
        benchmark::DoNotOptimize(cave.cells.data());
    }
}
BENCHMARK(BM_CaveCalculateVisibility)->Arg(3)->Arg(11)->Arg(17);

// The worst case for the shadow lines: an open room, nothing to stop the light.
void BM_CaveCalculateVisibilityOpen(benchmark::State& state) {
    Cave cave;
    for (Cave::Cell& cell : cave.cells) cell.tile = Cave::Tile::Floor;
    cave.fill_borders();
    const int radius = static_cast<int>(state.range(0));
    for (auto _ : state) {
        cave.calculate_visibility(16, 14, radius);
        benchmark::DoNotOptimize(cave.cells.data());
    }
}
BENCHMARK(BM_CaveCalculateVisibilityOpen)->Arg(17);

}  // namespace

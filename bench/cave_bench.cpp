#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/cave.h"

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

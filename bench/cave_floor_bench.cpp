#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/cave_floor.h"

namespace {

// A whole floor: 16 rooms, the joins and walks, every sprite. Built when the player first
// steps down to it, inside one frame.
void BM_CaveFloorGenerate(benchmark::State& state) {
    std::uint32_t seed = 1;
    for (auto _ : state) {
        CaveFloor floor(seed, static_cast<int>(seed % 5));
        ++seed;
        floor.generate();
        benchmark::DoNotOptimize(floor.caves[5].cells[100]);
    }
}
BENCHMARK(BM_CaveFloorGenerate)->Unit(benchmark::kMicrosecond);

// One earthquake: 15 rooms regenerated, the floor joined again around the player's room.
void BM_CaveFloorShuffle(benchmark::State& state) {
    CaveFloor floor(2024, static_cast<int>(state.range(0)));
    floor.generate();
    int room = 0;
    for (auto _ : state) {
        floor.shuffle_rooms(room % 4, room / 4 % 4);
        room += 5;
        benchmark::DoNotOptimize(floor.caves[5].cells[100]);
    }
}
BENCHMARK(BM_CaveFloorShuffle)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

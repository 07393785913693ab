// Our field of view beside libtcod's, on the same rooms and viewers in one run, so that the
// ratio holds on a busy machine:
//
//   cd build && ./bench/grotmere_bench --benchmark_filter=SightVsLibtcod --benchmark_repetitions=5
//
// Rooms are Cave::generate of seeds 0-199; every Floor cell of every room is a viewer once per
// repetition, in the same order for the three algorithms. Each iteration times one slice of the
// viewers (in this thread's processor time) with ours, then libtcod's FOV_SHADOW, then its
// FOV_SYMMETRIC_SHADOWCAST. The reported time is ours per call; the counters give each
// algorithm's microseconds per call and how many times faster ours is (above 1 means faster).
//
// What is compared, and what differs:
// - Same rooms: libtcod's map is the room, transparent where our sight passes (everything but
//   Wall and OutOfBounds); both treat positions outside the room as opaque.
// - Same radius number, walls lit. Ours lights dx^2 + dy^2 < r^2 and scans rows 1 to r - 1;
//   libtcod lights dx^2 + dy^2 <= r^2 and scans to row r, so its disc holds the few cells at
//   distance exactly r besides (12 at radius 17, 4 at radius 11). The `*_lit` counters show
//   the cells each lights per call on average.
// - Both clear the whole map's flags on every call; ours also sets each lit cell's `seen`.
// - The shapes differ: ours is non-recursive shadow casting with a cell's projection
//   (col / (row + 1), (col + 1) / row) and the merge rules of our design; FOV_SHADOW is
//   recursive shadow casting on cell corners in single precision; FOV_SYMMETRIC_SHADOWCAST
//   lights a floor cell only when its centre is in view, so that sight is symmetric.
#include <benchmark/benchmark.h>
#include <libtcod/fov.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/thread_clock.h"
#include "game/cave.h"

namespace {

constexpr std::uint32_t kRooms = 200;
constexpr int kSlices = 100;  // iterations per repetition; together they cover every viewer once

struct MapDeleter {
    void operator()(TCOD_Map* map) const { TCOD_map_delete(map); }
};

bool opaque(Cave::Tile tile) { return tile == Cave::Tile::Wall || tile == Cave::Tile::OutOfBounds; }

struct Viewer {
    std::size_t room;
    int x, y;
};

struct Rooms {
    std::vector<Cave> caves;
    std::vector<std::unique_ptr<TCOD_Map, MapDeleter>> maps;
    std::vector<Viewer> viewers;

    Rooms() {
        caves.resize(kRooms);
        for (std::uint32_t seed = 0; seed < kRooms; ++seed) {
            Cave& cave = caves[seed];
            cave.generate(seed);
            maps.emplace_back(TCOD_map_new(Cave::width, Cave::height));
            for (int y = 0; y < Cave::height; ++y) {
                for (int x = 0; x < Cave::width; ++x) {
                    const Cave::Tile tile = cave.get_tile(x, y);
                    TCOD_map_set_properties(maps.back().get(), x, y, !opaque(tile), tile == Cave::Tile::Floor);
                    if (tile == Cave::Tile::Floor) viewers.push_back({seed, x, y});
                }
            }
        }
    }
};

// Built once and shared by both radii; only `visible`, `seen` and libtcod's fov flags change.
Rooms& rooms() {
    static Rooms shared;
    return shared;
}

// Cells lit per call over all viewers, outside the timed part.
double ours_lit(Rooms& r, int radius) {
    long long lit = 0;
    for (const Viewer& v : r.viewers) {
        Cave& cave = r.caves[v.room];
        cave.calculate_visibility(v.x, v.y, radius);
        for (const Cave::Cell& cell : cave.cells) lit += cell.visible ? 1 : 0;
    }
    return static_cast<double>(lit) / static_cast<double>(r.viewers.size());
}

double libtcod_lit(Rooms& r, int radius, TCOD_fov_algorithm_t algorithm) {
    long long lit = 0;
    for (const Viewer& v : r.viewers) {
        TCOD_Map* map = r.maps[v.room].get();
        TCOD_map_compute_fov(map, v.x, v.y, radius, true, algorithm);
        for (int i = 0; i < map->nbcells; ++i) lit += map->cells[i].fov ? 1 : 0;
    }
    return static_cast<double>(lit) / static_cast<double>(r.viewers.size());
}

void BM_SightVsLibtcod(benchmark::State& state) {
    Rooms& r = rooms();
    const int radius = static_cast<int>(state.range(0));
    const std::size_t slice = (r.viewers.size() + kSlices - 1) / kSlices;
    double ours = 0.0;
    double shadow = 0.0;
    double symmetric = 0.0;
    std::size_t calls = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::size_t first = next;
        const std::size_t last = std::min(first + slice, r.viewers.size());
        next = last == r.viewers.size() ? 0 : last;

        double start = thread_seconds();
        for (std::size_t i = first; i < last; ++i) {
            const Viewer& v = r.viewers[i];
            r.caves[v.room].calculate_visibility(v.x, v.y, radius);
        }
        const double ours_slice = thread_seconds() - start;

        start = thread_seconds();
        for (std::size_t i = first; i < last; ++i) {
            const Viewer& v = r.viewers[i];
            TCOD_map_compute_fov(r.maps[v.room].get(), v.x, v.y, radius, true, FOV_SHADOW);
        }
        shadow += thread_seconds() - start;

        start = thread_seconds();
        for (std::size_t i = first; i < last; ++i) {
            const Viewer& v = r.viewers[i];
            TCOD_map_compute_fov(r.maps[v.room].get(), v.x, v.y, radius, true, FOV_SYMMETRIC_SHADOWCAST);
        }
        symmetric += thread_seconds() - start;

        benchmark::ClobberMemory();
        ours += ours_slice;
        calls += last - first;
        state.SetIterationTime(ours_slice / static_cast<double>(last - first));
    }
    const double per_call = 1e6 / static_cast<double>(calls);
    state.counters["ours_us"] = ours * per_call;
    state.counters["shadow_us"] = shadow * per_call;
    state.counters["symmetric_us"] = symmetric * per_call;
    state.counters["x_shadow"] = shadow / ours;
    state.counters["x_symmetric"] = symmetric / ours;
    state.counters["ours_lit"] = ours_lit(r, radius);
    state.counters["shadow_lit"] = libtcod_lit(r, radius, FOV_SHADOW);
    state.counters["symmetric_lit"] = libtcod_lit(r, radius, FOV_SYMMETRIC_SHADOWCAST);
}
BENCHMARK(BM_SightVsLibtcod)->Arg(17)->Arg(11)->Iterations(kSlices)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

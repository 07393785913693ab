// Cost of the primitives and of bitmap text on the software renderer, which is what a
// machine without a GPU driver falls back to. Run by hand: ./bench/grotmere_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/graphics.h"
#include "framework/text.h"
#include "tests/support/headless.h"

namespace {

// SDL under the dummy drivers with a 512 x 480 software renderer.
struct Screen512 {
    SdlSession sdl;
    std::unique_ptr<Graphics> graphics = make_graphics();
};

void BM_LineDiagonal(benchmark::State& state) {
    Screen512 screen;
    for (auto _ : state) screen.graphics->draw_line({0, 0}, {511, 300}, 0xffffffffu);
}
BENCHMARK(BM_LineDiagonal);

void BM_CircleFilled(benchmark::State& state) {
    Screen512 screen;
    const int radius = static_cast<int>(state.range(0));
    for (auto _ : state) screen.graphics->draw_circle({256, 240}, radius, 0xff8000ffu, true);
}
BENCHMARK(BM_CircleFilled)->Arg(8)->Arg(64)->Arg(200);

void BM_TriangleFilled(benchmark::State& state) {
    Screen512 screen;
    for (auto _ : state) screen.graphics->draw_triangle({10, 400}, {250, 20}, {500, 300}, 0x00ff00ffu, true);
}
BENCHMARK(BM_TriangleFilled);

// Finding a cached texture by the caller's file name, as every blit does, with the game's seven
// pictures in the cache.
void BM_CachedTexture(benchmark::State& state) {
    Screen512 screen;
    for (const char* file : {"text.png", "box.png", "tiles.png", "char.png", "title.png", "story.png", "winner.png"}) {
        plant_texture(*screen.graphics, file, 16, 16, 0xffffffffu);
        screen.graphics->load_image(file);
    }
    const std::string file = "tiles.png";
    for (auto _ : state) benchmark::DoNotOptimize(screen.graphics->load_image(file));
}
BENCHMARK(BM_CachedTexture);

// A dialog page's worth of text; the font is missing here, so this is the per-glyph
// overhead of the cache lookup alone.
void BM_TextLine(benchmark::State& state) {
    Screen512 screen;
    const Text text("text.png", 8, 16);
    const std::string line(48, 'x');
    for (auto _ : state) text.draw(*screen.graphics, line, 32, 100, Text::Left);
}
BENCHMARK(BM_TextLine);

}  // namespace

#include "tests/support/headless.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

Graphics::Config headless_config(int width, int height) {
    Graphics::Config config;
    config.fullscreen = false;
    config.accelerated = false;
    config.vsync = false;
    config.title = "test";
    config.width = width;
    config.height = height;
    return config;
}

std::vector<std::uint32_t> read_frame(Graphics& graphics) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(graphics.width() * graphics.height()));
    const SDL_Rect all{0, 0, graphics.width(), graphics.height()};
    SDL_RenderReadPixels(graphics.renderer.get(), &all, SDL_PIXELFORMAT_RGBA8888, pixels.data(),
                         graphics.width() * 4);
    return pixels;
}

std::uint32_t read_pixel(Graphics& graphics, int x, int y) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(graphics.renderer.get(), &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
    return pixel;
}

std::vector<std::string> picture(Graphics& graphics, Graphics::Rect area) {
    const std::vector<std::uint32_t> frame = read_frame(graphics);
    std::vector<std::string> rows;
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::string row;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::uint32_t p = frame[static_cast<std::size_t>(y * graphics.width() + x)];
            row += (p & 0xffffff00u) != 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

std::uint32_t glyph_colour(int cell) {
    return static_cast<std::uint32_t>(40 + 2 * cell) << 24 | 0x8020ffu;
}

void write_font(const ContentDir& content, const std::string& name, int w, int h) {
    content.write_png(name, 16 * w, 6 * h, [&](int x, int y) { return glyph_colour(y / h * 16 + x / w); });
}

std::vector<std::uint32_t> frame_with_cells(int width, int height, int w, int h,
                                            const std::vector<PlacedCell>& cells) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width * height), 0x000000ffu);
    for (const PlacedCell& c : cells) {
        for (int y = c.y; y < c.y + h; ++y) {
            for (int x = c.x; x < c.x + w; ++x) {
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    frame[static_cast<std::size_t>(y * width + x)] = glyph_colour(c.cell);
                }
            }
        }
    }
    return frame;
}

::testing::AssertionResult same_frame(const std::vector<std::uint32_t>& actual,
                                      const std::vector<std::uint32_t>& expected, int width) {
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "frame sizes differ";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            char text[128];
            std::snprintf(text, sizeof text, "first difference at (%d, %d): got %08x, want %08x",
                          static_cast<int>(i % static_cast<std::size_t>(width)),
                          static_cast<int>(i / static_cast<std::size_t>(width)), actual[i], expected[i]);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

namespace {

int next_dir_number = 0;

}  // namespace

ContentDir::ContentDir() : previous(std::filesystem::current_path().string()) {
    const auto base = std::filesystem::temp_directory_path();
    std::filesystem::path dir;
    do {
        dir = base / ("grotmere-test-" + std::to_string(::getpid()) + "-" + std::to_string(next_dir_number++));
    } while (std::filesystem::exists(dir));
    std::filesystem::create_directories(dir / "content");
    root = dir.string();
    std::filesystem::current_path(dir);
}

ContentDir::~ContentDir() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void ContentDir::write_png(const std::string& name, int width, int height,
                          const std::function<std::uint32_t(int, int)>& colour) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = colour(x, y);
    }
    const std::string path = root + "/content/" + name;
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
}

void ContentDir::write_wav(const std::string& name) const {
    const std::uint32_t frames = 2205;  // 0.1 s at 22050 Hz
    const std::uint32_t data = frames * 4;
    std::vector<std::uint8_t> bytes;
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);           // PCM
    put(2, 2);           // stereo
    put(22050, 4);
    put(22050 * 4, 4);   // bytes per second
    put(4, 2);           // bytes per frame
    put(16, 2);          // bits per sample
    tag("data");
    put(data, 4);
    bytes.resize(bytes.size() + data, 0);
    const std::string path = root + "/content/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void HeadlessGraphicsTest::SetUp() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
}

void HeadlessGraphicsTest::TearDown() {
    graphics.reset();
    SDL_Quit();
}

void HeadlessGraphicsTest::open(int width, int height) {
    graphics = std::make_unique<Graphics>(headless_config(width, height));
    ASSERT_TRUE(graphics->ready()) << SDL_GetError();
    graphics->clear();
}

/*
 * Test support around SDL: it sets the dummy drivers, starts and stops SDL, builds Graphics and
 * Audio for tests, reads rendered frames back as RGBA8888 words, and fakes input and content. Fake
 * content either goes straight into the texture and track maps under a "content/" key, or is
 * written as files into a temporary directory that ContentDir makes the working directory. Fonts
 * and expected frames share glyph_colour, so a frame read back can be compared word by word with
 * one built from placed cells.
 */
#include "tests/support/headless.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>

#include "framework/arrivals.h"

void use_dummy_drivers(bool force) {
    // With force false, a driver the caller already set in the environment is kept.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", force ? 1 : 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", force ? 1 : 0);
}

namespace {

// Every test and benchmark runs on the dummy drivers unless the caller chose others, whether
// it is started by ctest or by hand: before main, so that even a bare SDL_Init finds them.
const bool kDummyByDefault = [] {
    use_dummy_drivers(false);
    return true;
}();

}  // namespace

SdlSession::SdlSession() {
    use_dummy_drivers();
    // No test has a controller or a sensor; left on, their polling makes every
    // SDL_PollEvent wait, and a whole game polls tens of thousands of times.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
    // A failed start is only printed; construction still completes.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    }
}

SdlSession::~SdlSession() { SDL_Quit(); }

// Windowed, software rendering and no vsync, so a present never waits on a display refresh.
Graphics::Config headless_config(int width, int height) {
    Graphics::Config config;
    config.fullscreen = false;
    config.accelerated = false;
    config.vsync = false;
    config.title = "Grotmere test";
    config.width = width;
    config.height = height;
    return config;
}

std::unique_ptr<Graphics> make_graphics() { return std::make_unique<Graphics>(headless_config()); }

std::unique_ptr<Audio> make_audio() { return std::make_unique<Audio>(Audio::Config{}); }

std::vector<std::uint32_t> read_frame(Graphics& graphics) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(graphics.width() * graphics.height()));
    const SDL_Rect all{0, 0, graphics.width(), graphics.height()};
    // The pitch is width * 4 because each RGBA8888 pixel is one 32-bit word. The result is
    // row-major, width * height words.
    SDL_RenderReadPixels(graphics.renderer.get(), &all, SDL_PIXELFORMAT_RGBA8888, pixels.data(), graphics.width() * 4);
    return pixels;
}

std::uint32_t read_pixel(Graphics& graphics, int x, int y) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(graphics.renderer.get(), &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
    return pixel;
}

std::uint32_t pixel_at(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y * 512 + x)];
}

std::vector<std::string> picture(Graphics& graphics, Graphics::Rect area) {
    const std::vector<std::uint32_t> frame = read_frame(graphics);
    std::vector<std::string> rows;
    // area must lie within the frame; the result is area.h strings of area.w characters.
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::string row;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::uint32_t p = frame[static_cast<std::size_t>(y * graphics.width() + x)];
            // In RGBA8888 the low byte is alpha, so the mask tests only red, green and blue.
            // Opaque black 0x000000ff prints '.', and any colour prints '#'.
            row += (p & 0xffffff00u) != 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

bool save_png(Graphics& graphics, const std::string& path) {
    std::vector<std::uint32_t> pixels = read_frame(graphics);
    // The surface borrows the pixel vector without copying it, so it is freed before the vector
    // goes out of scope.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), graphics.width(), graphics.height(), 32,
                                                              graphics.width() * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!surface) {
        std::fprintf(stderr, "Unable to save %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "Unable to save %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

std::vector<std::uint8_t> silent_wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                                     std::uint32_t frames) {
    // Bytes per sample frame: stereo 16-bit gives 2 * 16 / 8 = 4.
    const std::uint32_t frame_bytes = channels * bits / 8u;
    const std::uint32_t data = frames * frame_bytes;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + data);
    // Writes the low n bytes of v, least significant first, as WAV stores its numbers.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes still to come plus the
    // data.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * frame_bytes, 4);  // bytes per second
    put(frame_bytes, 2);
    put(bits, 2);
    tag("data");
    put(data, 4);
    // Silence is the midpoint: 8-bit samples are unsigned, so 128, while wider ones are signed, so
    // 0.
    bytes.resize(bytes.size() + data, bits == 8 ? 128 : 0);
    return bytes;
}

void plant_texture(Graphics& graphics, const std::string& file, int width, int height, std::uint32_t colour) {
    SDL_Texture* texture =
        SDL_CreateTexture(graphics.renderer.get(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), colour);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Keyed as "content/" plus the file name; reset replaces any entry already under that key.
    graphics.textures["content/" + file].reset(texture);
}

void plant_music(Audio& audio, const std::string& file) {
    // The mixer streams music from its source, so the bytes must outlive every track made from
    // them: one buffer for the whole program. 8-bit mono at 2000 Hz keeps 200 seconds small.
    static const std::vector<std::uint8_t> wav = silent_wav(2000, 1, 8, 2000 * 200);
    // The second argument 1 has the mixer close the RWops along with the music; the bytes
    // themselves stay with the static buffer.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!music) std::fprintf(stderr, "Unable to make music %s: %s\n", file.c_str(), SDL_GetError());
    audio.tracks["content/" + file].reset(music);
}

void push_key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // repeat 0 makes each push read as a fresh press, not a held-key repeat.
    event.key.repeat = 0;
    event.key.keysym.scancode = key;
    // sym is derived from the scancode, so code reading either field sees the same key.
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}

// Both events are queued before process runs, so one call sees the press and the release together.
void tap(Input& input, SDL_Scancode key) {
    push_key(key, true);
    push_key(key, false);
    input.process();
}

namespace {

// Counts directories made in this process; together with the process id, it gives each ContentDir
// its own name.
int next_dir_number = 0;

}  // namespace

// Remembers the working directory, makes a fresh temporary directory with a content folder, and
// moves into it so relative "content/..." paths land there.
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
    // The old directory is restored before removal, so the process is not left inside a deleted
    // directory. Removal errors are ignored.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void ContentDir::write_png(const std::string& name, int width, int height,
                           const std::function<std::uint32_t(int, int)>& colour) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    // ASSERT in a void function returns at once on failure, so no pixel is written.
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    for (int y = 0; y < height; ++y) {
        // Rows are reached by pitch rather than width * 4, because the surface may pad each row.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = colour(x, y);
    }
    const std::string path = root + "/content/" + name;
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
}

// Registers the path with Util::expect_arrival. The destructor calls arrive as well, so the path
// is marked even when a test never calls arrive itself.
ArrivingLater::ArrivingLater(const std::string& name) : path("content/" + name) { Util::expect_arrival(path); }

ArrivingLater::~ArrivingLater() { arrive(); }

void ArrivingLater::arrive() const { Util::mark_arrived(path); }

void ContentDir::write_wav(const std::string& name) const {
    // 22050 Hz stereo 16-bit: 2205 frames of 4 bytes give 8820 data bytes after the 44-byte
    // header.
    const std::vector<std::uint8_t> bytes = silent_wav(22050, 2, 16, 2205);  // 0.1 s
    const std::string path = root + "/content/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The cell sets the top byte, red in RGBA8888, to 40 + 2 * cell, so each of the 96 atlas cells
// gets its own colour. Cell 17 gives 74, and cell 95 gives 230, which still fits a byte.
std::uint32_t glyph_colour(int cell) { return static_cast<std::uint32_t>(40 + 2 * cell) << 24 | 0x8020ffu; }

void write_font(const ContentDir& content, const std::string& name, int w, int h) {
    // An atlas of 16 columns by 6 rows of w x h cells. With w = h = 8, pixel (20, 9) is in row 1,
    // column 2, so it belongs to cell 18.
    content.write_png(name, 16 * w, 6 * h, [&](int x, int y) { return glyph_colour(y / h * 16 + x / w); });
}

std::vector<std::uint32_t> frame_with_cells(int width, int height, int w, int h, const std::vector<PlacedCell>& cells) {
    // Opaque black background. Each placed cell paints a w x h block in its glyph colour, clipped
    // to the frame, with later cells painting over earlier ones.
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
            // The first differing word is reported as x and y, taken from its index and the frame
            // width.
            std::snprintf(text, sizeof text, "first difference at (%d, %d): got %08x, want %08x",
                          static_cast<int>(i % static_cast<std::size_t>(width)),
                          static_cast<int>(i / static_cast<std::size_t>(width)), actual[i], expected[i]);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

void HeadlessGraphicsTest::SetUp() {
    use_dummy_drivers();
    // ASSERT in SetUp stops the test before its body if SDL cannot start.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
}

void HeadlessGraphicsTest::TearDown() {
    // The Graphics is released while SDL is still running; only then does SDL shut down.
    graphics.reset();
    SDL_Quit();
}

void HeadlessGraphicsTest::open(int width, int height) {
    graphics = std::make_unique<Graphics>(headless_config(width, height));
    ASSERT_TRUE(graphics->ready()) << SDL_GetError();
    graphics->clear();
}

#pragma once
// SDL without a screen or a sound device, for the tests and the benchmarks alike: the dummy
// drivers, a software renderer, pixels read back, and content made on the spot.
#include <SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"

// SDL's dummy video and audio drivers: no window appears and no sound device is needed. With
// `force` false a driver already named in the environment is left as the caller chose it.
void use_dummy_drivers(bool force = true);

// SDL on its dummy drivers for the length of a test: video (with events) and audio.
// Later sessions in the same process start from a clean SDL again.
class SdlSession {
public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// A software renderer on a hidden window: no GPU and no vsync, so its pixels can be read back.
Graphics::Config headless_config(int width = 512, int height = 480);
// A Graphics made from headless_config (512 x 480, the game's screen).
std::unique_ptr<Graphics> make_graphics();
// The mixer on the dummy audio driver; music that cannot load simply does not play.
std::unique_ptr<Audio> make_audio();

// The whole frame, row by row, as 0xRRGGBBAA.
std::vector<std::uint32_t> read_frame(Graphics& graphics);
// Pixel (x, y) of the current frame as 0xRRGGBBAA.
std::uint32_t read_pixel(Graphics& graphics, int x, int y);
// Pixel (x, y) of a frame read from a 512-pixel-wide screen.
std::uint32_t pixel_at(const std::vector<std::uint32_t>& pixels, int x, int y);
// The area as rows of '#' (anything but black) and '.', for pixel-set pictures.
std::vector<std::string> picture(Graphics& graphics, Graphics::Rect area);
// Writes what the renderer holds now; false (and a line on stderr) on failure.
bool save_png(Graphics& graphics, const std::string& path);

// A PCM WAV file of `frames` frames of silence; 8-bit samples are unsigned, so their silence is 128.
std::vector<std::uint8_t> silent_wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                                     std::uint32_t frames);

// Puts a plain texture of one colour into the cache under `file`, as if it had been loaded,
// so that drawing code can be seen without the real pictures.
void plant_texture(Graphics& graphics, const std::string& file, int width, int height, std::uint32_t colour);
// Puts a silent 200-second track into the audio cache under `file`, as if it had been loaded, so
// that music plays, loops and can be sought without the real recordings.
void plant_music(Audio& audio, const std::string& file);

// Key events into SDL's queue, the way a keyboard delivers them; Input::process reads them.
void push_key(SDL_Scancode key, bool down);
// Pushes the events, then runs Input::process once.
void tap(Input& input, SDL_Scancode key);

// Marks content/<name> as still on its way for the object's lifetime, as the browser build
// does for the files it fetches after the title.
class ArrivingLater {
public:
    explicit ArrivingLater(const std::string& name);
    ~ArrivingLater();
    ArrivingLater(const ArrivingLater&) = delete;
    ArrivingLater& operator=(const ArrivingLater&) = delete;
    void arrive() const;

    std::string path;
};

// Makes a fresh folder with an empty content/ and works inside it for the object's
// lifetime, so tests draw from sheets they made themselves.
class ContentDir {
public:
    ContentDir();
    ~ContentDir();
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    // Writes content/<name> as a PNG whose pixel (x, y) is colour(x, y) (0xRRGGBBAA).
    void write_png(const std::string& name, int width, int height,
                   const std::function<std::uint32_t(int, int)>& colour) const;
    // Writes content/<name> as a short silent 16-bit stereo WAV (the mixer reads WAV as music too).
    void write_wav(const std::string& name) const;

    std::string root;

private:
    std::string previous;
};

// A font sheet of 16 x 6 cells of w x h, every cell one solid colour naming it, so a
// drawn frame shows which glyph went where. Cell = code - 32; cell 0 is the blank.
std::uint32_t glyph_colour(int cell);
void write_font(const ContentDir& content, const std::string& name, int w, int h);

struct PlacedCell {
    int cell;
    int x, y;
};
// A black frame with the given w x h cells painted in their glyph colours, in order.
std::vector<std::uint32_t> frame_with_cells(int width, int height, int w, int h, const std::vector<PlacedCell>& cells);
// Equal frames, or the first pixel that differs.
::testing::AssertionResult same_frame(const std::vector<std::uint32_t>& actual,
                                      const std::vector<std::uint32_t>& expected, int width);

// SDL video and events under the dummy driver, and a Graphics of the given size.
class HeadlessGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void open(int width, int height);

    ContentDir content;
    std::unique_ptr<Graphics> graphics;
};

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/graphics.h"

// A software renderer under SDL's dummy video driver: the only kind that runs headless.
Graphics::Config headless_config(int width, int height);

// Pixel (x, y) of the current frame as 0xRRGGBBAA.
std::uint32_t read_pixel(Graphics& graphics, int x, int y);
// The whole frame, row by row, as 0xRRGGBBAA.
std::vector<std::uint32_t> read_frame(Graphics& graphics);
// The area as rows of '#' (anything but black) and '.', for pixel-set pictures.
std::vector<std::string> picture(Graphics& graphics, Graphics::Rect area);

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
std::vector<std::uint32_t> frame_with_cells(int width, int height, int w, int h,
                                            const std::vector<PlacedCell>& cells);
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

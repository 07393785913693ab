#pragma once
#include <SDL_scancode.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"

// SDL on its dummy drivers for the length of a test: video (with events) and audio.
// Later sessions in the same process start from a clean SDL again.
class SdlSession {
public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// A software renderer on a hidden 512 x 480 window: no GPU, no vsync, pixels readable.
std::unique_ptr<Graphics> make_graphics();
// The mixer on the dummy audio driver; music that cannot load simply does not play.
std::unique_ptr<Audio> make_audio();

// The logical screen as 0xRRGGBBAA values, row by row.
std::vector<std::uint32_t> read_pixels(Graphics& graphics);
std::uint32_t pixel_at(const std::vector<std::uint32_t>& pixels, int x, int y);
// Writes what the renderer holds now; false (and a line on stderr) on failure.
bool save_png(Graphics& graphics, const std::string& path);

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

/*
 * SdlSession brings SDL up on its dummy drivers and shuts all of it down again, and the helpers
 * work on the renderer, mixer and event queue it starts. Frames come back as RGBA8888, so a pixel
 * reads as 0xRRGGBBAA, and the same buffers feed PNG output. Textures and silent music are planted
 * straight into the caches under content/ paths. Key events pushed into SDL's queue reach
 * Input::process.
 */
#include "tests/support/sdl_session.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>

SdlSession::SdlSession() {
    // The last argument 1 overwrites, so any driver named in the environment is replaced.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No test has a controller or a sensor; left on, their polling makes every
    // SDL_PollEvent wait, and a whole game polls tens of thousands of times.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
    // A failed start is only reported; construction still completes.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    }
}

SdlSession::~SdlSession() { SDL_Quit(); }

std::unique_ptr<Graphics> make_graphics() {
    Graphics::Config config;
    config.fullscreen = false;
    config.accelerated = false;
    config.vsync = false;
    config.title = "Grotmere test";
    // A width of 512 matches the fixed stride of pixel_at.
    config.width = 512;
    config.height = 480;
    return std::make_unique<Graphics>(config);
}

std::unique_ptr<Audio> make_audio() { return std::make_unique<Audio>(Audio::Config{}); }

std::vector<std::uint32_t> read_pixels(Graphics& graphics) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(graphics.width() * graphics.height()));
    // With a logical size set, a null rectangle reads the whole logical screen.
    SDL_RenderReadPixels(graphics.renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(),
                         graphics.width() * 4);
    return pixels;
}

std::uint32_t pixel_at(const std::vector<std::uint32_t>& pixels, int x, int y) {
    // The stride is fixed at 512, so the index assumes 512-pixel rows.
    return pixels[static_cast<std::size_t>(y * 512 + x)];
}

bool save_png(Graphics& graphics, const std::string& path) {
    std::vector<std::uint32_t> pixels = read_pixels(graphics);
    // The surface uses pixels without copying them, so it is freed while pixels still lives.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), graphics.width(), graphics.height(),
                                                              32, graphics.width() * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!surface) {
        std::fprintf(stderr, "Unable to save %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "Unable to save %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

void plant_texture(Graphics& graphics, const std::string& file, int width, int height, std::uint32_t colour) {
    SDL_Texture* texture = SDL_CreateTexture(graphics.renderer.get(), SDL_PIXELFORMAT_RGBA8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), colour);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    // Blending makes the alpha byte of `colour` count when the texture is drawn.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Replaces whatever the cache held under that path.
    graphics.textures["content/" + file].reset(texture);
}

namespace {

// A WAV file in memory: 8-bit mono silence. The mixer streams music from its source, so the
// bytes must outlive every track made from them: one buffer for the whole test program.
const std::vector<std::uint8_t>& silent_wav() {
    static const std::vector<std::uint8_t> wav = [] {
        constexpr std::uint32_t rate = 2000;
        constexpr std::uint32_t samples = rate * 200;
        std::vector<std::uint8_t> w;
        w.reserve(44 + samples);
        auto text = [&](const char* s) {
            for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(s[i]));
        };
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&](std::uint16_t v) {
            for (int i = 0; i < 2; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        text("RIFF");
        // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the samples.
        u32(36 + samples);
        text("WAVE");
        text("fmt ");
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        // At 2000 one-byte mono frames a second, 400000 samples last 200 seconds.
        u32(rate);
        u32(rate);  // bytes per second
        u16(1);     // block size
        u16(8);     // bits
        text("data");
        u32(samples);
        w.resize(w.size() + samples, 128);
        return w;
    }();
    return wav;
}

}  // namespace

void plant_music(Audio& audio, const std::string& file) {
    const std::vector<std::uint8_t>& wav = silent_wav();
    // SDL_RWFromConstMem reads the static buffer in place, and the 1 hands the stream to the music
    // to close.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!music) std::fprintf(stderr, "Unable to make music %s: %s\n", file.c_str(), SDL_GetError());
    // The entry is set even when loading failed.
    audio.tracks["content/" + file].reset(music);
}

void push_key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = 0;
    event.key.keysym.scancode = key;
    // The key code follows the scancode under the current keyboard layout.
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}

void tap(Input& input, SDL_Scancode key) {
    push_key(key, true);
    // Both events are queued before process runs, so one process call sees the press and the
    // release.
    push_key(key, false);
    input.process();
}

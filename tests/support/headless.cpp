#include "tests/support/headless.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

SdlSession::SdlSession() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No test has a controller or a sensor; left on, their polling makes every
    // SDL_PollEvent wait, and a whole game polls tens of thousands of times.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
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
    return pixels[static_cast<std::size_t>(y * 512 + x)];
}

bool save_png(Graphics& graphics, const std::string& path) {
    std::vector<std::uint32_t> pixels = read_pixels(graphics);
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
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    graphics.textures["content/" + file].reset(texture);
}

void push_key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = 0;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}

void tap(Input& input, SDL_Scancode key) {
    push_key(key, true);
    push_key(key, false);
    input.process();
}

#include "framework/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

void Graphics::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void Graphics::RendererDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void Graphics::TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

namespace {

SDL_Rect to_sdl(Graphics::Rect r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

}  // namespace

Graphics::Graphics(const Config& cfg) : config(cfg) {
    Uint32 window_flags = SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.accelerated) window_flags |= SDL_WINDOW_OPENGL;
    window.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, window_flags));

    Uint32 renderer_flags = 0;
    if (config.accelerated) renderer_flags |= SDL_RENDERER_ACCELERATED;
    if (config.vsync) renderer_flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer.reset(SDL_CreateRenderer(window.get(), -1, renderer_flags));

    if (!config.fullscreen) set_window_size();
    // After the renderer exists and before any texture: every texture scales by nearest neighbour.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(renderer.get(), config.width, config.height);
    SDL_RenderSetIntegerScale(renderer.get(), config.integer_scale ? SDL_TRUE : SDL_FALSE);
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
}

Graphics::~Graphics() {
    // Textures belong to the renderer, the renderer to the window.
    textures.clear();
    renderer.reset();
    window.reset();
}

int Graphics::width() const { return config.width; }
int Graphics::height() const { return config.height; }

void Graphics::clear() { clear(0x000000ffu); }

void Graphics::clear(unsigned int color) {
    set_color(static_cast<int>(color));
    SDL_RenderClear(renderer.get());
}

void Graphics::flip() { SDL_RenderPresent(renderer.get()); }

void Graphics::toggle_fullscreen() {
    const bool was_fullscreen = config.fullscreen;
    config.fullscreen = !config.fullscreen;
    SDL_SetWindowFullscreen(window.get(), was_fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A window the user resized before going fullscreen comes back at the configured size.
    if (!config.fullscreen) set_window_size();
}

void Graphics::set_window_size() {
    SDL_SetWindowSize(window.get(), config.scale * config.width, config.scale * config.height);
}

void Graphics::set_color(int color) {
    const auto c = static_cast<std::uint32_t>(color);
    SDL_SetRenderDrawColor(renderer.get(), static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16),
                           static_cast<Uint8>(c >> 8), static_cast<Uint8>(c));
}

SDL_Texture* Graphics::load_image(const std::string& file) {
    const std::string path = "content/" + file;
    if (auto it = textures.find(path); it != textures.end()) return it->second.get();

    TexturePtr texture;
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        texture.reset(SDL_CreateTextureFromSurface(renderer.get(), surface));
        SDL_FreeSurface(surface);
    } else {
        std::fprintf(stderr, "Unable to load %s: %s\n", file.c_str(), SDL_GetError());
    }
    // A failed load stays in the cache as an empty entry, so it is neither retried nor reported again.
    return textures.emplace(path, std::move(texture)).first->second.get();
}

void Graphics::blit(const std::string& file) {
    if (SDL_Texture* texture = load_image(file)) SDL_RenderCopy(renderer.get(), texture, nullptr, nullptr);
}

void Graphics::blit(const std::string& file, Rect source, Rect dest) {
    if (SDL_Texture* texture = load_image(file)) {
        const SDL_Rect src = to_sdl(source);
        const SDL_Rect dst = to_sdl(dest);
        SDL_RenderCopy(renderer.get(), texture, &src, &dst);
    }
}

void Graphics::blit_flip(const std::string& file, Rect source, Rect dest, bool flip_x, bool flip_y) {
    if (SDL_Texture* texture = load_image(file)) {
        const SDL_Rect src = to_sdl(source);
        const SDL_Rect dst = to_sdl(dest);
        const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(renderer.get(), texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void Graphics::blit_rot(const std::string& file, Rect source, Rect dest, float angle, Point center) {
    if (SDL_Texture* texture = load_image(file)) {
        const SDL_Rect src = to_sdl(source);
        const SDL_Rect dst = to_sdl(dest);
        const SDL_Point pivot{center.x, center.y};
        const float half_turns = angle * 180.0f;  // multiplied in single precision, divided in double
        const double degrees = static_cast<double>(half_turns) / 3.141592653589793;
        SDL_RenderCopyEx(renderer.get(), texture, &src, &dst, degrees, &pivot, SDL_FLIP_NONE);
    }
}

void Graphics::draw_pixel(Point p, unsigned int color) {
    set_color(static_cast<int>(color));
    SDL_RenderDrawPoint(renderer.get(), p.x, p.y);
}

void Graphics::draw_rect(Point a, Point b, unsigned int color, bool filled) {
    set_color(static_cast<int>(color));
    const SDL_Rect r{a.x, a.y, b.x - a.x, b.y - a.y};
    if (filled) {
        SDL_RenderFillRect(renderer.get(), &r);
    } else {
        SDL_RenderDrawRect(renderer.get(), &r);
    }
}

#include "framework/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/arrivals.h"
#include "framework/load_once.h"
#include "framework/util.h"

void Graphics::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void Graphics::RendererDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void Graphics::TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

namespace {

// <0, 0 or >0 as `path` sorts before, with or after dir + file in PathLess's order.
int compare_path(std::string_view path, std::string_view dir, std::string_view file) {
    const std::size_t size = dir.size() + file.size();
    if (path.size() != size) return path.size() < size ? -1 : 1;
    if (const int c = std::memcmp(path.data(), dir.data(), dir.size()); c != 0) return c;
    return std::memcmp(path.data() + dir.size(), file.data(), file.size());
}

SDL_Rect to_sdl(Graphics::Rect r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3), the same on every build.
int nearest(float v) { return static_cast<int>(std::round(v)); }

// An edge's change of x per row. A zero-height edge (only reachable through misuse of the
// flat triangle calls) stays vertical instead of dividing by zero.
float edge_step(int dx, int dy) { return dy == 0 ? 0.0f : static_cast<float>(dx) / static_cast<float>(dy); }

}  // namespace

bool Graphics::PathLess::operator()(const std::string& a, const std::string& b) const {
    return compare_path(a, std::string_view(""), b) < 0;  // a real pointer even for no bytes, as memcmp wants
}
bool Graphics::PathLess::operator()(const std::string& a, ContentPath b) const {
    return compare_path(a, Util::kContentDir, b.file) < 0;
}
bool Graphics::PathLess::operator()(ContentPath a, const std::string& b) const {
    return compare_path(b, Util::kContentDir, a.file) > 0;
}

Graphics::Graphics(const Config& cfg) : config(cfg) {
    Uint32 window_flags = SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.accelerated) window_flags |= SDL_WINDOW_OPENGL;
    window.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, window_flags));
    if (!window) {
        Util::report_fatal(config.title, std::string("Unable to create window: ") + SDL_GetError());
        return;
    }

    Uint32 renderer_flags = 0;
    if (config.accelerated) renderer_flags |= SDL_RENDERER_ACCELERATED;
    if (config.vsync) renderer_flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer.reset(SDL_CreateRenderer(window.get(), -1, renderer_flags));
    if (!renderer) {
        Util::report_fatal(config.title, std::string("Unable to create renderer: ") + SDL_GetError());
        return;
    }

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

bool Graphics::ready() const { return window && renderer; }

int Graphics::width() const { return config.width; }
int Graphics::height() const { return config.height; }

void Graphics::clear() { clear(0x000000ffu); }

void Graphics::clear(unsigned int color) {
    set_color(static_cast<int>(color));
    SDL_RenderClear(renderer.get());
}

void Graphics::flip() { SDL_RenderPresent(renderer.get()); }

void Graphics::toggle_fullscreen() {
#ifdef __EMSCRIPTEN__
    // The browser also leaves fullscreen on Escape, behind the game's back: start from what
    // the window is, so the next F always does what the player sees it should.
    config.fullscreen = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
#endif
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

// Looked up by the file's name first, so that a frame's blits build no path.
SDL_Texture* Graphics::load_image(const std::string& file) {
    if (auto it = textures.find(ContentPath{file}); it != textures.end()) return it->second.get();
    const std::string path = Util::content_path(file);
    // Still on its way is not lost: no entry, so the first frame after it arrives shows it.
    if (Util::arriving(path)) return nullptr;
    return load_once(textures, path, [this, &file](const std::string& found_at) {
        TexturePtr texture;
        if (SDL_Surface* surface = IMG_Load(found_at.c_str())) {
            texture.reset(SDL_CreateTextureFromSurface(renderer.get(), surface));
            SDL_FreeSurface(surface);
        }
        // A picture too large for the renderer, or a renderer without memory, is as lost to the
        // player as a missing file, and said the same way.
        if (!texture) std::fprintf(stderr, "Unable to load %s: %s\n", file.c_str(), SDL_GetError());
        return texture;
    });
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

void Graphics::draw_line(Point a, Point b, unsigned int color) {
    set_color(static_cast<int>(color));
    if (a.y == b.y || a.x == b.x) {
        SDL_RenderDrawLine(renderer.get(), a.x, a.y, b.x, b.y);
        return;
    }
    // One pixel per step along the longer axis, u (y when it is strictly longer, else x), from
    // the end lower on it; across it, v, the nearest pixel. Each float is named so that the
    // quotient, product and sum round in that order on any compiler.
    const bool steep = std::abs(a.x - b.x) < std::abs(a.y - b.y);
    const auto u_of = [steep](Point p) { return steep ? p.y : p.x; };
    const auto v_of = [steep](Point p) { return steep ? p.x : p.y; };
    const Point s = u_of(a) < u_of(b) ? a : b;
    const Point e = u_of(a) < u_of(b) ? b : a;
    for (int u = u_of(s); u <= u_of(e); ++u) {
        const float t = static_cast<float>(u - u_of(s)) / static_cast<float>(u_of(e) - u_of(s));
        const float along = t * static_cast<float>(v_of(e) - v_of(s));
        const float v = along + static_cast<float>(v_of(s));
        set_color(static_cast<int>(color));
        const int pixel = nearest(v);
        SDL_RenderDrawPoint(renderer.get(), steep ? pixel : u, steep ? u : pixel);
    }
}

// Midpoint circle: walk one octant from (radius, 0) and mirror it eight ways.
void Graphics::draw_circle(Point center, int radius, unsigned int color, bool filled) {
    set_color(static_cast<int>(color));
    if (radius < 0) return;
    const int cx = center.x;
    const int cy = center.y;
    int x = radius;
    int y = 0;
    int err = 0;
    while (y <= x) {
        if (filled) {
            SDL_RenderDrawLine(renderer.get(), cx - x, cy + y, cx + x, cy + y);
            SDL_RenderDrawLine(renderer.get(), cx - y, cy + x, cx + y, cy + x);
            SDL_RenderDrawLine(renderer.get(), cx - x, cy - y, cx + x, cy - y);
            SDL_RenderDrawLine(renderer.get(), cx - y, cy - x, cx + y, cy - x);
        } else {
            const std::array<SDL_Point, 8> points = {{{cx + x, cy + y},
                                                      {cx + y, cy + x},
                                                      {cx - y, cy + x},
                                                      {cx - x, cy + y},
                                                      {cx - x, cy - y},
                                                      {cx - y, cy - x},
                                                      {cx + y, cy - x},
                                                      {cx + x, cy - y}}};
            SDL_RenderDrawPoints(renderer.get(), points.data(), static_cast<int>(points.size()));
        }
        y = y + 1;
        err = err + 2 * y + 1;
        if (err - x >= 0) {
            x = x - 1;
            err = err + 1 - 2 * x;
        }
    }
}

void Graphics::draw_triangle(Point p1, Point p2, Point p3, unsigned int color, bool filled) {
    if (!filled) {
        draw_line(p1, p2, color);
        draw_line(p2, p3, color);
        draw_line(p3, p1, color);
        return;
    }
    std::array<Point, 3> v = {p1, p2, p3};
    std::stable_sort(v.begin(), v.end(), [](Point l, Point r) { return l.y < r.y; });
    const Point t = v[0];
    const Point m = v[1];
    const Point b = v[2];
    if (m.y == b.y) {
        draw_triangle_top(t, m, b, color);
    } else if (t.y == m.y) {
        draw_triangle_bottom(t, m, b, color);
    } else {
        // Where the long edge crosses the middle row; 64 bits so the product cannot overflow.
        const std::int64_t sx = t.x + static_cast<std::int64_t>(b.x - t.x) * (m.y - t.y) / (b.y - t.y);
        const Point s{static_cast<std::int32_t>(sx), m.y};
        draw_triangle_top(t, m, s, color);
        draw_triangle_bottom(m, s, b, color);
    }
}

// Edges advance by adding a single-precision step per row rather than being recomputed, so the
// rounding drifts the same way, and fills the same pixels, on every compiler and build.
void Graphics::draw_triangle_top(Point p1, Point p2, Point p3, unsigned int color) {
    if (p1.y > p2.y) return;
    const float step2 = edge_step(p2.x - p1.x, p2.y - p1.y);
    const float step3 = edge_step(p3.x - p1.x, p3.y - p1.y);
    float x2 = static_cast<float>(p1.x);
    float x3 = static_cast<float>(p1.x);
    for (int y = p1.y; y <= p2.y; ++y) {
        draw_line({nearest(x2), y}, {nearest(x3), y}, color);
        x2 = x2 + step2;
        x3 = x3 + step3;
    }
}

void Graphics::draw_triangle_bottom(Point p1, Point p2, Point p3, unsigned int color) {
    if (p2.y >= p3.y) return;
    const float step2 = edge_step(p3.x - p2.x, p3.y - p2.y);
    const float step1 = edge_step(p3.x - p1.x, p3.y - p1.y);
    float x2 = static_cast<float>(p3.x);
    float x1 = static_cast<float>(p3.x);
    for (int y = p3.y; y > p2.y; --y) {
        draw_line({nearest(x2), y}, {nearest(x1), y}, color);
        x2 = x2 - step2;
        x1 = x1 - step1;
    }
}

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The one window and its 2-D renderer, the texture cache keyed by path, and every drawing call.
// Coordinates are logical pixels; colours are packed 0xRRGGBBAA with alpha blended.
class Graphics {
public:
    struct Config {
        bool fullscreen = true;
        bool accelerated = true;
        bool vsync = true;
        bool integer_scale = true;
        int scale = 1;
        std::string title;
        int width = 0;
        int height = 0;
        // The player has asked for less motion: screens keep the picture still where it would
        // only move for effect (a shake), and show a still cue in its place.
        bool reduce_motion = false;
    };

    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    struct Rect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;
    };

    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const;
    };
    using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
    using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
    using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

    // Util::kContentDir + file without building that string, so that a blit finds its texture and
    // drawing a room's 896 cells allocates nothing.
    struct ContentPath {
        std::string_view file;
    };
    // Orders the cache's paths, and ContentPaths as the paths they stand for: shorter first,
    // then byte by byte, so that most comparisons end on the lengths alone.
    struct PathLess {
        using is_transparent = void;
        bool operator()(const std::string& a, const std::string& b) const;
        bool operator()(const std::string& a, ContentPath b) const;
        bool operator()(ContentPath a, const std::string& b) const;
    };

    explicit Graphics(const Config& cfg);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // false when the window or the renderer could not be made; the reason went to stderr.
    bool ready() const;
    int width() const;
    int height() const;

    void clear();
    void clear(unsigned int color);
    void flip();
    void toggle_fullscreen();
    void set_window_size();
    void set_color(int color);

    // Cached; a failed load is remembered as an empty entry and reported once.
    SDL_Texture* load_image(const std::string& file);

    void blit(const std::string& file);
    void blit(const std::string& file, Rect source, Rect dest);
    void blit_flip(const std::string& file, Rect source, Rect dest, bool flip_x, bool flip_y);
    void blit_rot(const std::string& file, Rect source, Rect dest, float angle, Point center);

    void draw_pixel(Point p, unsigned int color);
    // b is the corner just outside: covers columns a.x..b.x-1 and rows a.y..b.y-1.
    void draw_rect(Point a, Point b, unsigned int color, bool filled);
    // Both end points drawn; exact to the pixel in single precision, halves rounded away from zero.
    void draw_line(Point a, Point b, unsigned int color);
    // Midpoint circle; a negative radius draws nothing.
    void draw_circle(Point center, int radius, unsigned int color, bool filled);
    // Filled: split at the middle vertex into a flat-bottom and a flat-top half.
    void draw_triangle(Point p1, Point p2, Point p3, unsigned int color, bool filled);
    // p1 the apex, p2 and p3 on the bottom row; rows p1.y..p2.y.
    void draw_triangle_top(Point p1, Point p2, Point p3, unsigned int color);
    // p1 and p2 on the top row, p3 the apex below; rows p2.y+1..p3.y (the top row is left out).
    void draw_triangle_bottom(Point p1, Point p2, Point p3, unsigned int color);

    Config config;
    std::map<std::string, TexturePtr, PathLess> textures;
    WindowPtr window;
    RendererPtr renderer;
};

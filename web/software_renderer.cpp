// The browser always draws through WebGL, so SDL's software renderer never runs there; with it
// go the line, point, blending, triangle and rotation code that only it uses. These stand in for
// its two entry points, so that the linker leaves all that out of grotmere.wasm. Asking SDL for
// a software renderer in the browser then fails with a message.
#include <SDL.h>

// A render driver as SDL describes it to itself (src/render/SDL_sysrender.h, SDL 2).
struct SDL_RenderDriver {
    SDL_Renderer* (*CreateRenderer)(SDL_Window* window, Uint32 flags);
    SDL_RendererInfo info;
};

namespace {

constexpr char kNone[] = "The browser build has no software renderer";

SDL_Renderer* no_renderer(SDL_Window* /*window*/, Uint32 /*flags*/) {
    SDL_SetError(kNone);
    return nullptr;
}

}  // namespace

extern "C" {

SDL_RenderDriver SW_RenderDriver = {no_renderer, {"software", SDL_RENDERER_SOFTWARE, 0, {}, 0, 0}};

SDL_Renderer* SW_CreateRendererForSurface(SDL_Surface* /*surface*/) {
    SDL_SetError(kNone);
    return nullptr;
}
}

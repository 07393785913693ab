#include <SDL.h>

#include "framework/util.h"
#include "game/config.h"
#include "game/title_screen.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's own reduced-motion setting, as the page keeps it (web/page.js).
// clang-format off
EM_JS(int, page_reduces_motion, (), { return globalThis.grotmereReduceMotion === true ? 1 : 0; });
// clang-format on

namespace {

// The browser owns the loop: it calls one step per animation frame and must get control back.
// The page, not a command line, tells of reduced motion here, each frame anew, so that a change
// in the system's settings shows at once.
void browser_step(void* data) {
    Game& game = *static_cast<Game*>(data);
    game.graphics->config.reduce_motion = page_reduces_motion() != 0;
    if (!game.step()) emscripten_cancel_main_loop();
}

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    // Static: main's frame is unwound below while the browser keeps calling steps on the game.
    static Game game(kConfig);
    if (!game.start(new TitleScreen)) return 1;
    // 0 frames per second: paced by the browser's frame callback, as vsync paces the desktop.
    emscripten_set_main_loop_arg(browser_step, &game, 0, true);
    return 0;
}

#else

int main(int argc, char* argv[]) {
    // A shortcut or a terminal may start the game anywhere; its content/ travels beside it.
    if (char* base = SDL_GetBasePath()) {
        Util::enter_content_folder(base);
        SDL_free(base);
    }
    Game game(Game::with_arguments(kConfig, argc, argv));
    // Without a window the game cannot be seen or closed; Graphics has said why.
    return game.loop(new TitleScreen) ? 0 : 1;
}

#endif

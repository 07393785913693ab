#include <SDL.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "framework/game.h"
#include "framework/input.h"
#include "framework/util.h"
#include "game/config.h"
#include "game/title_screen.h"
#include "game/usage.h"

namespace {

// What the command line (or the page) could not take, one line each; the game starts anyway.
void tell(const std::vector<std::string>& problems) {
    for (const std::string& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// The browser's own reduced-motion setting, as the page keeps it (web/page.js).
EM_JS(int, page_reduces_motion, (), { return globalThis.grotmereReduceMotion === true ? 1 : 0; });
// The seed in the page's address (?seed=N), as the page found it: its length in bytes, or -1
// without one; at most `size` - 1 bytes of it are copied.
EM_JS(int, page_seed, (char* buffer, int size), {
    const seed = globalThis.grotmereSeed;
    if (typeof seed !== "string") return -1;
    stringToUTF8(seed, buffer, size);
    return lengthBytesUTF8(seed);
});
// clang-format on

namespace {

// The one game, for what the page asks of it below (main's own is a static of main).
Game* the_game = nullptr;

// The browser owns the loop: it calls one step per animation frame and must get control back.
// The page, not a command line, tells of the system's wish for reduced motion here, each frame
// anew, so that a change in the system's settings shows at once; the player's own setting
// (the menu) asks for it too.
void browser_step(void* data) {
    Game& game = *static_cast<Game*>(data);
    game.graphics->config.reduce_motion = page_reduces_motion() != 0 || game.settings.reduce_motion;
    if (!game.step()) emscripten_cancel_main_loop();
}

// The seed the page's address asks for, if it is one: the same rule as --seed.
std::optional<std::uint32_t> seed_from_page() {
    char buffer[64];
    const int length = page_seed(buffer, sizeof buffer);
    if (length < 0) return std::nullopt;
    std::vector<std::string> problems;
    // Longer than any seed: what was copied is enough to show, and it is refused as too long.
    const std::string given = length < static_cast<int>(sizeof buffer) ? buffer : std::string(buffer) + "...";
    const std::optional<std::uint32_t> seed = Game::read_seed(given, "?seed=" + given, problems);
    tell(problems);
    return seed;
}

}  // namespace

// What the page asks of the game (web/page.js). Its touch controls press the game's own
// buttons, so that no key the player remaps can take them away; queued with the keys, in the
// order they come. Its sound button shows whether the sound is off.
extern "C" {
EMSCRIPTEN_KEEPALIVE void press_button(int button) { Input::push_button(button, true); }
EMSCRIPTEN_KEEPALIVE void release_button(int button) { Input::push_button(button, false); }
EMSCRIPTEN_KEEPALIVE int sound_is_off() { return the_game && the_game->audio && the_game->audio->muted ? 1 : 0; }
}

int main(int /*argc*/, char* /*argv*/[]) {
    // Static: main's frame is unwound below while the browser keeps calling steps on the game.
    static Game game(kConfig);
    the_game = &game;
    if (!game.start(new TitleScreen(seed_from_page()))) return 1;
    // 0 frames per second: paced by the browser's frame callback, as vsync paces the desktop.
    emscripten_set_main_loop_arg(browser_step, &game, 0, true);
    return 0;
}

#else

#include "framework/settings_store.h"

namespace {

// The controls as the player's file has them, quietly: what is wrong in it is said when the
// game starts.
std::string help_text() {
    const SettingsStore store;
    const SettingsStore::Text stored = store.read();
    if (stored.status != SettingsStore::Text::Found) return Usage::help(Settings::defaults(), false, store.file);
    std::vector<Settings::Problem> ignored;
    return Usage::help(Settings::parse(stored.text, ignored), true, store.file);
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

namespace {

// A windowed program has no console of its own: --help and --version write to the terminal
// they were typed in, unless their output already goes somewhere (a file, a pipe).
void answer_in_console() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) std::freopen("CONOUT$", "w", stdout);
}

}  // namespace
#else
namespace {
void answer_in_console() {}
}  // namespace
#endif

int main(int argc, char* argv[]) {
    const Game::Arguments arguments = Game::read_arguments(kConfig, argc, argv);
    // Before any window or sound: the answer is all the player asked for.
    if (arguments.help || arguments.version) {
        answer_in_console();
        const std::string text = arguments.help ? help_text() : Usage::version();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    tell(arguments.problems);
    // A shortcut or a terminal may start the game anywhere; its content/ travels beside it.
    if (char* base = SDL_GetBasePath()) {
        Util::enter_content_folder(base);
        SDL_free(base);
    }
    Game game(arguments.config);
    // Without a window the game cannot be seen or closed; Graphics has said why.
    return game.loop(new TitleScreen(arguments.seed)) ? 0 : 1;
}

#endif

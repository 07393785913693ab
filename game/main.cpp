#include <SDL.h>

#include "game/config.h"
#include "game/title_screen.h"

int main(int /*argc*/, char* /*argv*/[]) {
    Game game(kConfig);
    // Without a window the game cannot be seen or closed; Graphics has said why.
    return game.loop(new TitleScreen) ? 0 : 1;
}

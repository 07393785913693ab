// Every test runs on SDL's dummy drivers unless the caller chose others, whether it is started
// by ctest or by hand: no window appears and no sound device is needed.
#include <cstdlib>

namespace {

const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace

#include "game/config.h"

Config::Config() {
    graphics.title = "Grotmere";
    graphics.width = 512;
    graphics.height = 480;
    graphics.integer_scale = true;
    graphics.fullscreen = false;
}

const Config kConfig;

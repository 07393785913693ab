#pragma once
#include "framework/game.h"

// Grotmere's start-up settings: the frame's defaults with the game's own window on top.
struct Config : Game::Config {
    Config();
};

extern const Config kConfig;

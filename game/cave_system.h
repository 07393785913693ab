#pragma once
#include <cstddef>
#include <vector>

#include "game/cave_floor.h"

// The whole cave: the floors built so far, from the surface down, and the one the player is on.
// Floors are built only when first reached, in depth order, each from the next output of `rng`,
// so floor k always gets the (k + 1)-th output whatever the player did before.
class CaveSystem {
public:
    // Builds and generates the first floor.
    explicit CaveSystem(unsigned long seed);

    // One floor deeper, building it if it does not exist yet. Growing `floors` may move every
    // floor in memory: look the current floor up again afterwards.
    void down();
    // One floor up; nothing at the first floor.
    void up();

    std::size_t current = 0;  // index of the current floor, equal to its depth
    std::vector<CaveFloor> floors;
    Mt19937 rng;
};

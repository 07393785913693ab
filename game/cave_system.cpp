/*
 * Grows the cave floor by floor from one seeded generator, each new floor taking the generator's
 * next output and its depth as its index; climbing up only moves the index.
 */
#include "game/cave_system.h"

#include <cstdint>

CaveSystem::CaveSystem(unsigned long seed) : rng(static_cast<std::uint32_t>(seed)) {
    floors.emplace_back(static_cast<std::uint32_t>(rng()), 0);
    floors.back().generate();
}

void CaveSystem::down() {
    ++current;
    while (current >= floors.size()) {
        const int depth = static_cast<int>(floors.size());
        floors.emplace_back(static_cast<std::uint32_t>(rng()), depth);
        floors.back().generate();
    }
}

void CaveSystem::up() {
    if (current > 0) {
        --current;
    }
}

/*
 * Seeds, then fills, smooths and borders the cave until keep_only_biggest accepts it, then adds
 * holes and water.
 */
#include "tests/support/step_by_step_room.h"

#include <array>

#include "game/cave_generation.h"

void smooth_cell_by_cell(Cave& cave, bool open_rule) {
    // Results go to a copy so each cell counts the previous step's tiles, not neighbours already
    // changed this step.
    std::array<Cave::Cell, Cave::cell_count> next{};
    for (int y = 0; y < Cave::height; ++y) {
        for (int x = 0; x < Cave::width; ++x) {
            const bool wall = cave.walls_near(x, y, 1) >= CaveRecipe::kCrowdedAtLeast ||
                              (open_rule && cave.walls_near(x, y, 2) < CaveRecipe::kBareBelow);
            next[Cave::index_of(x, y)] = Cave::Cell{wall ? Cave::Tile::Wall : Cave::Tile::Floor, false, false, 0};
        }
    }
    cave.cells = next;
}

void generate_step_by_step(Cave& cave, std::uint32_t seed) {
    using namespace CaveRecipe;
    cave.rng.seed(seed);
    // A rejected layout is redrawn from the generator's current state, so the draws carry on
    // rather than restart.
    do {
        cave.fill_random(kWallChance);
        for (int i = 0; i < kOpenRuleSteps; ++i) smooth_cell_by_cell(cave, true);
        for (int i = 0; i < kPlainSteps; ++i) smooth_cell_by_cell(cave, false);
        cave.fill_borders();
    } while (!cave.keep_only_biggest());
    for (int i = 0; i < kHoleCalls; ++i) cave.add_hole();
    cave.add_spice(Cave::Tile::Water);
}

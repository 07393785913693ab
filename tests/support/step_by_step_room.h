#pragma once
#include <cstdint>

#include "game/cave.h"

// The room recipe step by step from Cave's own operations, with a cell-by-cell smoothing.
// Cave::generate takes short cuts and must still match it tile for tile and draw for draw; the
// room benchmark times both side by side.

// One smoothing step as it reads: every count walks its whole block of the room (Cave::walls_near
// counts positions outside the grid as rock). Cave::smooth and Cave::generate count rock with
// bit-parallel sums instead, so this is the part of the recipe the tests keep independent.
void smooth_cell_by_cell(Cave& cave, bool open_rule);

// Seeds the room's generator and builds its layout with the steps above.
void generate_step_by_step(Cave& cave, std::uint32_t seed);

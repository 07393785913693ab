#pragma once
#include <array>
#include <cstdint>

#include "game/room_cells.h"

// A room's rock as bit rows, for generation: one 64-bit word a row, so one automaton step or
// one flood sweep is a few dozen word operations per row instead of work per cell.
//
// Reads and writes: only the rows passed in. Promises: the same cells as the cell-by-cell
// operations they stand for (the automaton's rule below counted block by block, a flood fill
// over four neighbours), exactly; rock_rows.cpp says why. Cost: a smoothing step is a few dozen
// word operations a row; a flood fill sweeps the rows down and up until none grows, each row
// filled along itself in log2(32) shifts.
namespace RockBits {

// The automaton's rule, for birth and survival alike: after a step a cell is rock when its 3 x 3
// block holds at least kCrowdedAtLeast rock positions (itself among them), or, in an open-rule
// step, when its 5 x 5 block holds fewer than kBareBelow; open ground otherwise. Positions
// outside the grid and unwalkable tiles count as rock. The generation recipe smooths by it; the
// adder logic of smooth_rows is written for these two numbers (checked where it is written).
constexpr int kCrowdedAtLeast = 5;
constexpr int kBareBelow = 3;

// Bit x + 2 of a row is column x, with two columns of rock on either side, and two rows of rock
// above and below, so every 5 x 5 block of a room cell reads inside the map.
using Row = std::uint64_t;
constexpr int kPad = 2;
constexpr int kPaddedRows = RoomCells::height + 2 * kPad;
constexpr Row kRoomBits = ((Row{1} << RoomCells::width) - 1) << kPad;
constexpr Row kPaddedRow = (Row{1} << (RoomCells::width + 2 * kPad)) - 1;
constexpr Row kPadBits = kPaddedRow & ~kRoomBits;
using RockRows = std::array<Row, kPaddedRows>;        // index y + 2 for room row y
using RoomRows = std::array<Row, RoomCells::height>;  // room rows only, same bit layout

constexpr Row column_bit(int x) { return Row{1} << (x + kPad); }

inline RockRows solid_rock() {
    RockRows rock;
    rock.fill(kPaddedRow);
    return rock;
}

// One step of the automaton (the rule above) on every room row at once. Reads the old rows
// only; the padding stays rock.
void smooth_rows(RockRows& rock, bool open_rule);

// Grows `region` (seeds inside `open`) to the whole 4-connected part of `open` it reaches.
void flood_rows(RoomRows& region, const RoomRows& open);

}  // namespace RockBits

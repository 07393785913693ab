#pragma once
#include "tools/canvas.h"

// The room tile sheet: 8 sprites of 16 x 16 a row, 74 sprites in the game's order:
// entrance pieces 0-3, exit pieces 4-7 (4 is also the plain floor), then rock, hole, water
// and lava as 16 pieces each, the piece's place being its neighbour mask (left 1, below 2,
// right 4, above 8: a set bit means the neighbour continues the same ground), and last the
// closed and the open chest.
namespace tiles {

constexpr int kSize = 16;
constexpr int kCount = 74;

constexpr int kLeft = 1;
constexpr int kBelow = 2;
constexpr int kRight = 4;
constexpr int kAbove = 8;

Canvas sheet();

}  // namespace tiles

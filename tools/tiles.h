#pragma once
#include "game/content.h"
#include "tools/canvas.h"

// The room tile sheet: 8 sprites of 16 x 16 a row, 74 sprites in the game's order:
// entrance pieces 0-3, exit pieces 4-7 (4 is also the plain floor), then rock, hole, water
// and lava as 16 pieces each, the piece's place being its neighbour mask (left 1, below 2,
// right 4, above 8: a set bit means the neighbour continues the same ground), and last the
// closed and the open chest.
namespace tiles {

constexpr int kSize = Content::kTileSize;

constexpr int kLeft = Content::kMaskLeft;
constexpr int kBelow = Content::kMaskBelow;
constexpr int kRight = Content::kMaskRight;
constexpr int kAbove = Content::kMaskAbove;

Canvas sheet();

}  // namespace tiles

#pragma once
// A room's pixel edges and the player's collision box at them, all from the room's size in tiles
// and the box's extent around the feet point, so that the screen, the floor and the player agree.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/room_cells.h"

namespace RoomEdges {

constexpr int kTileSize = Content::kTileSize;
constexpr int kWidth = RoomCells::width * kTileSize;    // 512
constexpr int kHeight = RoomCells::height * kTileSize;  // 448
// The room's middle pixel, where the player starts a game and where a floor made without a way
// in or out puts its arrivals.
constexpr int kCentreX = kWidth / 2;   // 256
constexpr int kCentreY = kHeight / 2;  // 224

// The cell pixel coordinate `pixels` lies in, along either axis: floor(pixels / kTileSize).
// Far beyond any room it stops at 2^20 cells either way (NaN at the negative end), so that no
// value reaches the int conversion out of its range; such a cell and its neighbours are all
// outside the room, as the exact one would be.
inline int cell_of(double pixels) {
    constexpr double kFar = 1 << 20;
    const double cell = std::floor(pixels / kTileSize);
    if (!(cell > -kFar)) return -static_cast<int>(kFar);
    return static_cast<int>(std::min(cell, kFar));
}

// The collision box around the feet point: the 16-pixel-wide sprite less 2 on each side, from
// 4 above the feet to 6 below them (half the sprite's width less the same 2).
constexpr int kSpriteHalf = Content::kExplorerWidth / 2;
constexpr int kBoxInset = 2;
constexpr int kBoxAbove = 4;
constexpr int kBoxSide = kSpriteHalf - kBoxInset;   // 6 to the left and to the right
constexpr int kBoxBelow = kSpriteHalf - kBoxInset;  // 6

// The room changes once a box edge lies in the room's last pixel on that side: left or top
// below 1, right above kWidth - 1, bottom above kHeight - 1.
constexpr int kCrossLeft = 1;
constexpr int kCrossTop = 1;
constexpr int kCrossRight = kWidth - 1;    // 511
constexpr int kCrossBottom = kHeight - 1;  // 447

// A step that would carry the box over an edge ends with the box edge in the middle of that
// last pixel instead (feet x 6.5 or 505.5, y 4.5 or 441.5), so that the crossing above is seen.
constexpr double kLastLeftX = 0.5 + kBoxSide;
constexpr double kLastRightX = kWidth - 0.5 - kBoxSide;
constexpr double kLastTopY = 0.5 + kBoxAbove;
constexpr double kLastBottomY = kHeight - 0.5 - kBoxBelow;

// Where the feet come out in the next room: the box 3 pixels inside its far edge, clear of the
// crossing lines, so that one frame's step cannot send the player straight back.
constexpr int kArrivalGap = 3;
constexpr int kArriveFromEastX = kWidth - kArrivalGap - kBoxSide;     // 503, walking west
constexpr int kArriveFromWestX = kArrivalGap + kBoxSide;              // 9, walking east
constexpr int kArriveFromSouthY = kHeight - kArrivalGap - kBoxBelow;  // 439, walking north
constexpr int kArriveFromNorthY = kArrivalGap + kBoxAbove;            // 7, walking south

}  // namespace RoomEdges

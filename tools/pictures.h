#pragma once
#include "game/content.h"
#include "tools/canvas.h"

// The full-screen pictures (512 x 480), the message-box frame and the desktop icons.
namespace pictures {

constexpr int kWidth = Content::kScreenWidth;
constexpr int kHeight = Content::kScreenHeight;

// 3 x 3 cells of 8 x 8: corners, edges that stretch along the box, and the middle.
Canvas box();
// "Grotmere" over a cave mouth at dusk; the bottom 48 rows stay calm for the prompt.
Canvas title();
// The village turned to stone; the message box's area (x 64-448, y 32-160) stays calm.
Canvas story();
// The amulet in daylight; the text column (x 16-207, y 16-128) stays calm.
Canvas winner();
// The amulet on a dark stone disc, `size` pixels square.
Canvas icon(int size);
// Opaque to the edges with the medallion in the middle 80 %, for launchers that crop.
Canvas maskable_icon(int size);

}  // namespace pictures

#pragma once
#include "game/content.h"
#include "tools/canvas.h"

// The explorer's sheet: 4 x 4 cells of 16 x 24, rows facing north, east, south and west,
// four walking frames each (frame 0 is also the standing pose).
namespace explorer {

constexpr int kWidth = Content::kExplorerWidth;
constexpr int kHeight = Content::kExplorerHeight;

Canvas sheet();

// The explorer's head and shoulders facing the viewer, for the desktop icon.
Canvas portrait();

}  // namespace explorer

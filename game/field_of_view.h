#pragma once
#include <utility>

// A room's field of view: Cave::calculate_visibility, Cave::Shadow and Cave::ShadowLine are
// defined in field_of_view.cpp, whose heading says how the scan works, beside the octant map.

// Turns (row, col) of an octant into a displacement (dx, dy) from the viewer; y grows downward.
// Octants outside 0-7 give (0, 0).
std::pair<int, int> transform(int row, int col, int octant);

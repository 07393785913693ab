#pragma once
#include <cstdint>

// The four sides of a room, the four ways to walk and the four facings, in the order the
// explorer sheet's rows use them.
enum class Direction : std::uint8_t {
    North = 0,
    East = 1,
    South = 2,
    West = 3,
};

// One step towards d, in cells or rooms; y grows southward.
struct Step {
    int dx;
    int dy;
};

constexpr Step step_towards(Direction d) {
    constexpr Step kSteps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    return kSteps[static_cast<int>(d) & 3];
}

// North and South swapped, East and West swapped.
constexpr Direction opposite(Direction d) { return static_cast<Direction>((static_cast<int>(d) + 2) & 3); }

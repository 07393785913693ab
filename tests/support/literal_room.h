#pragma once
#include <array>
#include <cstdint>
#include <random>

#include "game/cave.h"

// The room recipe written out step by step, as plainly as it reads: every count walks its
// whole block, every fill floods and undoes. Cave::generate takes short cuts and must still
// match it tile for tile and draw for draw; the room benchmark times both side by side.
struct LiteralRoom {
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 28;

    std::mt19937 rng;
    std::array<Cave::Tile, kWidth * kHeight> tiles{};

    Cave::Tile at(int x, int y) const;
    static bool walkable(Cave::Tile t);
    float fraction();
    int column();
    int row();
    int walls_near(int x, int y, int radius) const;
    void smooth(bool open_rule);
    int flood(int x, int y, Cave::Tile from, Cave::Tile to);
    bool keep_only_biggest();
    bool ring_holds(Cave::Tile tile) const;
    void generate(std::uint32_t seed);
};

#pragma once
#include <cstdint>

class Graphics;

// One coloured pixel with a constant velocity, a vertical acceleration and a linear fade.
// Its owner decides when it is done (usually when age reaches lifetime).
class Particle {
public:
    Particle(float x, float y, float vx, float vy, float gravity, std::int32_t color, std::int32_t lifetime);

    // Explicit Euler: the position moves with the velocity of before this step.
    void update(unsigned int elapsed_ms);
    // Alpha falls from 255 to 0 over the lifetime; a spent particle draws fully transparent.
    void draw(Graphics& graphics) const;

    float x;
    float y;
    float vx;
    float vy;
    float gravity;
    std::int32_t color;
    std::int32_t lifetime;
    std::int32_t age = 0;
};

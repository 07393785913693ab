/*
 * Moves one pixel by its velocity on each update, pulls its vertical velocity by gravity, counts
 * its age in milliseconds, and draws it with an alpha that fades as age nears lifetime.
 */
#include "framework/particle.h"

#include "framework/graphics.h"

Particle::Particle(float x, float y, float vx, float vy, float gravity, std::int32_t color, std::int32_t lifetime)
    : x(x), y(y), vx(vx), vy(vy), gravity(gravity), color(color), lifetime(lifetime) {}

void Particle::update(unsigned int elapsed_ms) {
    const float t = static_cast<float>(elapsed_ms);
    age += static_cast<std::int32_t>(elapsed_ms);
    x = vx * t + x;
    y = vy * t + y;
    vy = gravity * t + vy;
}

void Particle::draw(Graphics& graphics) const {
    // Past its lifetime (or with none) the fade would go negative or divide by zero.
    int alpha = 0;
    if (lifetime > 0 && age < lifetime) {
        // With lifetime 1000 and age 250, the factor is 1 - 0.25 = 0.75, and 0.75 × 255 = 191.25
        // is truncated to 191.
        alpha = static_cast<int>((1.0f - static_cast<float>(age) / static_cast<float>(lifetime)) * 255.0f);
        if (alpha > 255) alpha = 255;  // a negative age
    }
    // The low byte of color is replaced by the alpha, and its upper three bytes are kept.
    const unsigned int rgba = (static_cast<unsigned int>(color) & 0xffffff00u) | static_cast<unsigned int>(alpha);
    graphics.draw_pixel({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, rgba);
}

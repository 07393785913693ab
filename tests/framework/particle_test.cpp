/*
 * Tests Particle's motion step and its fading draw.
 */
#include "framework/particle.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace {

// update(10) adds 0.1 * 10 = 1 to x and 0.001 * 10 = 0.01 to vy, but y moves by the old vy: 0 on
// the first step, then 0.01 * 10 = 0.1.
TEST(ParticleUpdate, MovesWithTheVelocityOfBeforeTheStep) {
    Particle p(10.0f, 10.0f, 0.1f, 0.0f, 0.001f, 0, 1000);
    p.update(10);
    EXPECT_FLOAT_EQ(p.x, 11.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_FLOAT_EQ(p.vy, 0.01f);
    p.update(10);
    EXPECT_FLOAT_EQ(p.y, 10.1f);
    EXPECT_FLOAT_EQ(p.vy, 0.02f);
    EXPECT_EQ(p.age, 20);
}

class ParticleDrawTest : public HeadlessGraphicsTest {};

// Over black, white at alpha a blends to grey a: the pixel shows the alpha it was drawn with.
TEST_F(ParticleDrawTest, FadesLinearlyOverItsLifetime) {
    open(8, 8);
    struct Case {
        std::int32_t lifetime, age;
        int alpha;
    };
    // Alpha is 255 scaled by the life left, truncated: age 500 of 1000 gives 127. Ages at or past
    // the lifetime, and lifetimes of zero or less, give 0.
    const Case cases[] = {{1000, 0, 255},  {1000, 500, 127}, {1000, 999, 0}, {1000, 1000, 0},
                          {1000, 5000, 0}, {0, 0, 0},        {-5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime << " age " << c.age);
        graphics->clear();
        Particle p(3.7f, 2.2f, 0.0f, 0.0f, 0.0f, static_cast<std::int32_t>(0xffffff11u), c.lifetime);
        p.age = c.age;
        p.draw(*graphics);
        EXPECT_EQ(read_pixel(*graphics, 3, 2) >> 24, static_cast<std::uint32_t>(c.alpha));
    }
}

}  // namespace

/*
 * Tests Screen's defaults and its frame-rate average through a subclass that does nothing.
 */
#include "framework/screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Blank : public Screen {
public:
    bool update(const Input&, Audio&, unsigned int) override { return true; }
    void draw(Graphics&) const override {}
};

TEST(ScreenTest, BaseHasNoSuccessorAndNoMusic) {
    const Blank screen;
    EXPECT_EQ(screen.next_screen(), nullptr);
    EXPECT_EQ(screen.get_music_track(), "");
}

TEST(ScreenTest, FpsAveragesTheLastThirtyFrames) {
    Blank screen;
    EXPECT_TRUE(std::isinf(screen.fps())) << "no frames recorded yet";
    screen.count_frame(20);
    // The expected values amount to 30000 over the sum of thirty slots. One 20 ms frame gives
    // 30000 / 20 = 1500. After fifteen 40 ms frames overwrite the oldest, the result is 30000 /
    // 900.
    EXPECT_FLOAT_EQ(screen.fps(), 1500.0f) << "missing frames count as 0 ms";
    for (int i = 1; i < 30; ++i) screen.count_frame(20);
    EXPECT_FLOAT_EQ(screen.fps(), 50.0f);
    EXPECT_EQ(screen.frame_index, 0u) << "the ring wraps after 30 frames";
    for (int i = 0; i < 15; ++i) screen.count_frame(40);  // overwrites the oldest half
    EXPECT_FLOAT_EQ(screen.fps(), 30000.0f / (15 * 20 + 15 * 40));
    EXPECT_EQ(screen.frame_index, 15u);
}

}  // namespace

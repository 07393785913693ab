#include "game/config.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigTest, GameValuesOnTopOfTheFrameDefaults) {
    const Game::Config defaults;
    EXPECT_TRUE(defaults.graphics.fullscreen) << "the frame's own default is fullscreen";
    EXPECT_EQ(defaults.graphics.width, 0);

    const Graphics::Config& g = kConfig.graphics;
    EXPECT_FALSE(g.fullscreen);
    EXPECT_TRUE(g.accelerated);
    EXPECT_TRUE(g.vsync);
    EXPECT_TRUE(g.integer_scale);
    EXPECT_EQ(g.scale, 1);
    EXPECT_EQ(g.title, "Grotmere");
    EXPECT_EQ(g.width, 512);
    EXPECT_EQ(g.height, 480);

    const Audio::Config& a = kConfig.audio;
    EXPECT_EQ(a.frequency, 22050);
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(a.chunk_size, 1024);
    EXPECT_EQ(a.format, 0x8010);
    EXPECT_EQ(a.fade_ms, 500);

    // The frame writes its paused and sound lines in the game's own font.
    EXPECT_EQ(kConfig.font, "text.png");
    EXPECT_EQ(kConfig.font_width, 8);
    EXPECT_EQ(kConfig.font_height, 16);
    EXPECT_EQ(defaults.font, "") << "no lines without a font";
}

}  // namespace

#include "game/config.h"

#include <gtest/gtest.h>

#include "game/content.h"
#include "game/room_edges.h"

namespace {

// The game sets its window and the mixer's rate from the facts its content is made to, and
// leaves the rest at the frame's defaults.
TEST(ConfigTest, GameValuesOnTopOfTheFrameDefaults) {
    const Game::Config defaults;
    EXPECT_TRUE(defaults.graphics.fullscreen) << "the frame's own default is fullscreen";
    EXPECT_EQ(defaults.graphics.width, 0);

    const Graphics::Config& g = kConfig.graphics;
    EXPECT_EQ(g.title, "Grotmere");
    EXPECT_EQ(g.width, Content::kScreenWidth) << "the full-screen pictures fill the logical screen";
    EXPECT_EQ(g.height, Content::kScreenHeight);
    EXPECT_EQ(g.width, RoomEdges::kWidth) << "a room spans the screen";
    EXPECT_GT(g.height, RoomEdges::kHeight) << "a room sits at the top of the screen";
    EXPECT_FALSE(g.fullscreen) << "the game opens in a window";
    EXPECT_TRUE(g.integer_scale) << "pixel art scales by whole factors";
    EXPECT_EQ(g.accelerated, defaults.graphics.accelerated);
    EXPECT_EQ(g.vsync, defaults.graphics.vsync);
    EXPECT_TRUE(g.vsync) << "presentation waits for vsync: the loop's only pacing";
    EXPECT_EQ(g.scale, defaults.graphics.scale);

    const Audio::Config& a = kConfig.audio;
    EXPECT_EQ(a.frequency, Content::kMusicRate) << "the tracks play without resampling";
    EXPECT_EQ(a.channels, defaults.audio.channels);
    EXPECT_EQ(a.chunk_size, defaults.audio.chunk_size);
    EXPECT_EQ(a.format, defaults.audio.format);
    EXPECT_EQ(a.fade_ms, defaults.audio.fade_ms);

    // The frame writes its paused and sound lines in the game's own font.
    EXPECT_EQ(kConfig.font, Content::kFontSheet);
    EXPECT_EQ(kConfig.font_width, Content::kGlyphWidth);
    EXPECT_EQ(kConfig.font_height, Content::kGlyphHeight);
    EXPECT_EQ(defaults.font, "") << "no lines without a font";
}

}  // namespace

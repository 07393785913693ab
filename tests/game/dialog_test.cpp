/*
 * Tests Dialog's typed reveal, its two-step confirm, and where its box and revealed text land when
 * drawn through a headless Graphics. The reveal tests read the public shown, message and
 * reveal_timer fields after each update. The draw tests set shown by hand, so a frame needs no
 * clock, and the fixture's one-colour textures let each pixel read back tell frame from ink.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "game/dialog.h"
#include "tests/support/headless.h"

namespace {

TEST(DialogReveal, FirstFiftyMillisecondsOfTheDialogThenOneCharacterPerUpdate) {
    Dialog dialog;
    dialog.set_message("0123456789");
    // The running totals are 16, 32, 48 and 64. Nothing shows until the timer passes 50 at 64 ms;
    // after that every update adds one character, the 0 ms and 1 ms updates included.
    const unsigned int elapsed[] = {16, 16, 16, 16, 0, 100, 1, 16, 16, 16, 16, 16};
    const std::size_t expected[] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (std::size_t i = 0; i < std::size(elapsed); ++i) {
        SCOPED_TRACE(i);
        dialog.update(elapsed[i]);
        EXPECT_EQ(dialog.shown, expected[i]);
    }
    dialog.update(16);
    EXPECT_EQ(dialog.shown, 10u);
    // Whole: further updates change nothing, the timer included.
    const std::int32_t timer = dialog.reveal_timer;
    dialog.update(16);
    dialog.update(500);
    EXPECT_EQ(dialog.shown, 10u);
    EXPECT_EQ(dialog.reveal_timer, timer);
}

TEST(DialogReveal, LaterMessagesStartAtOnceBecauseTheTimerIsNeverReset) {
    Dialog dialog;
    dialog.set_message("ab");
    for (int i = 0; i < 6; ++i) dialog.update(16);
    ASSERT_EQ(dialog.shown, 2u);

    dialog.set_message("cdef");
    EXPECT_EQ(dialog.shown, 0u);
    // A 1 ms update reveals at once because the clock kept from the previous message is already
    // past the threshold.
    dialog.update(1);
    EXPECT_EQ(dialog.shown, 1u);
    // Replacing a half-typed message starts it again from the first character.
    dialog.set_message("ghij");
    dialog.update(1);
    EXPECT_EQ(dialog.shown, 1u);
    EXPECT_EQ(dialog.message, "ghij");
}

TEST(DialogReveal, EmptyMessageNeitherRevealsNorRunsTheTimer) {
    Dialog dialog;
    // With an empty message, shown 0 already equals the length, so the update neither reveals
    // anything nor adds its 100 ms to the timer.
    dialog.update(100);
    EXPECT_EQ(dialog.shown, 0u);
    EXPECT_EQ(dialog.reveal_timer, 0);
}

TEST(DialogConfirm, FirstShowsTheWholeTextThenCloses) {
    Dialog dialog;
    dialog.set_message("0123456789");
    // 60 ms passes the threshold in one update but reveals only one character, so confirm meets a
    // half-typed message.
    dialog.update(60);
    ASSERT_EQ(dialog.shown, 1u);

    EXPECT_FALSE(dialog.confirm());
    EXPECT_EQ(dialog.shown, 10u);
    EXPECT_EQ(dialog.message, "0123456789");

    EXPECT_TRUE(dialog.confirm());
    EXPECT_TRUE(dialog.message.empty());
}

class DialogDraw : public ::testing::Test {
protected:
    static constexpr std::uint32_t kInk = 0xffffffffu;
    static constexpr std::uint32_t kFrame = 0x3040a0ffu;

    void SetUp() override {
        graphics = make_graphics();
        ASSERT_TRUE(graphics->ready());
        // Every glyph a solid cell and the frame one colour: the pixels show where things land.
        plant_texture(*graphics, "text.png", 128, 96, kInk);
        plant_texture(*graphics, "box.png", 24, 24, kFrame);
        graphics->clear();
    }

    SdlSession sdl;
    std::unique_ptr<Graphics> graphics;
};

TEST_F(DialogDraw, BoxSpansTheMiddleOfTheScreenTop) {
    Dialog dialog;
    dialog.draw(*graphics);
    const auto pixels = read_frame(*graphics);
    // Both corners are inclusive, so the box spans 384 by 128 pixels; each EXPECT_NE probe sits
    // one pixel outside one side.
    EXPECT_EQ(pixel_at(pixels, 64, 32), kFrame);
    EXPECT_EQ(pixel_at(pixels, 447, 159), kFrame);
    EXPECT_EQ(pixel_at(pixels, 80, 48), kFrame) << "an empty dialog draws no text";
    EXPECT_NE(pixel_at(pixels, 63, 32), kFrame);
    EXPECT_NE(pixel_at(pixels, 448, 32), kFrame);
    EXPECT_NE(pixel_at(pixels, 64, 160), kFrame);
    EXPECT_NE(pixel_at(pixels, 64, 31), kFrame);
}

TEST_F(DialogDraw, LinesStartSixteenPixelsApartAtColumnEighty) {
    Dialog dialog;
    // 115 characters in three lines of 39, 40 and 34.
    const std::string message = std::string(39, 'a') + "\n" + std::string(40, 'b') + "\n" + std::string(34, 'c');
    ASSERT_EQ(message.size(), 115u);
    dialog.set_message(message);
    dialog.shown = message.size();
    dialog.draw(*graphics);
    const auto pixels = read_frame(*graphics);
    // Lines are 16 pixels tall from y 48, so each pair of probes is the first and last row of a
    // line; x 79 is frame just left of the text.
    for (int y : {48, 63, 64, 79, 80, 95}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel_at(pixels, 80, y), kInk);
        EXPECT_EQ(pixel_at(pixels, 79, y), kFrame);
    }
    EXPECT_EQ(pixel_at(pixels, 80, 96), kFrame) << "no fourth line";
    // The third line's 34 characters end at x 80 + 34 * 8 - 1.
    EXPECT_EQ(pixel_at(pixels, 351, 80), kInk);
    EXPECT_EQ(pixel_at(pixels, 352, 80), kFrame);
}

TEST_F(DialogDraw, OnlyTheRevealedCharactersAreDrawn) {
    Dialog dialog;
    dialog.set_message("Hello there");
    dialog.shown = 5;
    dialog.draw(*graphics);
    const auto pixels = read_frame(*graphics);
    // Five revealed characters of 8 pixels end at x 119; x 120, where the sixth would start, still
    // shows the frame.
    EXPECT_EQ(pixel_at(pixels, 80 + 5 * 8 - 1, 50), kInk);
    EXPECT_EQ(pixel_at(pixels, 80 + 5 * 8, 50), kFrame);
}

}  // namespace

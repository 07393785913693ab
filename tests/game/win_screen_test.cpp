/*
 * Tests for the win screen. They cover how a play time in seconds becomes text, the lengths of the
 * ending lines, which input ends the screen, the hand-over to the title, and where the writing
 * lands when drawn. The drawing tests plant flat-colour textures, so every pixel is either ink or
 * picture and a row's first and last ink columns can be checked exactly. The last test uses the
 * real content pictures instead and compares the full frame against one with only the backdrop
 * drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/title_screen.h"
#include "game/win_screen.h"
#include "tests/support/headless.h"
#include "tests/support/screen_frames.h"

namespace {

// Fractions are cut off, not rounded: 59.999 gives "0:59". The hours field appears only from 3600
// s, and it grows past two digits (360000 gives "100:00:00"). The constructor must fill time_text
// the same way.
TEST(WinScreenTime, FormatsHoursMinutesAndSecondsOfTheWholeSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0:00"},       {5.0, "0:05"},         {59.0, "0:59"},        {59.5, "0:59"},          {59.999, "0:59"},
        {60.0, "1:00"},      {75.0, "1:15"},        {600.0, "10:00"},      {3599.9, "59:59"},       {3600.0, "1:00:00"},
        {3725.0, "1:02:05"}, {36000.0, "10:00:00"}, {86399.0, "23:59:59"}, {360000.0, "100:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(WinScreen::format_time(c.seconds), c.text);
        EXPECT_EQ(WinScreen(c.seconds).time_text, c.text);
    }
}

TEST(WinScreenText, EndingLinesHaveTheirLengthsAndNameTheAmulet) {
    EXPECT_EQ(WinScreen::kEndingLines[0].size(), 22u);
    EXPECT_EQ(WinScreen::kEndingLines[1].size(), 26u);
    EXPECT_EQ(WinScreen::kEndingLines[2].size(), 13u);
    EXPECT_EQ(WinScreen::kEndingLines[1].substr(0, 16), "Kestrillo Amulet");
}

// 75 whole seconds: clang 14 takes no floating-point template arguments.
using WinScreenInput = ScreenFrames<WinScreen, 75>;

TEST_F(WinScreenInput, AnyNewPressEndsItButAHeldButtonDoesNot) {
    // Held down from the play screen: pressed in an earlier step, still down now.
    push_key(SDL_SCANCODE_LEFT, true);
    // Two process calls turn the press into a button held since an earlier step, not a new press.
    // An update result of true means the screen stays.
    input.process();
    input.process();
    ASSERT_TRUE(input.held(Input::Left));
    EXPECT_TRUE(screen.update(input, *audio, 16));
    // A key bound to nothing is no button.
    tap(input, SDL_SCANCODE_F12);
    EXPECT_TRUE(screen.update(input, *audio, 16));

    // A fresh tap of any of these bound keys ends the screen, so update returns false.
    for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_F, SDL_SCANCODE_X}) {
        SCOPED_TRACE(key);
        tap(input, key);
        EXPECT_FALSE(screen.update(input, *audio, 16));
    }
}

TEST_F(WinScreenInput, LeadsToTheTitleOnTheSameTrack) {
    // next_screen hands over a new screen, owned here by the unique_ptr.
    std::unique_ptr<Screen> next(screen.next_screen());
    EXPECT_NE(dynamic_cast<TitleScreen*>(next.get()), nullptr);
    EXPECT_EQ(screen.get_music_track(), "title.ogg");
    EXPECT_EQ(next->get_music_track(), screen.get_music_track());
}

TEST(WinScreenDraw, WritingSitsInTheTopLeftColumn) {
    constexpr std::uint32_t kInk = 0xffffffffu;
    constexpr std::uint32_t kPicture = 0x102030ffu;
    SdlSession sdl;
    auto graphics = make_graphics();
    ASSERT_TRUE(graphics->ready());
    // All glyphs come out in kInk and the winner picture in kPicture, so each checked pixel is one
    // or the other.
    plant_texture(*graphics, "text.png", 128, 96, kInk);
    plant_texture(*graphics, "winner.png", 16, 16, kPicture);
    graphics->clear();
    WinScreen(75.0).draw(*graphics);
    const auto pixels = read_frame(*graphics);

    struct Span {
        const char* what;
        int first, last, y;
    };
    // Each span is a 16-pixel-high row at y. First and last are its outermost ink columns, and the
    // columns just outside them show the picture. The time "1:15" is 4 characters over 176..207,
    // which is 32 pixels, or 8 per character.
    const Span spans[] = {
        {"heading", 52, 171, 16},    {"first line", 16, 191, 48}, {"second line", 16, 223, 64},
        {"third line", 16, 119, 80}, {"label", 16, 95, 112},      {"time 1:15", 176, 207, 112},
    };
    for (const Span& s : spans) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(pixel_at(pixels, s.first, s.y), kInk);
        EXPECT_EQ(pixel_at(pixels, s.last, s.y + 15), kInk);
        EXPECT_EQ(pixel_at(pixels, s.first - 1, s.y), kPicture);
        EXPECT_EQ(pixel_at(pixels, s.last + 1, s.y), kPicture);
    }
    // A spot far from the writing shows only the picture.
    EXPECT_EQ(pixel_at(pixels, 300, 300), kPicture);
}

TEST(WinScreenDraw, LongerTimesGrowLeftwardFromTheSameEnd) {
    constexpr std::uint32_t kInk = 0xffffffffu;
    SdlSession sdl;
    auto graphics = make_graphics();
    ASSERT_TRUE(graphics->ready());
    plant_texture(*graphics, "text.png", 128, 96, kInk);
    graphics->clear();
    // The 7 characters at 8 pixels each end at column 207, as "1:15" does, so they start at 207 -
    // 56 + 1 = 152.
    WinScreen(3725.0).draw(*graphics);  // "1:02:05"
    const auto pixels = read_frame(*graphics);
    EXPECT_EQ(pixel_at(pixels, 152, 112), kInk);
    EXPECT_EQ(pixel_at(pixels, 207, 112), kInk);
    // No picture texture is planted here, so the columns outside the time are only checked to hold
    // no ink.
    EXPECT_NE(pixel_at(pixels, 151, 112), kInk);
    EXPECT_NE(pixel_at(pixels, 208, 112), kInk);
}

}  // namespace

namespace {

// With the game's own pictures from content/: the writing shows over the ending picture.
// GROTMERE_SCREENSHOTS=<dir> keeps the frame as ending.png for a look by eye.
TEST(WinScreenDraw, EndingWithTheRealPictures) {
    SdlSession sdl;
    auto graphics = make_graphics();
    ASSERT_TRUE(graphics->ready());
    const WinScreen screen(3725.0);
    graphics->clear();
    // The backdrop alone gives the reference frame that the full draw is compared against.
    screen.backdrop.draw(*graphics);
    const auto picture_only = read_frame(*graphics);
    graphics->clear();
    screen.draw(*graphics);
    const auto ending = read_frame(*graphics);
    ASSERT_NE(graphics->textures.at("content/winner.png"), nullptr) << "content/ lies in the build folder";
    ASSERT_NE(graphics->textures.at("content/text.png"), nullptr);

    // Counts the pixels inside the rectangle that differ between the two frames.
    auto changed = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) n += pixel_at(ending, x, y) != pixel_at(picture_only, x, y);
        }
        return n;
    };
    EXPECT_GT(changed(52, 16, 120, 16), 0) << "heading";
    EXPECT_GT(changed(152, 112, 56, 16), 0) << "time";
    EXPECT_EQ(changed(300, 300, 100, 100), 0) << "nothing drawn away from the writing";

    // Only when the variable is set is the drawn frame saved to that folder.
    if (const char* dir = std::getenv("GROTMERE_SCREENSHOTS")) {
        EXPECT_TRUE(save_png(*graphics, std::string(dir) + "/ending.png"));
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/cave_screen.h"
#include "game/title_screen.h"
#include "tests/support/headless.h"

namespace {

class TitleScreenTest : public ::testing::Test {
protected:
    // One frame with whatever keys were tapped or pushed since the last one.
    bool step(unsigned int ms = 16) {
        input.process();
        return screen.update(input, *audio, ms);
    }
    bool step_tapping(SDL_Scancode key, unsigned int ms = 16) {
        tap(input, key);
        return screen.update(input, *audio, ms);
    }
    // Runs the title phase out without input: 938 frames of 16 ms take 15000 ms below zero.
    void reach_story() {
        while (screen.title_timer > 0) ASSERT_TRUE(step());
    }
    std::string page_text(int page) const { return std::string(TitleScreen::kStoryPages[static_cast<std::size_t>(page)]); }

    SdlSession sdl;
    std::unique_ptr<Audio> audio = make_audio();
    Input input;
    TitleScreen screen;
};

TEST_F(TitleScreenTest, AnyButtonInTheTitlePhaseStartsAGame) {
    for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN, SDL_SCANCODE_F,
                             SDL_SCANCODE_TAB}) {
        SCOPED_TRACE(key);
        TitleScreen fresh;
        tap(input, key);
        EXPECT_FALSE(fresh.update(input, *audio, 16)) << "a press in the very first frame starts at once";
    }
    tap(input, SDL_SCANCODE_F12);
    EXPECT_TRUE(screen.update(input, *audio, 16)) << "a key bound to no button is not a press";
    EXPECT_EQ(screen.title_timer, 15000 - 16);
}

TEST_F(TitleScreenTest, NextScreenIsANewGame) {
    std::unique_ptr<Screen> next(screen.next_screen());
    auto* cave = dynamic_cast<CaveScreen*>(next.get());
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(cave->cave_system.current, 0u);
    EXPECT_EQ(cave->play_time, 0.0);
    EXPECT_EQ(screen.get_music_track(), "title.ogg");
}

TEST_F(TitleScreenTest, StoryRunsThroughFourPagesAndBackToTheTitle) {
    reach_story();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const std::string text = page_text(page);
        ASSERT_TRUE(step());
        EXPECT_EQ(screen.dialog.message, text);
        // Only the dialog's very first 50 ms hold the typing back.
        EXPECT_EQ(screen.dialog.shown, page == 0 ? 0u : 1u);
        EXPECT_EQ(screen.page_timer, 10000);
        int frames = 1;
        while (screen.dialog.shown < text.size()) {
            ASSERT_TRUE(step());
            ++frames;
        }
        EXPECT_EQ(frames, static_cast<int>(text.size()) + (page == 0 ? 3 : 0));
        // Whole from this frame on; the 10 s run out in the frame the timer falls below zero.
        EXPECT_EQ(screen.page_timer, 10000 - 16);
        for (int i = 0; i < 624; ++i) ASSERT_TRUE(step());
        EXPECT_EQ(screen.page_timer, 0);
        EXPECT_EQ(screen.dialog.message, text);
        ASSERT_TRUE(step());
        EXPECT_TRUE(screen.dialog.message.empty());
        EXPECT_EQ(screen.page, page + 1);
    }
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.title_timer, 15000);
    EXPECT_EQ(screen.page, 0);
    EXPECT_TRUE(screen.dialog.message.empty());

    // The second telling starts again at page 0.
    reach_story();
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.dialog.message, page_text(0));
}

TEST_F(TitleScreenTest, AFirstRevealsThePageThenTurnsIt) {
    reach_story();
    ASSERT_TRUE(step());
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_Z));
    EXPECT_EQ(screen.dialog.shown, page_text(0).size());
    EXPECT_EQ(screen.page, 0);
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(screen.dialog.message.empty());
    EXPECT_EQ(screen.page, 1);
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.dialog.message, page_text(1));
}

TEST_F(TitleScreenTest, AOnTheWholeLastPageBringsTheTitleBack) {
    reach_story();
    screen.page = 3;
    ASSERT_TRUE(step());
    ASSERT_EQ(screen.dialog.message, page_text(3));
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));  // reveal
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));  // turn
    EXPECT_TRUE(screen.dialog.message.empty());
    // Pressed again as the title returns, A must not turn a page of the next telling.
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));
    EXPECT_EQ(screen.title_timer, 15000);
    EXPECT_EQ(screen.page, 0);
}

TEST_F(TitleScreenTest, AInTheFrameAPageTimesOutSkipsOneMorePage) {
    reach_story();
    ASSERT_TRUE(step());
    screen.dialog.shown = screen.dialog.message.size();
    screen.page_timer = 10;
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));
    EXPECT_EQ(screen.page, 2);
    ASSERT_TRUE(step());
    EXPECT_EQ(screen.dialog.message, page_text(2));
}

TEST_F(TitleScreenTest, InTheStoryOnlyStartAndADoAnything) {
    reach_story();
    ASSERT_TRUE(step());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(step());
    for (SDL_Scancode key : {SDL_SCANCODE_X, SDL_SCANCODE_LEFT, SDL_SCANCODE_TAB, SDL_SCANCODE_F, SDL_SCANCODE_K}) {
        SCOPED_TRACE(key);
        const std::size_t shown = screen.dialog.shown;
        ASSERT_TRUE(step_tapping(key));
        EXPECT_EQ(screen.dialog.shown, shown + 1) << "typing goes on as without the key";
        EXPECT_EQ(screen.page, 0);
    }
    EXPECT_FALSE(step_tapping(SDL_SCANCODE_RETURN));
}

TEST_F(TitleScreenTest, DrawsEachPhaseWithItsPicture) {
    constexpr std::uint32_t kInk = 0xffffffffu;
    constexpr std::uint32_t kTitle = 0x204060ffu;
    constexpr std::uint32_t kStory = 0x603010ffu;
    constexpr std::uint32_t kFrame = 0x3040a0ffu;
    auto graphics = make_graphics();
    ASSERT_TRUE(graphics->ready());
    plant_texture(*graphics, "text.png", 128, 96, kInk);
    plant_texture(*graphics, "title.png", 8, 8, kTitle);
    plant_texture(*graphics, "story.png", 8, 8, kStory);
    plant_texture(*graphics, "box.png", 24, 24, kFrame);

    auto check_title = [&] {
        graphics->clear();
        screen.draw(*graphics);
        const auto pixels = read_frame(*graphics);
        // "Press any key": 13 glyphs centred on x 256 at y 448.
        EXPECT_EQ(pixel_at(pixels, 204, 448), kInk);
        EXPECT_EQ(pixel_at(pixels, 307, 463), kInk);
        EXPECT_EQ(pixel_at(pixels, 203, 448), kTitle);
        EXPECT_EQ(pixel_at(pixels, 308, 448), kTitle);
        EXPECT_EQ(pixel_at(pixels, 204, 447), kTitle);
        EXPECT_EQ(pixel_at(pixels, 100, 100), kTitle);
    };
    check_title();

    reach_story();
    graphics->clear();
    screen.draw(*graphics);  // the story's first frame: an empty box on the story picture
    auto pixels = read_frame(*graphics);
    EXPECT_EQ(pixel_at(pixels, 10, 300), kStory);
    EXPECT_EQ(pixel_at(pixels, 64, 32), kFrame);
    EXPECT_EQ(pixel_at(pixels, 80, 48), kFrame);
    ASSERT_TRUE(step());
    ASSERT_TRUE(step_tapping(SDL_SCANCODE_SPACE));
    graphics->clear();
    screen.draw(*graphics);
    pixels = read_frame(*graphics);
    EXPECT_EQ(pixel_at(pixels, 80, 48), kInk);

    // Back in the title after the story: the prompt in the same place.
    screen.page = 4;
    screen.dialog.message.clear();
    ASSERT_TRUE(step());
    ASSERT_GT(screen.title_timer, 0);
    check_title();
}

}  // namespace

#include "game/title_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/audio.h"
#include "framework/input.h"
#include "tests/support/headless.h"

namespace {

TEST(TitleScreenTest, AnyButtonEndsTheTitlePhase) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    TitleScreen title;
    Input input;
    auto audio_owner = std::make_unique<Audio>(Audio::Config{});
    Audio& audio = *audio_owner;
    EXPECT_TRUE(title.update(input, audio, 16));
    EXPECT_EQ(title.title_timer, 15000 - 16);
    for (Input::Button b : {Input::A, Input::Start, Input::Fullscreen, Input::Up}) {
        SCOPED_TRACE(b);
        input.pressed_buttons = {b};
        EXPECT_FALSE(title.update(input, audio, 16));
    }
    EXPECT_EQ(title.get_music_track(), "title.ogg");
    EXPECT_EQ(title.next_screen(), nullptr);
    audio_owner.reset();
    SDL_Quit();
}

class TitleDrawTest : public HeadlessGraphicsTest {};

TEST_F(TitleDrawTest, PromptIsCentredNearTheBottom) {
    constexpr std::uint32_t kBackdrop = 0x203040ffu;
    content.write_png("title.png", 4, 4, [](int, int) { return kBackdrop; });
    write_font(content, "text.png", 8, 16);
    open(512, 480);
    const TitleScreen title;
    title.draw(*graphics);

    const std::string prompt = "Press any key";
    std::vector<PlacedCell> cells;
    for (std::size_t i = 0; i < prompt.size(); ++i) cells.push_back({prompt[i] - 32, 204 + 8 * static_cast<int>(i), 448});
    std::vector<std::uint32_t> expected = frame_with_cells(512, 480, 8, 16, cells);
    for (std::uint32_t& p : expected) {
        if (p == 0x000000ffu) p = kBackdrop;
    }
    EXPECT_TRUE(same_frame(read_frame(*graphics), expected, 512));
}

}  // namespace

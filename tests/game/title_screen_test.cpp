#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/game.h"
#include "game/cave_screen.h"
#include "game/title_screen.h"
#include "tests/support/headless.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_frames.h"
#include "tests/support/virtual_pad.h"

namespace {

class TitleScreenTest : public ScreenFrames<TitleScreen> {
protected:
    // Runs the title phase out without input: 938 frames of 16 ms take 15000 ms below zero.
    void reach_story() {
        while (screen.title_timer > 0) ASSERT_TRUE(step());
    }
    std::string page_text(int page) const {
        return std::string(TitleScreen::kStoryPages[static_cast<std::size_t>(page)]);
    }
};

TEST_F(TitleScreenTest, AnyButtonInTheTitlePhaseStartsAGame) {
    for (SDL_Scancode key :
         {SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN, SDL_SCANCODE_F, SDL_SCANCODE_TAB}) {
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

// The title as the game runs it: SDL started by Game, part by part, on the dummy video driver.
Game::Config title_config() {
    Game::Config config;
    config.graphics = headless_config(512, 480);
    return config;
}

bool title_ended(const Game& game) { return dynamic_cast<const CaveScreen*>(game.screen.get()) != nullptr; }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An audio driver that does not exist used to take every SDL part down with it (one SDL_Init
// for all): the window still opened, but controllers never worked and nothing said why; then
// each track blamed its good file. Now sound alone is off, said once, and the pad plays.
TEST(TitleInGame, WithABogusAudioDriverAPadStillStartsTheGame) {
    ScopedEnv audio_driver("SDL_AUDIODRIVER", "bogus");
    ContentDir content;
    content.write_wav("title.ogg");  // a good file, which the mixer would play
    testing::internal::CaptureStderr();
    Game game(title_config());
    const bool started = game.start(new TitleScreen);
    for (int i = 0; i < 3; ++i) game.step();
    const std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(started);
    std::vector<std::string> about_sound;
    for (const std::string& line : lines) {
        if (line.rfind("Unable to load ", 0) != 0) about_sound.push_back(line);  // the pictures are missing
    }
    ASSERT_EQ(about_sound.size(), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(about_sound[0].rfind("Sound is off, unable to open audio: ", 0), 0u) << about_sound[0];
    EXPECT_NE(about_sound[0].find("bogus"), std::string::npos) << "SDL's reason names the driver";
    EXPECT_FALSE(game.audio->music_playing());

    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    ASSERT_TRUE(game.step());  // the pad's arrival opens it
    ASSERT_TRUE(game.input.controllers.contains(pad.id()));
    pad.set_button(SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_TRUE(game.step());
    EXPECT_TRUE(title_ended(game));
}

// Every device event used to open every controller again and none was ever closed: each
// unplug and replug leaked a handle, and an unplugged pad stayed open. Now the game holds one
// handle per connected controller.
TEST(TitleInGame, ControllersComingAndGoingKeepOneHandleEach) {
    ContentDir content;
    testing::internal::CaptureStderr();  // the pictures are missing
    Game game(title_config());
    ASSERT_TRUE(game.start(new TitleScreen));
    VirtualPad stays;
    ASSERT_TRUE(stays.attached());
    ASSERT_TRUE(game.step());
    std::vector<SDL_JoystickID> gone;
    for (int i = 0; i < 100; ++i) {
        {
            VirtualPad pad;
            ASSERT_TRUE(pad.attached());
            ASSERT_TRUE(game.step());
            ASSERT_EQ(game.input.controllers.size(), 2u) << "plug " << i;
            gone.push_back(pad.id());
        }
        ASSERT_TRUE(game.step());
        ASSERT_EQ(game.input.controllers.size(), 1u) << "unplug " << i;
    }
    VirtualPad last;
    ASSERT_TRUE(game.step());
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(title_ended(game)) << "plugging and unplugging pressed nothing";

    std::set<SDL_JoystickID> open;
    for (const auto& [id, controller] : game.input.controllers) open.insert(id);
    EXPECT_EQ(open, (std::set<SDL_JoystickID>{stays.id(), last.id()}));
    for (SDL_JoystickID id : gone) EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "still open: " << id;

    stays.set_button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(game.step());
    EXPECT_TRUE(title_ended(game)) << "the pad that stayed still works";

    // One handle each: closing the game's leaves SDL with none (a leaked open would keep it).
    game.input.close_controllers();
    EXPECT_EQ(SDL_GameControllerFromInstanceID(stays.id()), nullptr);
    EXPECT_EQ(SDL_GameControllerFromInstanceID(last.id()), nullptr);
}

// Escape is bound to no design button: it opens the frame's menu over the title, and neither
// opening nor closing it counts as the title's "any key".
TEST(TitleInGame, EscapeOpensTheMenuAndStartsNoGame) {
    ContentDir content;
    testing::internal::CaptureStderr();  // the pictures are missing
    Game game(title_config());
    ASSERT_TRUE(game.start(new TitleScreen));
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE}) {
        push_key(key, true);
        push_key(key, false);
        ASSERT_TRUE(game.step());
        ASSERT_TRUE(game.step());
        EXPECT_FALSE(title_ended(game));
    }
    EXPECT_FALSE(game.menu_open());
    push_key(SDL_SCANCODE_SPACE, true);
    ASSERT_TRUE(game.step());
    ASSERT_TRUE(game.step());
    EXPECT_TRUE(title_ended(game)) << "any other key still starts";
    testing::internal::GetCapturedStderr();
}

}  // namespace

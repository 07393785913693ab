#include "game/title_screen.h"

#include "framework/graphics.h"
#include "framework/input.h"
#include "game/cave_screen.h"
#include "game/content.h"

TitleScreen::TitleScreen(std::optional<std::uint32_t> run_seed)
    : text(Content::kFontSheet, Content::kGlyphWidth, Content::kGlyphHeight),
      title_backdrop(Content::kTitlePicture),
      story_backdrop(Content::kStoryPicture),
      run_seed(run_seed) {}

bool TitleScreen::update(const Input& input, Audio& /*audio*/, unsigned int elapsed_ms) {
    if (title_timer > 0) {
        title_timer -= static_cast<std::int32_t>(elapsed_ms);
        // Every bound button counts, Fullscreen included; unbound keys do not.
        return !input.any_pressed();
    }

    if (input.pressed(Input::Start)) return false;
    if (dialog.message.empty()) {
        load_story_text();
        // Past the last page: the title is back, and an A press here must not turn a page of
        // the next telling, which begins at page 0.
        if (title_timer > 0) return true;
    }
    dialog.update(elapsed_ms);
    if (dialog.shown >= dialog.message.size()) {
        page_timer -= static_cast<std::int32_t>(elapsed_ms);
        if (page_timer < 0) {
            ++page;
            dialog.message.clear();
        }
    }
    // Reads the message as the timer left it: a press in the frame a page times out skips one more.
    if (input.pressed(Input::A) && dialog.confirm()) ++page;
    return true;
}

void TitleScreen::load_story_text() {
    if (page >= 0 && page < static_cast<std::int32_t>(kStoryPages.size())) {
        dialog.set_message(std::string(kStoryPages[static_cast<std::size_t>(page)]));
        page_timer = kPageMs;
        return;
    }
    title_timer = kTitleMs;
    page = 0;
    page_timer = kPageMs;
}

void TitleScreen::draw(Graphics& graphics) const {
    if (title_timer > 0) {
        title_backdrop.draw(graphics);
        text.draw(graphics, "Press any key", graphics.width() / 2, graphics.height() - 32, Text::Center);
        return;
    }
    // Between two pages, and when the story begins, the box shows empty for one frame.
    story_backdrop.draw(graphics);
    dialog.draw(graphics);
}

Screen* TitleScreen::next_screen() const {
    // Without a seed of the player's, exactly the design's new game: the system's random seed.
    CaveScreen* cave = run_seed ? new CaveScreen(*run_seed) : new CaveScreen;
    cave->run_seed = run_seed;
    return cave;
}

std::string TitleScreen::get_music_track() const { return Content::kTitleMusic; }

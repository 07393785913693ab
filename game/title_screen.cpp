#include "game/title_screen.h"

#include "framework/graphics.h"
#include "framework/input.h"

TitleScreen::TitleScreen() : text("text.png", 8, 16), title_backdrop("title.png") {}

bool TitleScreen::update(const Input& input, Audio& /*audio*/, unsigned int elapsed_ms) {
    title_timer -= static_cast<std::int32_t>(elapsed_ms);
    // Every bound button counts, Fullscreen included; unbound keys do not.
    return !input.any_pressed();
}

void TitleScreen::draw(Graphics& graphics) const {
    title_backdrop.draw(graphics);
    text.draw(graphics, "Press any key", graphics.width() / 2, graphics.height() - 32, Text::Center);
}

// Until there is a cave to play, leaving the title ends the game.
Screen* TitleScreen::next_screen() const { return nullptr; }

std::string TitleScreen::get_music_track() const { return "title.ogg"; }

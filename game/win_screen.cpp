/*
 * Shows the ending screen. The constructor formats the play time once into time_text, draw lays
 * out fixed text at set pixel positions each frame, and after a fresh press next_screen hands
 * run_seed on to a new title screen, so the next game keeps the run's seed.
 */
#include "game/win_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "framework/input.h"
#include "game/content.h"
#include "game/title_screen.h"

WinScreen::WinScreen(double play_time, std::optional<std::uint32_t> run_seed)
    : time_text(format_time(play_time)),
      text(Content::kFontSheet, Content::kGlyphWidth, Content::kGlyphHeight),
      backdrop(Content::kWinnerPicture),
      run_seed(run_seed) {}

std::string WinScreen::format_time(double play_time) {
    // Rounding the seconds up while the minutes round down would show 59.5 s as 0:00.
    const auto whole = static_cast<std::int64_t>(std::floor(std::max(play_time, 0.0)));
    const std::int64_t hours = whole / 3600;
    const std::int64_t minutes = (whole / 60) % 60;
    const std::int64_t seconds = whole % 60;
    // Large enough for the longest hour count a 64-bit value can print, plus the two fields.
    char buffer[48];
    if (hours > 0) {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds));
    } else {
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(minutes),
                      static_cast<long long>(seconds));
    }
    return buffer;
}

// A button still held from play does not count: only a press in this frame ends the screen.
bool WinScreen::update(const Input& input, Audio& /*audio*/, unsigned int /*elapsed_ms*/) {
    return !input.any_pressed();
}

void WinScreen::draw(Graphics& graphics) const {
    backdrop.draw(graphics);
    text.draw(graphics, "Congratulations", 112, 16, Text::Center);
    for (std::size_t i = 0; i < kEndingLines.size(); ++i) {
        // The ending lines stand at y 48, 48 + text.height and 48 + 2 × text.height.
        text.draw(graphics, std::string(kEndingLines[i]), 16, 48 + text.height * static_cast<int>(i), Text::Left);
    }
    text.draw(graphics, "Play time:", 16, 112, Text::Left);
    // Aligned right at 208, the time ends at the same place however many digits it has.
    text.draw(graphics, time_text, 208, 112, Text::Right);
}

Screen* WinScreen::next_screen() const { return new TitleScreen(run_seed); }

std::string WinScreen::get_music_track() const { return Content::kTitleMusic; }

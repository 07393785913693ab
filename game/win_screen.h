#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/backdrop.h"
#include "framework/screen.h"
#include "framework/text.h"

// The ending: the winner's picture, the closing words and the play time, until a new press.
class WinScreen : public Screen {
public:
    // Drawn a line of text apart, between the greeting and the play time.
    static constexpr std::array<std::string_view, 3> kEndingLines = {
        "You have retrieved the",
        "Kestrillo Amulet and saved",
        "your village.",
    };

    // play_time in seconds, not negative.
    // `run_seed` goes on to the title that follows (TitleScreen).
    explicit WinScreen(double play_time, std::optional<std::uint32_t> run_seed = std::nullopt);

    bool update(const Input& input, Audio& audio, unsigned int elapsed_ms) override;
    void draw(Graphics& graphics) const override;
    Screen* next_screen() const override;
    std::string get_music_track() const override;

    // "M:SS" below an hour, "H:MM:SS" from then on, from the whole seconds of play_time
    // rounded down (all three fields alike, so 59.5 s is 0:59).
    static std::string format_time(double play_time);

    std::string time_text;
    Text text;
    Backdrop backdrop;
    std::optional<std::uint32_t> run_seed;
};

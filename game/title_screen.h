#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/backdrop.h"
#include "framework/screen.h"
#include "framework/text.h"
#include "game/dialog.h"

// The first screen. Two phases take turns: the title picture with "Press any key" for kTitleMs
// (any button starts a game), then the story told in four typed-out pages (Start starts a game,
// A completes or turns a page), after which the title comes back.
class TitleScreen : public Screen {
public:
    // Hand-broken for the dialog box, which does not wrap; the empty lines are pauses.
    static constexpr std::array<std::string_view, 4> kStoryPages = {
        "A curse lies on my home village.  Everyone\n"
        "it touched has turned to stone, and I'm the\n"
        "only one who is still living.",
        "To lift the curse, I set out in search of a\n"
        "magic amulet named the Kestrillo Amulet.  It\n"
        "is said to be concealed in a very unstable\n"
        "\n"
        "cave that nobody ever returns from.",
        "Those who reached the mouth of the cave\n"
        "heard a terrible rumbling and they were\n"
        "too afraid to go in.  Rumour has it the\n"
        "cave's walls move around whoever is inside\n"
        "until they are lost...",
        "I am my village's last hope.\n"
        "\n"
        "\n"
        "I must find the amulet.",
    };

    // How long the title phase lasts, and how long a page stays once it is all shown.
    static constexpr std::int32_t kTitleMs = 15000;
    static constexpr std::int32_t kPageMs = 10000;

    // `run_seed`: every game started from here takes it, or the system's random seed if none.
    explicit TitleScreen(std::optional<std::uint32_t> run_seed = std::nullopt);

    bool update(const Input& input, Audio& audio, unsigned int elapsed_ms) override;
    void draw(Graphics& graphics) const override;
    // A new game.
    Screen* next_screen() const override;
    std::string get_music_track() const override;

    // Loads page `page` into the dialog, or after the last page goes back to the title phase.
    void load_story_text();

    Text text;
    Backdrop title_backdrop;
    Backdrop story_backdrop;
    Dialog dialog;
    std::int32_t title_timer = kTitleMs;  // 0 or less: the story phase
    std::int32_t page = 0;                // the page to load next
    std::int32_t page_timer = kPageMs;    // how long a whole page stays
    std::optional<std::uint32_t> run_seed;
};

#pragma once
#include <cstdint>
#include <string>

#include "framework/backdrop.h"
#include "framework/screen.h"
#include "framework/text.h"

// The first screen: the title picture with "Press any key" for 15 seconds; any button ends it.
class TitleScreen : public Screen {
public:
    TitleScreen();

    bool update(const Input& input, Audio& audio, unsigned int elapsed_ms) override;
    void draw(Graphics& graphics) const override;
    Screen* next_screen() const override;
    std::string get_music_track() const override;

    Text text;
    Backdrop title_backdrop;
    std::int32_t title_timer = 15000;
};

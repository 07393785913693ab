/*
 * Gives the default answers of the optional Screen hooks and keeps a 30-slot ring of frame times
 * from which fps is derived.
 */
#include "framework/screen.h"

Screen* Screen::next_screen() const { return nullptr; }

std::string Screen::get_music_track() const { return ""; }

void Screen::count_frame(unsigned int ms) {
    frame_times[frame_index] = ms;
    frame_index = (frame_index + 1) % frame_times.size();
}

float Screen::fps() const {
    std::uint32_t total = 0;
    for (const std::uint32_t t : frame_times) total += t;
    // 30 frames times 1000 ms: 30 frames that total 990 ms give about 30.3 fps.
    return 30000.0f / static_cast<float>(total);
}

std::string Screen::menu_note() const { return {}; }

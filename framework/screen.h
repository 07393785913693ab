#pragma once
#include <array>
#include <cstdint>
#include <string>

class Audio;
class Graphics;
class Input;

// One phase of the game (title, play, ending). Game runs exactly one at a time and
// replaces it only between steps, after its update has returned false.
class Screen {
public:
    virtual ~Screen() = default;

    // Called once per step with the milliseconds since the previous step.
    // false: this screen is finished and next_screen() takes over.
    virtual bool update(const Input& input, Audio& audio, unsigned int elapsed_ms) = 0;
    // Called after every update that returned true, between clear and flip.
    virtual void draw(Graphics& graphics) const = 0;
    // The successor, owned by the caller; none ends the game.
    virtual Screen* next_screen() const;
    // The track to play while this screen runs; empty fades the music out.
    virtual std::string get_music_track() const;
    // One line the frame's menu shows about what is on screen (a cave's seed to pass on);
    // empty for none.
    virtual std::string menu_note() const;

    void count_frame(unsigned int ms);
    // Over the last 30 frames; before 30 frames the missing ones count as 0 ms.
    float fps() const;

    std::array<std::uint32_t, 30> frame_times{};
    std::uint32_t frame_index = 0;
};

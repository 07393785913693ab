#pragma once
#include "game/content.h"
#include "tools/ogg_writer.h"

// The game's music, composed in code. The five cave tracks share one timeline: an intro,
// then a loop that the play screen's clock assumes, so that a floor change can seek the next
// track to the same point. Deeper floors get the same tune, darker and sparser.
namespace music {

constexpr int kRate = Content::kMusicRate;
constexpr double kLoopStartSeconds = Content::kCaveLoopStart;
constexpr double kLoopEndSeconds = Content::kCaveLoopEnd;

struct Track {
    StereoBuffer audio;
    LoopPoints loop;
};

// "funky-cave-<depth>.ogg": a 64-bar loop after a 4-bar intro, at about 96 beats a minute.
Track cave_track(int depth);
// "title.ogg": a 16-bar theme whose whole file is its loop.
Track title_track();

// Frames of the loop markers at the music rate.
long loop_start_frame();
long loop_end_frame();

}  // namespace music

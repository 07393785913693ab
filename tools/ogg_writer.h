#pragma once
#include <string>
#include <vector>

// Stereo audio in memory: interleaved left/right floats in -1..1.
struct StereoBuffer {
    int rate = 22050;
    std::vector<float> samples;  // 2 per frame

    long frames() const { return static_cast<long>(samples.size() / 2); }
};

struct LoopPoints {
    long start = 0;   // first frame of the loop
    long length = 0;  // frames; 0 means the file carries no loop tags
};

// Encodes the buffer as Ogg Vorbis (variable bit rate at the given quality, -0.1..1) and tags
// the loop with LOOPSTART and LOOPLENGTH in frames, which SDL2_mixer honours. The stream's
// serial number is fixed so that the same audio always gives the same bytes.
bool write_ogg(const std::string& path, const StereoBuffer& audio, const LoopPoints& loop, float quality);

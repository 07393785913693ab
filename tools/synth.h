#pragma once
#include <cstdint>
#include <vector>

#include "tools/ogg_writer.h"

// A small subtractive/FM synthesiser for the game's music. Every sound is a pure function of
// its arguments (noise comes from a generator seeded per note), so renders are repeatable.
namespace synth {

double midi_hz(double note);

// Where a note goes: a stereo position and how much of it feeds the echo and the hall.
struct Placement {
    float pan = 0.0f;     // -1 left .. 1 right
    float reverb = 0.0f;  // send level
    float delay = 0.0f;   // send level
};

// The mixing desk: a dry stereo bus plus mono sends to a ping-pong echo and a hall reverb.
class Mixer {
public:
    Mixer(int rate, long frames);

    // Adds one mono sample at a frame; frames outside the buffer are dropped.
    void add(long frame, float value, const Placement& where);

    struct Master {
        double delay_seconds = 0.5;
        float delay_feedback = 0.35f;
        float reverb_room = 0.8f;  // comb feedback
        float reverb_damping = 0.3f;
        float reverb_return = 0.3f;
        float lowpass_hz = 11000.0f;  // darkens the whole mix (deeper floors)
        float loudness_db = -18.0f;   // target RMS level of the mix
    };
    // Runs the effects and the master filter, then sets the level to the target loudness unless
    // that would clip; a soft knee keeps every sample within -1..1.
    StereoBuffer finish(const Master& master) const;

    int rate;
    long frames;
    std::vector<float> dry;          // interleaved stereo
    std::vector<float> reverb_send;  // mono
    std::vector<float> delay_send;   // mono

private:
    // finish's steps, in order, on the stereo mix `out`.
    void add_echo(std::vector<float>& out, const Master& master) const;
    void add_hall(std::vector<float>& out, const Master& master) const;
    void darken(std::vector<float>& out, const Master& master) const;
    static void set_loudness(std::vector<float>& out, const Master& master);
};

// Instruments. `start` is in frames (fractional, so a groove can sit between samples),
// `length` in seconds; anything sounding outside the mixer's buffer is clipped away.
// Drums take the seed of their noise: the same seed gives the same hit, so a bar that is
// meant to repeat another one exactly can.
void kick(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where);
void snare(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where);
void rim(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where);
void clap(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where);
void hat(Mixer& m, double start, float velocity, bool open, std::uint32_t seed, const Placement& where);
void shaker(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where);
// Bright, resonant bass; `pop` adds the slap transient of a plucked octave.
void bass(Mixer& m, double start, double length, int note, float velocity, float brightness, bool pop,
          const Placement& where);
// Pulse keyboard through an envelope-swept band-pass: the funk "clav".
void clav(Mixer& m, double start, double length, int note, float velocity, const Placement& where);
void brass(Mixer& m, double start, double length, int note, float velocity, const Placement& where);
void lead(Mixer& m, double start, double length, int note, float velocity, float brightness, const Placement& where);
void pad(Mixer& m, double start, double length, int note, float velocity, float brightness, const Placement& where);
// Two-operator FM electric piano.
void epiano(Mixer& m, double start, double length, int note, float velocity, const Placement& where);
// A music-box tine: a few inharmonic partials with quick decays.
void bell(Mixer& m, double start, int note, float velocity, const Placement& where);
// A water drop in a cave: a short upward-gliding sine.
void drip(Mixer& m, double start, int note, float velocity, const Placement& where);
// Low, slowly breathing filtered saws.
void drone(Mixer& m, double start, double length, int note, float velocity, const Placement& where);

}  // namespace synth

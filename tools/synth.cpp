/*
 * Renders music offline into a Mixer. Each instrument builds its voice as a lambda that captures
 * its own oscillator, filter and noise state, and play() calls that voice once per frame, in
 * order, adding the sample to the dry stereo bus and the two mono sends. finish() then copies the
 * dry bus and runs echo, hall, master low-pass and loudness, in that order, on the copy. The Noise
 * generators are seeded from each hit's seed and there is no other randomness, so the same
 * arguments always give the same samples.
 */
#include "tools/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTau = 2.0 * kPi;

// xorshift32: white noise for drums, from a seed per hit.
class Noise {
public:
    // Mixes the seed so that nearby seeds start far apart; a zero state would make xorshift output
    // zero forever, so it is replaced by 1.
    explicit Noise(std::uint32_t seed) {
        state = seed * 2654435761u + 0x9e3779b9u;
        if (state == 0) state = 1;
    }
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto roughly -1..1: state 0 gives -1 and the largest state gives
        // just under 1.
        return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
    }

private:
    std::uint32_t state;
};

// Zero-delay-feedback state-variable filter (trapezoidal integration): stable under fast
// cutoff sweeps, which the bass and the clav rely on.
class Svf {
public:
    void tune(float cutoff, float q, float rate) {
        // tan() grows without bound as the cutoff nears rate/2, so it is kept below 0.45 of the
        // rate. g is the prewarped gain: at rate 44100 and cutoff 11025, g = tan(pi/4) = 1.
        cutoff = std::clamp(cutoff, 20.0f, rate * 0.45f);
        const float g = static_cast<float>(std::tan(kPi * static_cast<double>(cutoff) / static_cast<double>(rate)));
        // k is the damping. With q = 0.6 it is about 1.67; with q = 6, used for the rim, it is
        // about 0.17 and rings sharply.
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void process(float x) {
        // ic1 and ic2 are the two integrators' states. Each is advanced trapezoidally as 2v - ic,
        // and all three outputs come from the same input sample, so callers read whichever one
        // they need.
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    float low = 0, band = 0, high = 0;

private:
    float ic1 = 0, ic2 = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
};

// Band-limited sawtooth by polyBLEP: removes most of the aliasing a naive ramp has at 22 kHz.
class Saw {
public:
    explicit Saw(double phase = 0.0) : phase(phase) {}
    // Phase lives in [0, 1) and is wrapped by a single subtraction, so the increment (frequency
    // over rate) must stay below 1.
    float next(double increment) {
        double value = 2.0 * phase - 1.0;
        value -= blep(phase, increment);
        phase += increment;
        if (phase >= 1.0) phase -= 1.0;
        return static_cast<float>(value);
    }
    static double blep(double t, double dt) {
        // Just after the wrap the naive ramp is near -1, and subtracting the correction (-1 at t =
        // 0) brings it to 0. Just before the wrap the ramp is near 1, and the correction is near 1
        // there. Both sides therefore meet at 0 instead of jumping 2.
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double phase;
};

struct Gains {
    float left, right, reverb, delay;
};

Gains gains_for(const Placement& where) {
    // Constant-power pan. Pan -1 gives angle 0, so left is 1 and right is 0; pan 0 gives pi/4, so
    // both are about 0.707; pan 1 gives right 1 and left about 0. The send levels are passed
    // through unpanned.
    const double angle = (static_cast<double>(std::clamp(where.pan, -1.0f, 1.0f)) + 1.0) * kPi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), where.reverb, where.delay};
}

// Runs a voice from its first frame for `seconds`, handing each sample to the mixer.
// The voice function gets the time since the note started, in seconds.
template <class Voice>
void play(Mixer& m, double start, double seconds, const Placement& where, Voice&& voice) {
    const Gains g = gains_for(where);
    // The first frame is ceil(start), so t is never negative. For example, start 10.3 gives first
    // frame 11 and t = 0.7 / rate.
    const long first = static_cast<long>(std::ceil(start));
    // Sound that would run past the end of the buffer is never computed.
    const long last = std::min(static_cast<long>(std::ceil(start + seconds * m.rate)), m.frames);
    const double inv_rate = 1.0 / m.rate;
    for (long frame = first; frame < last; ++frame) {
        // The voice is called before frames below zero are skipped. Its captured state therefore
        // advances through the clipped frames, and the audible part sounds as it would have had
        // the note started inside the buffer.
        const float v = voice((static_cast<double>(frame) - start) * inv_rate);
        if (frame < 0) continue;
        float* out = &m.dry[static_cast<std::size_t>(frame) * 2];
        out[0] += v * g.left;
        out[1] += v * g.right;
        m.reverb_send[static_cast<std::size_t>(frame)] += v * g.reverb;
        m.delay_send[static_cast<std::size_t>(frame)] += v * g.delay;
    }
}

// Attack-hold-release envelope with linear attack and exponential release.
float ahr(double t, double attack, double length, double release) {
    // The hold lasts until `length` measured from the note start, so the attack is part of it. The
    // release starts at exactly 1 and falls to about 0.37 after one `release`.
    if (t < attack) return static_cast<float>(t / attack);
    if (t < length) return 1.0f;
    return static_cast<float>(std::exp(-(t - length) / release));
}

}  // namespace

// Note 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz; fractional notes give pitches in
// between.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// All three buses start silent. The dry bus holds two floats per frame, left then right.
Mixer::Mixer(int rate, long frames)
    : rate(rate),
      frames(frames),
      dry(static_cast<std::size_t>(frames) * 2, 0.0f),
      reverb_send(static_cast<std::size_t>(frames), 0.0f),
      delay_send(static_cast<std::size_t>(frames), 0.0f) {}

void Mixer::add(long frame, float value, const Placement& where) {
    if (frame < 0 || frame >= frames) return;
    // Uses the same gains as play(), so a single added sample lands exactly as one frame of a
    // voice would.
    const Gains g = gains_for(where);
    dry[static_cast<std::size_t>(frame) * 2] += value * g.left;
    dry[static_cast<std::size_t>(frame) * 2 + 1] += value * g.right;
    reverb_send[static_cast<std::size_t>(frame)] += value * g.reverb;
    delay_send[static_cast<std::size_t>(frame)] += value * g.delay;
}

StereoBuffer Mixer::finish(const Master& master) const {
    StereoBuffer out;
    out.rate = rate;
    // finish is const and works on a copy. Echo and hall only add their wet signal, the low-pass
    // then darkens dry and wet together, and loudness runs last so it measures the whole mix.
    out.samples = dry;
    add_echo(out.samples, master);
    add_hall(out.samples, master);
    darken(out.samples, master);
    set_loudness(out.samples, master);
    return out;
}

// Ping-pong echo: left repeats at one delay, right at two, and so on, each darker.
void Mixer::add_echo(std::vector<float>& out, const Master& master) const {
    // Sets the delay length in frames, with a minimum of one. For example, 0.5 s at 22050 Hz gives
    // 11025 frames per ring.
    const auto d = static_cast<std::size_t>(std::max(1.0, master.delay_seconds * rate));
    std::vector<float> left(d, 0.0f);
    std::vector<float> right(d, 0.0f);
    float tone_l = 0.0f;
    float tone_r = 0.0f;
    std::size_t i = 0;
    for (long f = 0; f < frames; ++f) {
        // Each ring slot is read before it is overwritten, so what comes out now went in d frames
        // ago.
        const float echo_l = left[i];
        const float echo_r = right[i];
        // One-pole low-pass on each echo path, so each repeat comes out duller than the one
        // before.
        tone_l += 0.45f * (echo_l - tone_l);
        tone_r += 0.45f * (echo_r - tone_r);
        // Only the left ring takes the send; the right ring hears only the left's echo. A hit
        // therefore repeats on the left after d, on the right after 2d, on the left again after
        // 3d, and so on, each time scaled by the feedback.
        left[i] = delay_send[static_cast<std::size_t>(f)] + master.delay_feedback * tone_r;
        right[i] = master.delay_feedback * tone_l;
        out[static_cast<std::size_t>(f) * 2] += echo_l;
        out[static_cast<std::size_t>(f) * 2 + 1] += echo_r;
        if (++i == d) i = 0;
    }
}

// Hall: eight damped combs into four all-passes per side (the classic Schroeder-Moorer
// layout), tunings scaled from 44.1 kHz; the right side is spread a little longer.
void Mixer::add_hall(std::vector<float>& out, const Master& master) const {
    // Delay lengths in samples at 44.1 kHz. They are scaled by rate / 44100, so at 22050 Hz the
    // first comb is 558 samples long.
    const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpasses[4] = {556, 441, 341, 225};
    const double scale = static_cast<double>(rate) / 44100.0;
    for (int side = 0; side < 2; ++side) {
        // The right side's delays are 23 samples longer at 44.1 kHz, so the two sides do not echo
        // in step.
        const int spread = side == 0 ? 0 : 23;
        std::vector<std::vector<float>> comb(8);
        std::vector<std::vector<float>> pass(4);
        std::vector<std::size_t> comb_i(8, 0);
        std::vector<std::size_t> pass_i(4, 0);
        std::vector<float> store(8, 0.0f);
        for (int c = 0; c < 8; ++c) comb[c].assign(static_cast<std::size_t>((combs[c] + spread) * scale), 0.0f);
        for (int a = 0; a < 4; ++a) pass[a].assign(static_cast<std::size_t>((allpasses[a] + spread) * scale), 0.0f);
        for (long f = 0; f < frames; ++f) {
            // A fixed input gain keeps eight summed combs with high feedback from growing very
            // loud; the level heard is set by reverb_return.
            const float in = reverb_send[static_cast<std::size_t>(f)] * 0.015f;
            float sum = 0.0f;
            for (int c = 0; c < 8; ++c) {
                float& cell = comb[c][comb_i[c]];
                const float y = cell;
                // Low-pass in the comb's feedback path: higher damping makes each pass around the
                // comb lose more of its treble.
                store[c] = y * (1.0f - master.reverb_damping) + store[c] * master.reverb_damping;
                cell = in + store[c] * master.reverb_room;
                if (++comb_i[c] == comb[c].size()) comb_i[c] = 0;
                sum += y;
            }
            for (int a = 0; a < 4; ++a) {
                float& cell = pass[a][pass_i[a]];
                const float buffered = cell;
                // All-pass with gain 0.5, which smears the comb echoes in time without colouring
                // them much.
                cell = sum + buffered * 0.5f;
                sum = buffered - sum;
                if (++pass_i[a] == pass[a].size()) pass_i[a] = 0;
            }
            out[static_cast<std::size_t>(f) * 2 + static_cast<std::size_t>(side)] += sum * master.reverb_return;
        }
    }
}

// The master low-pass, when it is low enough to be heard.
void Mixer::darken(std::vector<float>& out, const Master& master) const {
    // Written as a negated test so a NaN cutoff also skips the filter. The default 11000 Hz at a
    // 22050 Hz rate is above 9922, so it is skipped there.
    if (!(master.lowpass_hz < rate * 0.45f)) return;
    for (int side = 0; side < 2; ++side) {
        // Each side gets a fresh filter so the channels do not share state.
        Svf filter;
        filter.tune(master.lowpass_hz, 0.6f, static_cast<float>(rate));
        for (long f = 0; f < frames; ++f) {
            float& s = out[static_cast<std::size_t>(f) * 2 + static_cast<std::size_t>(side)];
            filter.process(s);
            s = filter.low;
        }
    }
}

// The level that brings the mix to the target loudness, or short of clipping if that is less;
// then a soft knee above 0.8.
void Mixer::set_loudness(std::vector<float>& out, const Master& master) {
    float peak = 0.0f;
    double energy = 0.0;
    for (float s : out) {
        peak = std::max(peak, std::fabs(s));
        energy += static_cast<double>(s) * static_cast<double>(s);
    }
    // Computes the RMS over both channels together, using at least one sample as the divisor so an
    // empty mix does not divide by zero.
    const double rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(1, out.size())));
    // A target of -18 dB is an amplitude of about 0.126; if the mix's RMS is 0.05, the wanted gain
    // is about 2.5. A silent mix keeps a gain of 1.
    const float wanted = rms > 0.0 ? static_cast<float>(std::pow(10.0, master.loudness_db / 20.0) / rms) : 1.0f;
    // The gain is capped so the loudest sample lands at 1.1, which the knee below then brings
    // under 1.
    const float gain = peak > 0.0f ? std::min(wanted, 1.1f / peak) : wanted;
    for (float& s : out) {
        s *= gain;
        const float a = std::fabs(s);
        // Above 0.8 the tanh curve saturates toward 1. For example, 1.1 becomes 0.8 + 0.2 *
        // tanh(1.5), about 0.98.
        if (a > 0.8f) s = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), s);
    }
}

void kick(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where) {
    double phase = 0.0;
    Noise noise(seed);
    play(m, start, 0.45, where, [&](double t) {
        // The pitch drops from 166 Hz at the hit toward 46 Hz. The phase is accumulated because
        // sin(tau*f*t) with a changing f would jump about.
        const double freq = 46.0 + 120.0 * std::exp(-t / 0.028);
        phase += freq / m.rate;
        const float body = static_cast<float>(std::sin(kTau * phase)) * static_cast<float>(std::exp(-t / 0.16));
        const float click = t < 0.004 ? noise.next() * static_cast<float>(1.0 - t / 0.004) * 0.35f : 0.0f;
        return (body + click) * velocity;
    });
}

void snare(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where) {
    // Each drum adds its own offset to the seed, so two instruments given the same seed still get
    // different noise.
    Noise noise(seed + 1u);
    Svf color;
    color.tune(3800.0f, 0.8f, static_cast<float>(m.rate));
    play(m, start, 0.3, where, [&](double t) {
        const float tone = static_cast<float>(std::sin(kTau * 188.0 * t) * std::exp(-t / 0.045)) * 0.7f;
        color.process(noise.next());
        const float rattle = (color.band * 1.2f + color.high * 0.5f) * static_cast<float>(std::exp(-t / 0.09));
        return (tone + rattle) * velocity;
    });
}

void rim(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where) {
    Noise noise(seed + 2u);
    Svf body;
    body.tune(1700.0f, 6.0f, static_cast<float>(m.rate));
    play(m, start, 0.08, where, [&](double t) {
        body.process(t < 0.002 ? noise.next() : 0.0f);
        return body.band * 3.0f * static_cast<float>(std::exp(-t / 0.02)) * velocity;
    });
}

void clap(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where) {
    Noise noise(seed + 3u);
    Svf body;
    body.tune(1300.0f, 1.2f, static_cast<float>(m.rate));
    play(m, start, 0.35, where, [&](double t) {
        // Three quick slaps, then the room.
        double env = 0.0;
        // The envelope follows the loudest of three 6 ms slaps starting at 0, 11 and 23 ms, and
        // from 30 ms onward a longer tail at 0.6 level.
        for (double at : {0.0, 0.011, 0.023}) {
            if (t >= at) env = std::max(env, std::exp(-(t - at) / 0.006));
        }
        if (t >= 0.03) env = std::max(env, 0.6 * std::exp(-(t - 0.03) / 0.11));
        body.process(noise.next());
        return body.band * 2.2f * static_cast<float>(env) * velocity;
    });
}

void hat(Mixer& m, double start, float velocity, bool open, std::uint32_t seed, const Placement& where) {
    Noise noise(seed + 4u);
    Svf air;
    air.tune(7200.0f, 0.7f, static_cast<float>(m.rate));
    // An open hat decays about eight times more slowly and is rendered for 0.7 s instead of 0.15
    // s.
    const double decay = open ? 0.22 : 0.028;
    play(m, start, open ? 0.7 : 0.15, where, [&](double t) {
        air.process(noise.next());
        return air.high * static_cast<float>(std::exp(-t / decay)) * velocity * 0.55f;
    });
}

void shaker(Mixer& m, double start, float velocity, std::uint32_t seed, const Placement& where) {
    Noise noise(seed + 5u);
    Svf air;
    air.tune(5200.0f, 1.0f, static_cast<float>(m.rate));
    play(m, start, 0.12, where, [&](double t) {
        air.process(noise.next());
        const double env = t < 0.012 ? t / 0.012 : std::exp(-(t - 0.012) / 0.03);
        return air.band * static_cast<float>(env) * velocity * 0.6f;
    });
}

void bass(Mixer& m, double start, double length, int note, float velocity, float brightness, bool pop,
          const Placement& where) {
    const double freq = midi_hz(note);
    Saw saw;
    double sub = 0.0;
    Svf filter;
    // With pop, the filter opens wider and closes faster. At brightness 1 the cutoff starts at 140
    // + 2780 Hz and falls back toward 140 Hz.
    const float open = 180.0f + brightness * (pop ? 2600.0f : 1500.0f);
    play(m, start, length + 0.25, where, [&](double t) {
        const float cutoff = 140.0f + open * static_cast<float>(std::exp(-t / (pop ? 0.07 : 0.12)));
        // The filter is retuned every sample because its cutoff moves every sample.
        filter.tune(cutoff, 1.6f, static_cast<float>(m.rate));
        filter.process(saw.next(freq / m.rate));
        // The sine runs at the same pitch as the saw and gives the note weight that the filter
        // sweep does not take away.
        sub += freq / m.rate;
        const float tone = filter.low * 0.8f + static_cast<float>(std::sin(kTau * sub)) * 0.55f;
        return tone * ahr(t, 0.003, length, 0.035) * velocity;
    });
}

void clav(Mixer& m, double start, double length, int note, float velocity, const Placement& where) {
    const double freq = midi_hz(note);
    Saw a, b(0.3);
    Svf wah;
    play(m, start, length + 0.15, where, [&](double t) {
        // Pulse wave as the difference of two offset saws; the band-pass sweeps down like a
        // pedal pressed on the attack.
        const float pulse = a.next(freq / m.rate) - b.next(freq / m.rate);
        // The band-pass centre falls from 2950 Hz at the attack toward 650 Hz, with a time
        // constant of 60 ms.
        wah.tune(650.0f + 2300.0f * static_cast<float>(std::exp(-t / 0.06)), 2.8f, static_cast<float>(m.rate));
        wah.process(pulse);
        const float body = wah.band * 0.9f + pulse * 0.12f;
        return body * ahr(t, 0.002, length, 0.025) * static_cast<float>(std::exp(-t / 0.35)) * velocity;
    });
}

void brass(Mixer& m, double start, double length, int note, float velocity, const Placement& where) {
    const double freq = midi_hz(note);
    Saw s1, s2(0.33), s3(0.71);
    Svf filter;
    play(m, start, length + 0.2, where, [&](double t) {
        const double rise = std::min(1.0, t / 0.04);
        // The cutoff starts at 900 Hz and rises over the first 40 ms to about 3300 Hz. It then
        // sinks back toward 900 Hz as the exp term decays.
        filter.tune(500.0f + static_cast<float>(rise) * 2600.0f * static_cast<float>(std::exp(-t / 0.5)) + 400.0f, 0.9f,
                    static_cast<float>(m.rate));
        // Three saws detuned by ±0.4% beat slowly against one another to thicken the sound.
        const float v = s1.next(freq / m.rate) + s2.next(freq * 1.004 / m.rate) + s3.next(freq * 0.996 / m.rate);
        filter.process(v * 0.4f);
        return filter.low * ahr(t, 0.012, length, 0.07) * velocity;
    });
}

void lead(Mixer& m, double start, double length, int note, float velocity, float brightness, const Placement& where) {
    const double freq = midi_hz(note);
    Saw a, b(0.5);
    Svf filter;
    filter.tune(900.0f + brightness * 2400.0f, 0.9f, static_cast<float>(m.rate));
    double phase_t = 0.0;
    play(m, start, length + 0.3, where, [&](double t) {
        // Vibrato that grows in after the note has settled.
        const double depth = std::clamp((t - 0.18) / 0.3, 0.0, 1.0) * 0.006;
        const double f = freq * (1.0 + depth * std::sin(kTau * 5.3 * t));
        // The phase is accumulated with the vibrato frequency f, so the sine bends in pitch
        // together with the square.
        phase_t += f / m.rate;
        const float square = a.next(f / m.rate) - b.next(f / m.rate);
        const float soft = static_cast<float>(std::sin(kTau * phase_t));
        filter.process(square * 0.45f + soft * 0.5f);
        return filter.low * ahr(t, 0.008, length, 0.08) * velocity;
    });
}

void pad(Mixer& m, double start, double length, int note, float velocity, float brightness, const Placement& where) {
    const double freq = midi_hz(note);
    Saw a(0.1), b(0.6), c(0.35);
    Svf filter;
    filter.tune(300.0f + brightness * 1600.0f, 0.7f, static_cast<float>(m.rate));
    play(m, start, length + 1.6, where, [&](double t) {
        const float v =
            a.next(freq * 0.9965 / m.rate) + b.next(freq * 1.0035 / m.rate) + c.next(freq * 0.5 / m.rate) * 0.6f;
        filter.process(v * 0.3f);
        return filter.low * ahr(t, 0.45, length, 0.5) * velocity;
    });
}

void epiano(Mixer& m, double start, double length, int note, float velocity, const Placement& where) {
    const double freq = midi_hz(note);
    play(m, start, length + 1.2, where, [&](double t) {
        // The FM index starts at 0.25 + 1.8 × velocity and decays toward 0.25 over about 0.25 s.
        // Harder notes therefore start brighter as well as louder.
        const double index = 0.25 + 1.8 * velocity * std::exp(-t / 0.25);
        const double modulator = std::sin(kTau * freq * t);
        // A short seventh-harmonic partial for the bell-like strike of the tine.
        const double tine = std::sin(kTau * freq * 7.0 * t) * std::exp(-t / 0.03) * 0.12;
        const double body = std::sin(kTau * freq * t + index * modulator);
        const double env = std::exp(-t / 1.6) * ahr(t, 0.003, length, 0.3);
        return static_cast<float>((body + tine) * env) * velocity;
    });
}

void bell(Mixer& m, double start, int note, float velocity, const Placement& where) {
    const double freq = midi_hz(note);
    play(m, start, 2.5, where, [&](double t) {
        const double v = std::sin(kTau * freq * t) * std::exp(-t / 0.9) +
                         0.35 * std::sin(kTau * freq * 2.0 * t) * std::exp(-t / 0.35) +
                         0.12 * std::sin(kTau * freq * 4.07 * t) * std::exp(-t / 0.12);
        // A 2 ms fade-in so the strike does not click.
        const double attack = std::min(1.0, t / 0.002);
        return static_cast<float>(v * attack) * velocity;
    });
}

void drip(Mixer& m, double start, int note, float velocity, const Placement& where) {
    const double freq = midi_hz(note);
    double phase = 0.0;
    play(m, start, 0.4, where, [&](double t) {
        // The pitch glides from the note up to 1.9 times it over the first 35 ms, then holds.
        phase += freq * (1.0 + 0.9 * std::min(1.0, t / 0.035)) / m.rate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.07);
        return static_cast<float>(std::sin(kTau * phase) * env) * velocity;
    });
}

void drone(Mixer& m, double start, double length, int note, float velocity, const Placement& where) {
    const double freq = midi_hz(note);
    Saw a(0.2), b(0.7);
    Svf filter;
    play(m, start, length + 2.0, where, [&](double t) {
        // The breath cycles once about every 9.1 s (1 / 0.11). Because of the -pi/2 offset it
        // starts at 0, so the cutoff starts at 120 Hz and swells to 380 Hz.
        const float breath = 0.5f + 0.5f * static_cast<float>(std::sin(kTau * 0.11 * t - kPi / 2.0));
        filter.tune(120.0f + 260.0f * breath, 1.1f, static_cast<float>(m.rate));
        filter.process((a.next(freq * 0.997 / m.rate) + b.next(freq * 1.003 / m.rate)) * 0.5f);
        // A sine an octave below the saws.
        const float sub = static_cast<float>(std::sin(kTau * freq * 0.5 * t)) * 0.5f;
        return (filter.low + sub) * ahr(t, 1.2, length, 0.9) * velocity;
    });
}

}  // namespace synth

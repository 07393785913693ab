#include "tools/music.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/content.h"
#include "tools/synth.h"

namespace music {

namespace {

using synth::Placement;

// A deterministic "random" value in 0..1 from a few integers: humanises velocity and timing
// by the note's place in the pattern, so that repeated bars (the intro and the loop's last
// bars) come out sample-identical and the loop seam has nothing to jump over.
float jitter(int a, int b, int c) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                      static_cast<std::uint32_t>(c) * 83492791u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

// ---------------------------------------------------------------------------------------------
// The cave groove: E dorian funk. One chord per bar or two, eight bars a cycle:
// Em7 Em7 A7 A7 Cmaj7 Cmaj7 Am7 B7.

struct Chord {
    int root;                    // bass register
    std::array<int, 4> voicing;  // pad register, close voice leading from chord to chord
    int third;                   // interval above the root
    int seventh;
};

const std::array<Chord, 8> kCaveChords = {{
    {40, {52, 55, 59, 62}, 3, 10},  // Em7
    {40, {52, 55, 59, 62}, 3, 10},
    {45, {52, 55, 57, 61}, 4, 10},  // A7
    {45, {52, 55, 57, 61}, 4, 10},
    {36, {52, 55, 59, 60}, 4, 11},  // Cmaj7
    {36, {52, 55, 59, 60}, 4, 11},
    {45, {52, 55, 57, 60}, 3, 10},  // Am7
    {47, {51, 54, 57, 59}, 4, 10},  // B7
}};

struct Note {
    int step;    // sixteenth within the bar
    int length;  // in sixteenths
    int pitch;
};

// The hook: a call on Em7, its answer on A7, the call again higher on Cmaj7, and a turn home.
const std::array<std::vector<Note>, 8> kHook = {{
    {{0, 1, 71}, {2, 1, 74}, {3, 2, 76}, {6, 1, 74}, {7, 1, 71}, {8, 2, 74}, {10, 4, 76}},
    {{0, 1, 79}, {2, 1, 78}, {3, 1, 76}, {4, 2, 74}, {6, 2, 71}, {8, 1, 69}, {10, 5, 71}},
    {{0, 1, 69}, {2, 1, 73}, {3, 2, 76}, {6, 1, 73}, {7, 1, 69}, {8, 2, 73}, {10, 2, 76}, {12, 3, 79}},
    {{0, 2, 78}, {2, 1, 76}, {3, 1, 74}, {4, 6, 76}},
    {{0, 1, 71}, {2, 1, 74}, {3, 2, 76}, {6, 1, 74}, {7, 1, 71}, {8, 2, 74}, {10, 4, 79}},
    {{0, 1, 78}, {2, 1, 76}, {3, 1, 74}, {4, 2, 76}, {6, 2, 71}},
    {{0, 2, 72}, {2, 1, 71}, {3, 1, 69}, {4, 2, 72}, {6, 2, 76}, {8, 4, 81}, {12, 2, 79}, {14, 2, 76}},
    {{0, 3, 78}, {3, 1, 75}, {4, 2, 71}, {6, 1, 69}, {7, 1, 66}, {8, 4, 71}},
}};

// The second theme: long notes over the same chords.
const std::array<std::vector<Note>, 8> kVerse = {{
    {{0, 6, 76}, {8, 2, 74}, {10, 2, 71}, {12, 4, 74}},
    {{0, 8, 76}, {12, 2, 79}, {14, 2, 81}},
    {{0, 6, 79}, {8, 2, 76}, {10, 2, 73}, {12, 4, 76}},
    {{0, 8, 78}, {12, 2, 76}, {14, 2, 74}},
    {{0, 6, 76}, {8, 2, 79}, {10, 2, 83}, {12, 4, 81}},
    {{0, 4, 79}, {4, 4, 76}, {8, 4, 74}, {12, 4, 71}},
    {{0, 4, 72}, {4, 4, 76}, {8, 6, 81}},
    {{0, 4, 78}, {4, 4, 75}, {8, 8, 71}},
}};

enum class Section { Hook, HookBrass, Verse, Breakdown, Solo };

// Eight cycles of eight bars make the loop.
constexpr int kCycleBars = 8;
constexpr int kLoopBars = 8 * kCycleBars;

// A bar's place in the loop; the intro's bars, before 0, are the loop's last ones.
int loop_bar_of(int bar) { return (bar % kLoopBars + kLoopBars) % kLoopBars; }

// One value for each floor, by depth.
using ByFloor = std::array<float, Content::kDeepestFloor + 1>;

Section section_of(int cycle) {
    constexpr std::array<Section, kLoopBars / kCycleBars> kForm = {
        Section::Hook,      Section::HookBrass, Section::Verse, Section::Breakdown,
        Section::HookBrass, Section::Solo,      Section::Verse, Section::HookBrass};
    return kForm[static_cast<std::size_t>(cycle)];
}

class CaveSong {
public:
    CaveSong(int depth, synth::Mixer& mixer) : depth(depth), m(mixer) {
        start = static_cast<double>(loop_start_frame());
        bar_frames = static_cast<double>(loop_end_frame() - loop_start_frame()) / kLoopBars;
        step_frames = bar_frames / 16.0;
    }

    // Bars -4..-1 are the intro; they replay the loop's last four bars (so both lead into bar
    // 0 with the same sound), the first two of them with only the pad and the drone.
    void render() {
        for (int bar = -4; bar <= kLoopBars; ++bar) render_bar(bar);
    }

private:
    double at(int bar, double step, int layer, int salt = 0) const {
        // Light sixteenth swing, and a few milliseconds of hand-played looseness.
        const double swing = (static_cast<int>(step) % 2 == 1) ? 0.09 : 0.0;
        const double loose =
            (jitter(loop_bar_of(bar), static_cast<int>(step * 4) + salt, layer + 100) - 0.5) * 0.004 * m.rate;
        return start + bar * bar_frames + (step + swing) * step_frames + loose;
    }
    float human(int bar, int step, int layer) const { return 0.92f + 0.16f * jitter(loop_bar_of(bar), step, layer); }
    double seconds(double steps) const { return steps * step_frames / m.rate; }
    // Drum noise by place in the loop, so the intro's bars repeat the loop's last ones exactly.
    std::uint32_t seed(int bar, int step, int layer) const {
        return static_cast<std::uint32_t>(loop_bar_of(bar) * 1000 + step * 10 + layer) * 7919u;
    }

    void render_bar(int bar) {
        const int loop_bar = loop_bar_of(bar);
        const int cycle = loop_bar / kCycleBars;
        const int pos = loop_bar % kCycleBars;
        const Section section = section_of(cycle);
        const Chord& chord = kCaveChords[static_cast<std::size_t>(pos)];
        const Chord& next = kCaveChords[static_cast<std::size_t>((pos + 1) % kCycleBars)];
        const bool quiet_intro = bar == -4 || bar == -3;

        harmony(bar, pos, chord);
        if (quiet_intro) return;
        drums(bar, pos, section);
        bass_line(bar, pos, section, chord, next);
        keys(bar, pos, section, chord);
        melody(bar, cycle, pos, section);
        if (depth >= 3) cave_sounds(bar, pos, chord);
    }

    void harmony(int bar, int pos, const Chord& chord) {
        // Pad chords last until the chord changes (Em7, A7 and Cmaj7 hold for two bars).
        const bool starts = pos % 2 == 0 || pos == 7;
        if (starts) {
            const double length = seconds(pos == 6 || pos == 7 ? 16 : 32) - 0.05;
            constexpr ByFloor kBrightness = {0.45f, 0.35f, 0.25f, 0.12f, 0.06f};
            constexpr ByFloor kLevel = {0.07f, 0.09f, 0.11f, 0.12f, 0.12f};
            const float brightness = kBrightness[depth];
            const float level = kLevel[depth];
            const int shift = depth >= 3 ? -12 : 0;
            for (std::size_t i = 0; i < chord.voicing.size(); ++i) {
                // Deep down the chord loses its colour notes.
                if (depth == Content::kDeepestFloor && (i == 1 || i == 3)) continue;
                const float pan = -0.5f + static_cast<float>(i) / 3.0f;
                synth::pad(m, at(bar, 0, 1, static_cast<int>(i)), length, chord.voicing[i] + shift, level, brightness,
                           {pan, 0.55f, 0.0f});
            }
            if (depth >= 2) {
                synth::drone(m, at(bar, 0, 2), length, chord.root, depth == 2 ? 0.10f : 0.16f, {0.0f, 0.4f, 0.0f});
            }
        }
    }

    void drums(int bar, int pos, Section section) {
        const Placement centre{0.0f, 0.05f, 0.0f};
        const bool breakdown = section == Section::Breakdown && pos < 6;
        if (depth == 0 || depth == 1) {
            // Kick: the one, the "and" of two, the "and" of three.
            if (!breakdown) {
                for (int s : {0, 7, 10}) {
                    synth::kick(m, at(bar, s, 10), (s == 0 ? 0.95f : 0.8f) * human(bar, s, 10), seed(bar, s, 10),
                                centre);
                }
                if (pos % 2 == 1 && depth == 0) {
                    synth::kick(m, at(bar, 13, 10), 0.6f * human(bar, 13, 10), seed(bar, 13, 10), centre);
                }
            }
            // Backbeat on two and four, with ghost notes on the top floor.
            for (int s : {4, 12}) {
                if (breakdown) {
                    synth::clap(m, at(bar, s, 11), 0.5f * human(bar, s, 11), seed(bar, s, 11), {0.0f, 0.35f, 0.0f});
                } else {
                    synth::snare(m, at(bar, s, 11), 0.55f * human(bar, s, 11), seed(bar, s, 11), {0.05f, 0.25f, 0.0f});
                    if (depth == 0 && (section == Section::HookBrass || section == Section::Solo)) {
                        synth::clap(m, at(bar, s, 12), 0.25f * human(bar, s, 12), seed(bar, s, 12), {0.0f, 0.3f, 0.0f});
                    }
                }
            }
            if (depth == 0 && !breakdown) {
                for (int s : {2, 9, 15}) {
                    synth::snare(m, at(bar, s, 13), 0.12f * human(bar, s, 13), seed(bar, s, 13), {0.05f, 0.1f, 0.0f});
                }
            }
            if (pos == 7 && !breakdown) {
                // Turnaround fill into the next cycle.
                for (int s : {13, 14, 15}) {
                    synth::snare(m, at(bar, s, 14), (0.25f + 0.08f * static_cast<float>(s - 13)) * human(bar, s, 14),
                                 seed(bar, s, 14), {0.1f, 0.25f, 0.0f});
                }
            }
            // Hats: sixteenths with the eighths leaning in; an open hat at the end of odd bars.
            for (int s = 0; s < 16; ++s) {
                if (depth == 1 && s % 2 == 1 && s != 15) continue;
                if (breakdown) {
                    if (s % 2 == 1) {
                        synth::shaker(m, at(bar, s, 15), 0.3f * human(bar, s, 15), seed(bar, s, 15),
                                      {0.3f, 0.1f, 0.0f});
                    }
                    continue;
                }
                const bool open = s == 14 && pos % 2 == 1;
                if (s == 15 && pos % 2 == 1) continue;  // the open hat rings through
                const float level = open ? 0.22f : (s % 4 == 2 ? 0.3f : (s % 2 == 0 ? 0.22f : 0.12f));
                synth::hat(m, at(bar, s, 16), level * human(bar, s, 16), open, seed(bar, s, 16), {0.35f, 0.05f, 0.0f});
            }
        } else if (depth == 2) {
            // Half-time: kick on the one and the "and" of three, a rim on three, shaker on the offbeats.
            for (int s : {0, 10}) synth::kick(m, at(bar, s, 10), 0.8f * human(bar, s, 10), seed(bar, s, 10), centre);
            synth::rim(m, at(bar, 8, 11), 0.35f * human(bar, 8, 11), seed(bar, 8, 11), {-0.2f, 0.5f, 0.2f});
            for (int s = 2; s < 16; s += 4) {
                synth::shaker(m, at(bar, s, 15), 0.22f * human(bar, s, 15), seed(bar, s, 15), {0.4f, 0.2f, 0.0f});
            }
        } else if (depth == 3) {
            // A heartbeat.
            synth::kick(m, at(bar, 0, 10), 0.7f, seed(bar, 0, 10), centre);
            synth::kick(m, at(bar, 3, 10), 0.45f, seed(bar, 3, 10), centre);
            if (pos % 2 == 1) synth::rim(m, at(bar, 12, 11), 0.18f, seed(bar, 12, 11), {-0.4f, 0.7f, 0.3f});
        } else if (pos % 2 == 0) {
            // A slow, distant heartbeat.
            synth::kick(m, at(bar, 0, 10), 0.5f, seed(bar, 0, 10), {0.0f, 0.3f, 0.0f});
            synth::kick(m, at(bar, 3, 10), 0.3f, seed(bar, 3, 10), {0.0f, 0.3f, 0.0f});
        }
    }

    void bass_line(int bar, int pos, Section section, const Chord& chord, const Chord& next) {
        struct Hit {
            int step;
            double length;
            int interval;
            float velocity;
            bool pop;
        };
        const int r = chord.root;
        const int approach = next.root != chord.root ? next.root : r + 12;
        // Syncopated octaves on the chord's root, with a walk-up when the chord changes.
        static const std::vector<Hit> kMain = {
            {0, 2, 0, 1.0f, false},   {3, 1, 0, 0.7f, false},  {4, 0.8, 12, 0.9f, true},  {6, 1, 0, 0.55f, false},
            {7, 1, 10, 0.7f, false},  {8, 1, 0, 0.85f, false}, {10, 0.8, 12, 0.9f, true}, {11, 1, 10, 0.6f, false},
            {12, 1, 7, 0.75f, false}, {14, 1, 99, 0.7f, false}};
        static const std::vector<Hit> kTurn = {
            {0, 2, 0, 1.0f, false},    {3, 1, 0, 0.7f, false},    {4, 0.8, 12, 0.9f, true}, {6, 1, 7, 0.7f, false},
            {8, 2, 10, 0.8f, false},   {10, 0.8, 12, 0.9f, true}, {11, 1, 10, 0.6f, false}, {12, 1, 7, 0.7f, false},
            {14, 1, 98, 0.75f, false}, {15, 1, 97, 0.8f, false}};
        const bool turn = next.root != chord.root || pos % 2 == 1;
        constexpr ByFloor kBrightness = {0.8f, 0.55f, 0.25f, 0.1f, 0.05f};
        const float brightness = kBrightness[depth];
        const float level = 0.55f;
        const Placement where{0.0f, 0.03f, 0.0f};
        auto pitch_of = [&](int interval) {
            if (interval == 99) return r + chord.third;
            if (interval == 98) return approach - 2;
            if (interval == 97) return approach - 1;
            return r + interval;
        };
        if (depth <= 1 || (section == Section::Breakdown && depth == 2)) {
            for (const Hit& h : turn ? kTurn : kMain) {
                if (depth == 1 && h.velocity < 0.6f) continue;
                synth::bass(m, at(bar, h.step, 20), seconds(h.length) * 0.9, pitch_of(h.interval),
                            level * h.velocity * human(bar, h.step, 20), brightness, h.pop && depth == 0, where);
            }
        } else if (depth == 2) {
            for (const Hit& h : turn ? kTurn : kMain) {
                if (h.step != 0 && h.step != 3 && h.step != 10 && h.step != 14) continue;
                synth::bass(m, at(bar, h.step, 20), seconds(h.length) * 0.9, pitch_of(h.interval) - (h.pop ? 12 : 0),
                            level * h.velocity, brightness, false, where);
            }
        } else if (depth == 3) {
            synth::bass(m, at(bar, 0, 20), seconds(9), r, level, brightness, false, where);
            synth::bass(m, at(bar, 10, 20), seconds(5), r + 7, level * 0.7f, brightness, false, where);
        } else if (pos % 2 == 0 || pos == 7) {
            synth::bass(m, at(bar, 0, 20), seconds(pos >= 6 ? 14 : 28), r, level * 0.9f, brightness, false, where);
        }
    }

    void keys(int bar, int pos, Section section, const Chord& chord) {
        const Placement left{-0.4f, 0.15f, 0.05f};
        if (depth <= 1) {
            // Chicken-scratch clav: a full chop then a muted one.
            static const std::array<std::pair<int, bool>, 8> kChops = {
                {{2, true}, {3, false}, {6, true}, {7, false}, {10, true}, {11, false}, {13, true}, {14, false}}};
            for (auto [s, full] : kChops) {
                if (depth == 1 && !full) continue;
                for (std::size_t i = 1; i < 4; ++i) {
                    const float v = (full ? 0.13f : 0.05f) * human(bar, s, 30 + static_cast<int>(i));
                    synth::clav(m, at(bar, s, 30), seconds(full ? 0.6 : 0.25), chord.voicing[i] + 12, v, left);
                }
            }
        } else if (depth == 2 && (pos % 2 == 0 || section == Section::Breakdown)) {
            for (std::size_t i = 1; i < 4; ++i) {
                synth::clav(m, at(bar, 2, 30), seconds(0.5), chord.voicing[i] + 12, 0.07f, {-0.5f, 0.45f, 0.3f});
            }
        }
        // Brass stabs on the top floor's big sections.
        if (depth == 0 && section == Section::HookBrass) {
            const Placement wide{0.2f, 0.25f, 0.0f};
            auto stab = [&](double step, double length, float v) {
                for (std::size_t i = 0; i < 4; ++i) {
                    synth::brass(m, at(bar, step, 40), seconds(length), chord.voicing[i] + 12,
                                 v * human(bar, static_cast<int>(step), 40),
                                 {i % 2 == 0 ? -wide.pan : wide.pan, wide.reverb, 0.0f});
                }
            };
            if (pos == 7) {
                stab(8, 1, 0.09f);
                stab(10, 0.7, 0.08f);
                stab(11, 1, 0.09f);
                stab(12, 3, 0.11f);
            } else if (pos % 2 == 0) {
                stab(0, 1.5, 0.1f);
                stab(3, 1, 0.08f);
            }
        }
    }

    void melody(int bar, int cycle, int pos, Section section) {
        const std::vector<Note>* phrase = nullptr;
        int transpose = 0;
        float level = 0.2f, brightness = 0.55f;
        Placement where{0.12f, 0.2f, 0.18f};
        switch (depth) {
        case 0:
            if (section == Section::Hook || section == Section::HookBrass) {
                phrase = &kHook[static_cast<std::size_t>(pos)];
            }
            if (section == Section::Verse) phrase = &kVerse[static_cast<std::size_t>(pos)];
            if (section == Section::Solo) {
                phrase = &kHook[static_cast<std::size_t>(pos)];
                transpose = 12;
                level = 0.13f;
                brightness = 0.75f;
            }
            break;
        case 1:
            if (cycle == 0 || cycle == 4 || cycle == 7) phrase = &kHook[static_cast<std::size_t>(pos)];
            if (section == Section::Verse) phrase = &kVerse[static_cast<std::size_t>(pos)];
            level = 0.16f;
            brightness = 0.3f;
            where = {0.2f, 0.35f, 0.3f};
            break;
        case 2:
            // Fragments of the hook, far away.
            if ((cycle == 0 || cycle == 4 || cycle == 7) && pos % 2 == 0) {
                phrase = &kHook[static_cast<std::size_t>(pos)];
            }
            level = 0.12f;
            brightness = 0.15f;
            where = {0.3f, 0.6f, 0.45f};
            break;
        case 3:
            if (section == Section::Verse && pos % 2 == 0) phrase = &kVerse[static_cast<std::size_t>(pos)];
            level = 0.09f;
            brightness = 0.05f;
            transpose = -12;
            where = {-0.3f, 0.7f, 0.4f};
            break;
        default: break;
        }
        if (phrase == nullptr) return;
        std::size_t count = phrase->size();
        if (depth == 2) count = std::min<std::size_t>(count, 4);
        for (std::size_t i = 0; i < count; ++i) {
            const Note& n = (*phrase)[i];
            const float v = level * human(bar, n.step, 50);
            synth::lead(m, at(bar, n.step, 50), seconds(n.length) * 0.85, n.pitch + transpose, v, brightness, where);
        }
    }

    // Bells and water drops, placed by a hash of the bar so every pass sounds the same.
    void cave_sounds(int bar, int pos, const Chord& chord) {
        const int loop_bar = loop_bar_of(bar);
        static const std::array<int, 6> kHigh = {76, 79, 81, 83, 86, 88};  // E minor pentatonic
        if (depth == 3 && pos % 2 == 0) {
            const std::size_t pick = static_cast<std::size_t>(jitter(loop_bar, 0, 60) * 4.0f) % 4;
            synth::bell(m, at(bar, 0, 60), chord.voicing[pick] + 24, 0.07f, {0.5f, 0.8f, 0.4f});
        }
        const int drops = depth == Content::kDeepestFloor ? 3 : 1;
        for (int d = 0; d < drops; ++d) {
            const int step = static_cast<int>(jitter(loop_bar, d, 61) * 16.0f) % 16;
            const std::size_t note = static_cast<std::size_t>(jitter(loop_bar, d, 62) * 6.0f) % kHigh.size();
            const float pan = jitter(loop_bar, d, 63) * 1.6f - 0.8f;
            synth::drip(m, at(bar, step, 61, d), kHigh[note], 0.1f, {pan, 0.9f, 0.35f});
        }
    }

    int depth;
    synth::Mixer& m;
    double start = 0.0, bar_frames = 0.0, step_frames = 0.0;
};

// ---------------------------------------------------------------------------------------------
// The title theme: a music-box melody over electric-piano arpeggios, E minor, 70 a minute.

constexpr double kTitleBpm = 70.0;
constexpr int kTitleBars = 16;

const std::array<std::array<int, 4>, kTitleBars> kTitleChords = {{
    {52, 55, 59, 64},
    {48, 52, 55, 60},
    {50, 55, 59, 62},
    {50, 54, 57, 62},  // Em C G D
    {52, 55, 59, 64},
    {48, 52, 55, 60},
    {48, 52, 57, 60},
    {47, 51, 54, 57},  // Em C Am B7
    {48, 52, 55, 60},
    {50, 55, 59, 62},
    {48, 52, 57, 60},
    {52, 55, 59, 64},  // C G Am Em
    {48, 52, 55, 60},
    {50, 54, 57, 62},
    {47, 51, 54, 57},
    {52, 55, 59, 64},  // C D B7 Em
}};
const std::array<int, kTitleBars> kTitleRoots = {40, 36, 43, 38, 40, 36, 45, 47, 36, 43, 45, 40, 36, 38, 47, 40};

// Eighth notes: a pitch, -1 to let the previous note ring, 0 for silence.
const std::array<std::array<int, 8>, kTitleBars> kTitleMelody = {{
    {76, -1, 71, 76, 79, -1, 78, 76},
    {76, -1, -1, -1, 79, -1, 81, -1},
    {83, -1, -1, 81, 79, -1, 78, -1},
    {78, -1, -1, -1, -1, -1, 0, 0},
    {76, -1, 71, 76, 79, -1, 78, 76},
    {76, -1, -1, -1, 84, -1, 83, 81},
    {81, -1, 79, -1, 76, -1, 72, -1},
    {75, -1, -1, -1, 78, -1, 71, -1},
    {79, -1, -1, 76, 84, -1, 83, -1},
    {83, -1, -1, 79, 74, -1, -1, -1},
    {72, -1, 76, -1, 81, -1, 79, 78},
    {79, -1, -1, -1, 76, -1, -1, -1},
    {76, -1, 79, -1, 84, -1, 83, 81},
    {81, -1, 78, -1, 74, -1, -1, -1},
    {75, -1, 78, -1, 81, -1, 79, 78},
    {76, -1, -1, -1, -1, -1, 0, 0},
}};

void title_bar(synth::Mixer& m, int bar, double bar_frames) {
    const int b = bar % kTitleBars;
    const double start = bar * bar_frames;
    const double eighth = bar_frames / 8.0;
    const double eighth_s = eighth / m.rate;
    const auto& chord = kTitleChords[static_cast<std::size_t>(b)];

    // Broken chords on the electric piano, gently swung.
    static const std::array<std::size_t, 8> kArp = {0, 2, 3, 2, 1, 2, 3, 2};
    for (int e = 0; e < 8; ++e) {
        const double t = start + (e + (e % 2 == 1 ? 0.08 : 0.0)) * eighth;
        const float v = (e % 2 == 0 ? 0.16f : 0.11f) * (0.93f + 0.14f * jitter(b, e, 1));
        const float pan = e % 2 == 0 ? -0.3f : 0.3f;
        synth::epiano(m, t, eighth_s * 1.6, chord[kArp[static_cast<std::size_t>(e)]], v, {pan, 0.35f, 0.0f});
    }
    // A soft floor under it.
    synth::bass(m, start, eighth_s * 7.6, kTitleRoots[static_cast<std::size_t>(b)], 0.32f, 0.04f, false,
                {0.0f, 0.1f, 0.0f});
    for (std::size_t i = 0; i < 4; ++i) {
        synth::pad(m, start, eighth_s * 7.8, chord[i] + 12, 0.035f, 0.2f,
                   {-0.6f + 0.4f * static_cast<float>(i), 0.6f, 0.0f});
    }

    // The melody on the music box, each note doubled an octave down by a soft lead.
    const auto& line = kTitleMelody[static_cast<std::size_t>(b)];
    for (int e = 0; e < 8; ++e) {
        if (line[static_cast<std::size_t>(e)] <= 0) continue;
        int held = 1;
        while (e + held < 8 && line[static_cast<std::size_t>(e + held)] == -1) ++held;
        const double t = start + e * eighth;
        synth::bell(m, t, line[static_cast<std::size_t>(e)], 0.2f * (0.95f + 0.1f * jitter(b, e, 2)),
                    {0.1f, 0.45f, 0.25f});
        synth::lead(m, t, eighth_s * held * 0.9, line[static_cast<std::size_t>(e)] - 12, 0.05f, 0.1f,
                    {-0.1f, 0.5f, 0.2f});
    }
}

}  // namespace

long loop_start_frame() { return std::lround(kLoopStartSeconds * kRate); }
long loop_end_frame() { return std::lround(kLoopEndSeconds * kRate); }

Track cave_track(int depth) {
    // One second beyond the loop's end, so the file is never shorter than the timeline.
    const long frames = loop_end_frame() + kRate;
    synth::Mixer mixer(kRate, frames);
    CaveSong song(depth, mixer);
    song.render();

    // Deeper floors echo longer in a bigger, darker, quieter hall.
    constexpr ByFloor kDelayFeedback = {0.3f, 0.38f, 0.45f, 0.5f, 0.55f};
    constexpr ByFloor kReverbRoom = {0.78f, 0.8f, 0.84f, 0.87f, 0.9f};
    constexpr ByFloor kReverbReturn = {0.22f, 0.3f, 0.4f, 0.5f, 0.6f};
    constexpr ByFloor kLowpassHz = {11000.0f, 6500.0f, 3800.0f, 2400.0f, 1500.0f};
    constexpr ByFloor kLoudnessDb = {-17.0f, -18.0f, -19.5f, -21.0f, -22.0f};
    synth::Mixer::Master master;
    const double beat = (kLoopEndSeconds - kLoopStartSeconds) / (kLoopBars * 4.0);
    master.delay_seconds = beat * 0.75;  // dotted eighth
    master.delay_feedback = kDelayFeedback[depth];
    master.reverb_room = kReverbRoom[depth];
    master.reverb_return = kReverbReturn[depth];
    master.lowpass_hz = kLowpassHz[depth];
    master.loudness_db = kLoudnessDb[depth];
    Track track{mixer.finish(master), {loop_start_frame(), loop_end_frame() - loop_start_frame()}};

    // The intro's first bar starts a few milliseconds before the file does; fade the edge.
    const long fade = kRate / 50;
    for (long f = 0; f < fade; ++f) {
        const float g = static_cast<float>(f) / static_cast<float>(fade);
        track.audio.samples[static_cast<std::size_t>(f) * 2] *= g;
        track.audio.samples[static_cast<std::size_t>(f) * 2 + 1] *= g;
    }
    return track;
}

Track title_track() {
    const double bar_frames = 4.0 * 60.0 / kTitleBpm * kRate;
    const long period = std::lround(bar_frames * kTitleBars);
    const long tail = kRate;
    // Play the theme twice and keep the second pass: it starts with the first pass's echoes
    // still ringing, exactly as it does after every jump back, so the loop is seamless.
    synth::Mixer mixer(kRate, 2 * period + tail);
    for (int bar = 0; bar < 2 * kTitleBars + 1; ++bar) title_bar(mixer, bar, static_cast<double>(period) / kTitleBars);
    synth::Mixer::Master master;
    master.delay_seconds = 60.0 / kTitleBpm * 0.75;
    master.delay_feedback = 0.3f;
    master.reverb_room = 0.86f;
    master.reverb_return = 0.35f;
    master.lowpass_hz = 9000.0f;
    master.loudness_db = -19.0f;
    StereoBuffer both = mixer.finish(master);
    Track track;
    track.audio.rate = kRate;
    track.audio.samples.assign(both.samples.begin() + static_cast<std::ptrdiff_t>(period) * 2, both.samples.end());
    track.loop = {0, period};
    return track;
}

}  // namespace music

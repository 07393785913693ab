#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct Mix_Chunk;
using Mix_Music = struct _Mix_Music;

// The game's only owner of the mixer: music tracks and samples, loaded on first use
// from content/ and kept until the Audio goes. A failed load is remembered as an empty
// entry, reported once and never retried. When the mixer cannot open, one line says that
// sound is off and why, and every load is skipped quietly.
class Audio {
public:
    struct Config {
        std::int32_t frequency = 22050;
        std::int32_t channels = 2;
        std::int32_t chunk_size = 1024;
        std::uint16_t format = 0x8010;  // AUDIO_S16LSB
        std::int32_t fade_ms = 500;
    };

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

    explicit Audio(const Config& config);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void play_sample(const std::string& name);
    // Plays name with a variant number 0..count-1 put before its last '.'.
    void play_random_sample(std::string name, int count);
    void stop_samples();
    // Does nothing when name is already the current track, even if it has ended meanwhile.
    void play_music(const std::string& name, bool loop);
    void stop_music();
    // Seeks the playing track to `seconds` from its start.
    void set_music_position(double seconds);
    // A track whose file is still on its way (Util::arriving) waits: play_music makes it
    // current and stops what played before, set_music_position says where it has got to, and
    // update, once a frame, starts it when the file is there, where its music has reached:
    // the wait counts play time only, so a pause (a hidden page) moves nothing on.
    bool music_waiting() const;
    void update();
    // level 0..10
    void music_volume(int level);
    bool music_playing() const;
    // Holds the music and the samples where they are, and lets them go on from there. A
    // second pause before the resume changes nothing.
    void pause();
    void resume();
    // Silences everything without stopping it: music plays on unheard, so that sound comes
    // back where it would have been. The volumes set meanwhile apply once sound is back.
    void set_muted(bool muted);

    Mix_Chunk* load_chunk(const std::string& name);
    Mix_Music* load_music(const std::string& name);

    // Milliseconds, read for the waiting track: SDL's own, unless a test puts a clock here.
    std::function<std::uint32_t()> ticks;

    Config config;
    std::map<std::string, ChunkPtr> samples;
    std::map<std::string, MusicPtr> tracks;
    std::string current_track;
    struct Waiting {
        std::string name;
        bool loop = false;
        double position = 0.0;    // seconds into the track at `since`
        std::uint32_t since = 0;  // play_ticks()
    };
    std::optional<Waiting> waiting;
    // Ticks less the time spent paused, standing still while paused.
    std::uint32_t play_ticks() const;
    bool paused = false;
    std::uint32_t paused_at = 0;     // ticks
    std::uint32_t paused_total = 0;  // ms spent paused before paused_at
    bool mixer_open = false;
    bool muted = false;
    int music_mix_volume = 128;  // the mixer's volume for music when not muted
};

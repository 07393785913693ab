#include "framework/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "framework/arrivals.h"
#include "framework/load_once.h"
#include "framework/util.h"

void Audio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

void Audio::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

Audio::Audio(const Config& config) : ticks([] { return SDL_GetTicks(); }), config(config) {
    // Mix_OpenAudio also starts SDL's audio if nobody has, so its reason covers a missing
    // driver as well as a missing or busy device.
    mixer_open = Mix_OpenAudio(config.frequency, config.format, config.channels, config.chunk_size) == 0;
    if (!mixer_open) std::fprintf(stderr, "Sound is off, unable to open audio: %s\n", Mix_GetError());
}

// Nothing may still be playing what is freed, and nothing may be freed after the mixer closes.
// A mixer that never opened has nothing to halt, and its channel list may be a closed one's.
Audio::~Audio() {
    if (mixer_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    samples.clear();
    tracks.clear();
    if (mixer_open) Mix_CloseAudio();
}

void Audio::play_sample(const std::string& name) { Mix_PlayChannelTimed(-1, load_chunk(name), 0, -1); }

void Audio::play_random_sample(std::string name, int count) {
    // Not worth a generator of its own: variants are cosmetic and need no replay.
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> pick(0, count < 1 ? 0 : count - 1);
    const std::string number = std::to_string(pick(generator));
    const std::size_t dot = name.rfind('.');
    name.insert(dot == std::string::npos ? name.size() : dot, number);
    play_sample(name);
}

void Audio::stop_samples() {
    if (mixer_open) Mix_HaltChannel(-1);
}

void Audio::play_music(const std::string& name, bool loop) {
    if (name == current_track) return;
    current_track = name;  // also on failure, so asking again stays quiet
    waiting.reset();
    if (mixer_open && Util::arriving(Util::content_path(name))) {
        // The player hears the music of where they are, or none until it comes.
        Mix_FadeOutMusic(config.fade_ms);
        waiting = Waiting{name, loop, 0.0, play_ticks()};
        return;
    }
    Mix_FadeInMusic(load_music(name), loop ? -1 : 0, config.fade_ms);
}

void Audio::stop_music() {
    Mix_FadeOutMusic(config.fade_ms);
    current_track.clear();
    waiting.reset();
}

void Audio::set_music_position(double seconds) {
    if (waiting) {
        waiting->position = seconds;
        waiting->since = play_ticks();
        return;
    }
    Mix_SetMusicPosition(seconds);
}

bool Audio::music_waiting() const { return waiting.has_value(); }

void Audio::update() {
    if (!waiting || Util::arriving(Util::content_path(waiting->name))) return;
    const Waiting track = *waiting;
    waiting.reset();
    Mix_Music* music = load_music(track.name);
    if (!music) return;
    double position = track.position + static_cast<double>(play_ticks() - track.since) / 1000.0;
    const double length = Mix_MusicDuration(music);
    if (length > 0.0 && position >= length) {
        if (!track.loop) return;  // it would have ended by now
        position = std::fmod(position, length);
    }
    Mix_FadeInMusicPos(music, track.loop ? -1 : 0, config.fade_ms, position);
}

void Audio::music_volume(int level) {
    music_mix_volume = level * MIX_MAX_VOLUME / 10;
    if (!muted) Mix_VolumeMusic(music_mix_volume);
}

bool Audio::music_playing() const { return Mix_PlayingMusic() == 1; }

std::uint32_t Audio::play_ticks() const { return (paused ? paused_at : ticks()) - paused_total; }

// The frame pauses on looking away, and the window's own event may have done so already.
void Audio::pause() {
    if (!paused) {
        paused = true;
        paused_at = ticks();
    }
    if (!mixer_open) return;
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void Audio::resume() {
    if (paused) {
        paused = false;
        paused_total += ticks() - paused_at;
    }
    if (!mixer_open) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

void Audio::set_muted(bool mute) {
    muted = mute;
    if (!mixer_open) return;
    Mix_VolumeMusic(muted ? 0 : music_mix_volume);
    Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
}

// Without a mixer every load would fail and blame a good file: sound is off, said once when the
// mixer would not open, and nothing is loaded.
Mix_Chunk* Audio::load_chunk(const std::string& name) {
    return load_once(samples, Util::content_path(name), [this](const std::string& path) {
        if (!mixer_open) return ChunkPtr();
        ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
        if (!chunk) std::fprintf(stderr, "Couldn't load sample %s: %s\n", path.c_str(), SDL_GetError());
        return chunk;
    });
}

Mix_Music* Audio::load_music(const std::string& name) {
    return load_once(tracks, Util::content_path(name), [this](const std::string& path) {
        if (!mixer_open) return MusicPtr();
        MusicPtr music(Mix_LoadMUS(path.c_str()));
        if (!music) std::fprintf(stderr, "Couldn't load music %s: %s\n", path.c_str(), SDL_GetError());
        return music;
    });
}

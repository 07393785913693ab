#include "framework/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/support/headless.h"
#include "tests/support/scoped_env.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        audio = std::make_unique<Audio>(Audio::Config{});
    }
    void TearDown() override {
        audio.reset();
        SDL_Quit();
    }

    ContentDir content;
    std::unique_ptr<Audio> audio;
};

TEST_F(AudioTest, MissingTrackIsReportedOnceAndStillBecomesCurrent) {
    testing::internal::CaptureStderr();
    audio->play_music("gone.ogg", true);
    audio->play_music("other.ogg", true);
    audio->play_music("gone.ogg", true);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "Couldn't load music content/gone.ogg: ";
    ASSERT_EQ(err.rfind(line, 0), 0u) << err;
    EXPECT_EQ(err.find(line, 1), std::string::npos) << "reported twice: " << err;
    EXPECT_EQ(audio->current_track, "gone.ogg");
    EXPECT_FALSE(audio->music_playing());
}

TEST_F(AudioTest, SameNameDoesNotRestartAndStopClearsIt) {
    content.write_wav("tune.wav");  // the mixer plays WAV as music too
    audio->play_music("tune.wav", true);
    EXPECT_TRUE(audio->music_playing());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);

    Mix_PauseMusic();
    audio->play_music("tune.wav", false);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "asking for the current track again must not restart it";
    Mix_ResumeMusic();

    audio->stop_music();
    EXPECT_EQ(audio->current_track, "");
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);

    audio->play_music("tune.wav", true);  // no longer current: starts again
    EXPECT_TRUE(audio->music_playing());
    EXPECT_EQ(audio->current_track, "tune.wav");
    EXPECT_EQ(audio->tracks.size(), 1u) << "loaded once";
}

// The browser build fetches the music after the title: a track not there yet is current,
// silent and unreported, and starts once a frame finds it arrived. A stop forgets it.
TEST_F(AudioTest, TrackStillOnItsWayWaitsQuietlyAndStartsWhenItArrives) {
    content.write_wav("tune.wav");
    content.write_wav("other.wav");
    audio->play_music("other.wav", true);
    const ArrivingLater late("tune.wav");
    testing::internal::CaptureStderr();
    audio->play_music("tune.wav", true);
    EXPECT_EQ(audio->current_track, "tune.wav");
    EXPECT_TRUE(audio->music_waiting());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT) << "the track before must not play on";
    audio->update();
    EXPECT_TRUE(audio->music_waiting());
    EXPECT_EQ(audio->tracks.count("content/tune.wav"), 0u) << "no miss may be remembered";

    late.arrive();
    audio->update();
    EXPECT_FALSE(audio->music_waiting());
    EXPECT_TRUE(audio->music_playing());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    EXPECT_EQ(audio->tracks.count("content/tune.wav"), 1u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const ArrivingLater later("late.wav");
    audio->play_music("late.wav", true);
    audio->stop_music();
    later.arrive();
    audio->update();
    EXPECT_FALSE(audio->music_waiting());
    EXPECT_EQ(audio->tracks.count("content/late.wav"), 0u) << "a stopped track is not started";
}

// A track that arrives while or after the page was hidden joins the music's timeline, which
// counts play time only: the paused span (paused twice over, by the window and the frame)
// moves it on by nothing, however long it was.
TEST_F(AudioTest, AWaitingTrackStartsWherePlayTimeAloneHasTakenIt) {
    std::uint32_t now = 10000;
    audio->ticks = [&now] { return now; };
    plant_music(*audio, "tune.ogg");
    struct Case {
        const char* what;
        bool arrives_while_paused;
    };
    for (const Case& c : {Case{"arrives after", false}, Case{"arrives while hidden", true}}) {
        SCOPED_TRACE(c.what);
        const ArrivingLater late("tune.ogg");
        audio->play_music("tune.ogg", true);
        ASSERT_TRUE(audio->music_waiting());
        audio->set_music_position(20.0);
        now += 3000;  // 3 s of play
        audio->pause();
        now += 60000;
        audio->pause();
        now += 60000;
        if (c.arrives_while_paused) late.arrive();
        audio->resume();
        now += 2000;  // 2 s more
        late.arrive();
        audio->update();
        ASSERT_TRUE(audio->music_playing());
        // This mixer reports whole seconds for WAV: 25 is far from the 145 that counted the pause.
        EXPECT_NEAR(Mix_GetMusicPosition(audio->tracks.at("content/tune.ogg").get()), 25.0, 1.5);
        audio->stop_music();
    }
}

TEST_F(AudioTest, VolumeLevelsScaleToTheMixer) {
    const std::pair<int, int> levels[] = {{10, 128}, {5, 64}, {1, 12}, {0, 0}, {7, 89}};
    for (const auto& [level, volume] : levels) {
        SCOPED_TRACE(level);
        audio->music_volume(level);
        EXPECT_EQ(Mix_VolumeMusic(-1), volume);
    }
}

// Mute leaves the music playing unheard, so it comes back where it would have been; a volume
// set while muted is the one heard after.
TEST_F(AudioTest, MuteSilencesWithoutStoppingAndKeepsTheVolumeSetMeanwhile) {
    plant_music(*audio, "tune.ogg");
    audio->play_music("tune.ogg", true);
    audio->music_volume(5);
    audio->set_muted(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(0, -1), 0) << "samples too";
    EXPECT_TRUE(audio->music_playing());
    EXPECT_EQ(Mix_PausedMusic(), 0) << "muted music runs on";
    audio->music_volume(7);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "still muted";
    audio->set_muted(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), 89);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

TEST_F(AudioTest, PauseHoldsTheMusicAndResumeLetsItGoOn) {
    plant_music(*audio, "tune.ogg");
    audio->play_music("tune.ogg", true);
    audio->pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(audio->current_track, "tune.ogg");
    audio->resume();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(audio->music_playing());
}

TEST_F(AudioTest, MissingSampleIsReportedOnce) {
    testing::internal::CaptureStderr();
    audio->play_sample("step.wav");
    audio->play_sample("step.wav");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(err.rfind("Couldn't load sample content/step.wav: ", 0), 0u) << err;
    EXPECT_EQ(err.find("Couldn't", 1), std::string::npos) << err;
    EXPECT_EQ(audio->samples.count("content/step.wav"), 1u);
}

TEST_F(AudioTest, RandomSamplePicksAVariantBeforeTheLastDot) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) audio->play_random_sample("hit.v2.wav", 3);
    audio->play_random_sample("ping.wav", 1);
    testing::internal::GetCapturedStderr();
    const std::set<std::string> allowed = {"content/hit.v20.wav", "content/hit.v21.wav", "content/hit.v22.wav",
                                           "content/ping0.wav"};
    for (const auto& [path, chunk] : audio->samples) EXPECT_TRUE(allowed.contains(path)) << path;
    EXPECT_EQ(audio->samples.count("content/ping0.wav"), 1u);
}

// No sound device: every track load used to fail and print "Unable to load music ...:
// Unrecognized audio format", blaming a good file. Now one line says sound is off and why, and
// loads are skipped quietly.
TEST(AudioWithoutDevice, SaysSoundIsOffOnceAndSkipsLoadsQuietly) {
    ContentDir content;
    content.write_wav("title.wav");
    content.write_wav("step.wav");
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "bogus");
        testing::internal::CaptureStderr();
        {
            Audio audio(Audio::Config{});  // the mixer starts SDL's audio itself, and cannot
            audio.play_music("title.wav", true);
            audio.play_sample("step.wav");
            audio.stop_samples();
            audio.play_music("gone.ogg", true);
            EXPECT_FALSE(audio.mixer_open);
            EXPECT_FALSE(audio.music_playing());
            EXPECT_EQ(audio.current_track, "gone.ogg");
            EXPECT_EQ(audio.tracks.size(), 2u) << "remembered, not retried";
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string prefix = "Sound is off, unable to open audio: ";
        ASSERT_EQ(err.rfind(prefix, 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line only: " << err;
        EXPECT_NE(err.find("bogus"), std::string::npos) << "SDL's reason: " << err;
        SDL_Quit();
    }

    // The same files with a device: they were good all along.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    testing::internal::CaptureStderr();
    {
        Audio audio(Audio::Config{});
        EXPECT_TRUE(audio.mixer_open);
        audio.play_music("title.wav", true);
        EXPECT_TRUE(audio.music_playing());
        EXPECT_NE(audio.load_chunk("step.wav"), nullptr);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SDL_Quit();
}

}  // namespace

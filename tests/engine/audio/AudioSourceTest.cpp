/*
 * Plays generated beeps through audio sources and checks that their state stays right with and
 * without a sound device. Several tests name a driver that doesn't exist, so the audio system runs
 * silent and the end of a clip is timed by scene frames. Another needs a device that opens and is
 * skipped otherwise. The driver name is read from the environment, so it has to be changed before
 * the audio system is initialised.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

using testing_support::TestScene;

// A short sine beep made in the test.
std::shared_ptr<AudioClip> Beep(float seconds, float hz = 440.0f) {
    const int rate = 22050;
    // The sample count is the length times the rate, cut to a whole number: 0.1 s at 22050 Hz
    // gives 2205 samples.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        // The sine stays within 8000 either way, well inside the 16-bit range, so the cast can't
        // overflow.
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * hz * static_cast<double>(i) / rate));
    }
    return AudioClip::FromSamples("beep", samples, rate);
}

// Opens the device (SDL's dummy driver in CI) or runs silent with the named driver.
class AudioPlayback : public ::testing::Test {
protected:
    void TearDown() override {
        // The test body's scene and sources are already destroyed when this runs, so no source
        // outlives the audio system.
        AudioSystem::Shutdown();
        if (restoreDriver) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    }
    void UseMissingDevice() {
        const char* current = std::getenv("SDL_AUDIODRIVER");
        restoreDriver = current != nullptr;
        // Copied now because setenv may invalidate the pointer from getenv. The null check
        // matters, since a std::string can't be built from null.
        if (current != nullptr) savedDriver = current;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    bool restoreDriver = false;
    std::string savedDriver;
};

TEST_F(AudioPlayback, WithoutADeviceSourcesAreSilentButKeepTheirState) {
    UseMissingDevice();
    int warnings = 0;
    const int sink = Debug::AddSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    EXPECT_FALSE(AudioSystem::Initialise());
    EXPECT_TRUE(AudioSystem::IsSilent());
    Debug::RemoveSink(sink);
    // A missing device may be reported once at most, and as a warning, not as a flood of messages.
    EXPECT_LE(warnings, 1);

    TestScene scene;
    AudioSource& source = scene.Add<AudioSource>();
    auto clip = Beep(0.1f);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->GetLength(), 0.1f, 1e-3f);
    source.SetClip(clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(clip, 0.5f);
    source.Pause();
    // A paused source counts as not playing, so callers need IsPaused to tell it from a stopped
    // one.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioPlayback, SilentClipEndsAfterItsLength) {
    UseMissingDevice();
    AudioSystem::Initialise();
    TestScene scene;
    AudioSource& source = scene.Add<AudioSource>();
    // 0.05 s lasts three frames of 1/60 s. The source must still play after one frame and be
    // finished after eleven.
    source.SetClip(Beep(0.05f));
    source.Play();
    scene.StepFrames(1);
    EXPECT_TRUE(source.IsPlaying());
    scene.StepFrames(10);   // the host's frames are 1/60 s of unscaled time each
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.0f, 1e-6f) << "a stopped clip reports no position";
}

TEST_F(AudioPlayback, DeviceSourcePlaysStopsAndFollowsItsGroup) {
    if (!AudioSystem::Initialise()) GTEST_SKIP() << "no audio driver at all here (not even SDL's dummy one)";
    AudioMixer mixer("GameMixer");
    AudioMixerGroup& effects = mixer.AddGroup("SFX");
    mixer.ExposeParameter("VolumeSoundEfx", effects);

    TestScene scene;
    AudioSource& source = scene.Add<AudioSource>();
    source.SetOutputAudioMixerGroup(&effects);
    EXPECT_EQ(source.GetOutputAudioMixerGroup(), &effects);
    source.SetClip(Beep(2.0f));
    ASSERT_NE(source.GetClip()->GetChunk(), nullptr);
    source.SetLoop(false);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(mixer.SetFloat("VolumeSoundEfx", -80.0f));   // silenced, still playing
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // More one-shots than channels: the channel count grows instead of dropping sounds.
    auto shot = Beep(1.0f, 880.0f);
    // No frame is stepped in between, so these one-second beeps all overlap and need four channels
    // more than there are at the start. The Play that follows has to find a channel as well.
    for (int i = 0; i < AudioSystem::INITIAL_CHANNELS + 4; ++i) source.PlayOneShot(shot);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioPlayback, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    UseMissingDevice();
    AudioSystem::Initialise();
    TestScene scene;
    GameObject& object = scene.AddObject("Music");
    // Inactive while it is set up, so that the clip, loop and play-on-awake settings are in place
    // before the source is first enabled.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(Beep(0.5f));
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    object.SetActive(true);
    // Nothing called Play here; activating the object started the clip.
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    // A looping clip doesn't end by itself, so only the deactivation can have stopped it.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, BadClipsAreRefusedWithAnError) {
    AudioSystem::Initialise();
    int errors = 0;
    const int sink = Debug::AddSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    EXPECT_EQ(AudioClip::Load("/nonexistent/sound.wav"), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("empty", {}, 22050), nullptr);
    // One valid sample, so the rate of 0 is the only reason left to refuse this clip.
    const int16_t one[1] = {0};
    EXPECT_EQ(AudioClip::FromSamples("bad rate", one, 0), nullptr);
    Debug::RemoveSink(sink);
    // One error for each refused clip: the missing file, the empty sample list and the zero rate.
    EXPECT_EQ(errors, 3);

    TestScene scene;
    AudioSource& source = scene.Add<AudioSource>();
    source.Play();   // no clip: nothing, no crash
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    source.SetVolume(std::nanf(""));
    // NaN must not be kept as a volume, and the 3 set below is limited to 1.
    EXPECT_EQ(source.GetVolume(), 1.0f);
    source.SetVolume(3.0f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
}

}  // namespace
}  // namespace engine

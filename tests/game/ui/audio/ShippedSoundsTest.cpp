// The shipped sounds: every file the audio settings name decodes, stays small, and every music
// track loops without a click where its end meets its start.
#include "SourcePaths.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "game/ui/audio/AudioSettings.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kuvo {
namespace {

// Decodes the shipped sound files through a real audio device and checks their length, size and
// loop point. SetUp opens the device and then loads the settings, whose file names both tests walk
// through; TearDown closes the device. The order matters because clips are decoded while the mixer
// is open, and the loop test reads samples in the mixer's own format. A skip in SetUp leaves the
// settings at their defaults, and the test body does not run.
class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::AudioSystem::Initialise()) GTEST_SKIP() << "no audio driver here, not even SDL's dummy one";
        settings = *AudioSettings::Load(GAME_CONTENT_DIR);
    }
    void TearDown() override { engine::AudioSystem::Shutdown(); }

    static std::filesystem::path PathOf(const std::string& file) {
        return std::filesystem::path(GAME_CONTENT_DIR) / file;
    }

    AudioSettings settings;
};

// Effects from three places are gathered into one list so they share the same limits: 0.02 to 2
// seconds and under 32 × 1024 = 32768 bytes. Music must last over 8 seconds and stay under 204800
// bytes. The null check is an ASSERT because the next line dereferences the clip.
TEST_F(ShippedSounds, EveryClipDecodesAndIsSmall) {
    std::vector<std::string> effects{settings.clickClip};
    for (const auto& clip : settings.ListSFXAudio) effects.push_back(clip.clipFile);
    for (const auto& clip : settings.ListSFXEffect) effects.push_back(clip.clipFile);
    for (const std::string& file : effects) {
        const auto clip = engine::AudioClip::Load(PathOf(file).string());
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_GT(clip->GetLength(), 0.02f) << file;
        EXPECT_LT(clip->GetLength(), 2.0f) << file << ": an effect is short";
        EXPECT_LT(std::filesystem::file_size(PathOf(file)), 32u * 1024u) << file;
    }
    for (const auto& track : settings.ListMusicAudio) {
        const auto clip = engine::AudioClip::Load(PathOf(track.clipFile).string());
        ASSERT_NE(clip, nullptr) << track.clipFile;
        EXPECT_GT(clip->GetLength(), 8.0f) << track.clipFile;
        EXPECT_LT(std::filesystem::file_size(PathOf(track.clipFile)), 200u * 1024u) << track.clipFile;
    }
}

TEST_F(ShippedSounds, MusicLoopsWithoutAClick) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // The raw buffer is read as int16_t below, so any other device format would give meaningless
    // steps.
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const auto& track : settings.ListMusicAudio) {
        const auto clip = engine::AudioClip::Load(PathOf(track.clipFile).string());
        ASSERT_NE(clip, nullptr);
        const auto* chunk = static_cast<const Mix_Chunk*>(clip->GetChunk());
        ASSERT_NE(chunk, nullptr);
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes. In stereo a frame takes 2 × 2 = 4 bytes, so 4000 bytes hold 1000
        // frames.
        const size_t frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
        ASSERT_GT(frames, 1000u);
        // The biggest step between neighbouring samples inside the track, ignoring the rarest
        // 0.1 %: the step from the last sample back to the first must be no bigger.
        std::vector<int> steps;
        steps.reserve(frames);
        // Multiplying by the channel count stays on the first channel, so a left sample is never
        // compared with a right one. The subtraction is done in int, so even 32767 − (−32768) =
        // 65535 fits.
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(samples[i * channels] - samples[(i - 1) * channels]));
        // A partial sort is enough, as one rank is read. With 44100 frames there are 44099 steps
        // and the index is 44054, which leaves the 44 largest steps above it.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
        const int typical = steps[steps.size() * 999 / 1000];
        const int seam = std::abs(samples[0] - samples[(frames - 1) * channels]);
        EXPECT_LE(seam, typical) << track.clipFile << " clicks where it loops";
    }
}

}  // namespace
}  // namespace kuvo

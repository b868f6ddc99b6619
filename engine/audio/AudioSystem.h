#pragma once
// The audio device. Without one (no sound card, CI, or a driver that fails to open) the game
// runs silent: sources still keep their play state and timing, but nothing is mixed.
#include <cstdint>

namespace engine {

class AudioMixerGroup;

class AudioSystem {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int INITIAL_CHANNELS = 32;

    // Opens the device. False (one warning in the log) when it can't: audio is silent then.
    // Calling it again while open does nothing and answers true.
    static bool Initialise();
    static void Shutdown();
    static bool IsOpen();
    static bool IsSilent() { return !IsOpen(); }

    // Channel bookkeeping for sources. A voice id names one play of one source; a channel is
    // still that voice's while it plays and no later play has taken it.
    struct Voice {
        int Channel = -1;
        uint64_t Id = 0;
    };
    // Starts a chunk (Mix_Chunk) on a free channel, growing the channel count when all are busy.
    static Voice Start(void* chunk, int loops, float baseVolume, const AudioMixerGroup* group);
    static bool IsVoicePlaying(const Voice& voice);
    static void StopVoice(const Voice& voice);
    static void PauseVoice(const Voice& voice, bool paused);
    static void SetVoiceVolume(const Voice& voice, float baseVolume, const AudioMixerGroup* group);
    // Re-applies mixer group gains to every playing voice (a group's volume changed).
    static void RefreshVolumes();
    // Forgets a group that is going away, so no voice keeps pointing at it.
    static void ForgetGroup(const AudioMixerGroup* group);
};

}  // namespace engine

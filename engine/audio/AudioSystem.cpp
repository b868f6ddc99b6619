/*
 * Plays sound chunks through SDL_mixer and tracks which play holds each mixer channel. Start puts
 * a chunk on a channel, stamps that channel with a fresh voice id and hands back channel and id
 * together; the other voice calls act only while that id still matches the stamp. All calls share
 * one state object, whose channel entries also keep the volume asked for and the mixer group, so
 * gains can be worked out again later. Nothing plays until Initialise has succeeded.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

struct ChannelState {
    uint64_t Owner = 0;                      // voice id that last started here
    float BaseVolume = 1.0f;
    const AudioMixerGroup* Group = nullptr;
};

struct State {
    bool open = false;
    bool warned = false;
    // Starts at 1 because 0 marks a channel that no voice has used. Shutdown doesn't reset it, so
    // a voice from before a restart can't match a new one.
    uint64_t nextVoice = 1;
    std::vector<ChannelState> channels;
};

State& S() {
    static State state;
    return state;
}

int ToMixVolume(float baseVolume, const AudioMixerGroup* group) {
    // A NaN would pass through the clamps and leave lround without a defined result, so a volume
    // that isn't finite counts as silence. With base 0.5 and group gain 0.5 the result is 0.25 *
    // 128 = 32.
    float gain = std::isfinite(baseVolume) ? std::clamp(baseVolume, 0.0f, 1.0f) : 0.0f;
    if (group != nullptr) gain *= group->GetGain();
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool Owns(const AudioSystem::Voice& voice) {
    const State& s = S();
    // The range test must come before the lookup: a default voice has channel -1, and after
    // Shutdown the list is empty.
    return s.open && voice.Channel >= 0 && voice.Channel < static_cast<int>(s.channels.size())
           && s.channels[static_cast<size_t>(voice.Channel)].Owner == voice.Id;
}

}  // namespace

bool AudioSystem::Initialise() {
    State& s = S();
    if (s.open) return true;
    auto fail = [&](const char* what) {
        if (!s.warned) Debug::LogWarningFormat("No audio device ({}: {}); sound is off", what, SDL_GetError());
        // Stays set, so later failed attempts answer false without another log line.
        s.warned = true;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio start");
    if (Mix_OpenAudio(SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        // SDL counts subsystem starts, so the one made above is given back when the device won't
        // open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("device open");
    }
    Mix_AllocateChannels(INITIAL_CHANNELS);
    s.channels.assign(INITIAL_CHANNELS, ChannelState());
    s.open = true;
    return true;
}

void AudioSystem::Shutdown() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.channels.clear();
}

bool AudioSystem::IsOpen() { return S().open; }

AudioSystem::Voice AudioSystem::Start(void* chunk, int loops, float baseVolume, const AudioMixerGroup* group) {
    State& s = S();
    Voice voice;
    if (!s.open || chunk == nullptr) return voice;
    auto* mixChunk = static_cast<Mix_Chunk*>(chunk);
    int channel = Mix_PlayChannel(-1, mixChunk, loops);
    if (channel < 0) {
        // Every channel busy: add more rather than drop the sound.
        const int count = static_cast<int>(s.channels.size());
        Mix_AllocateChannels(count * 2);
        s.channels.resize(static_cast<size_t>(count) * 2);
        // The first added channel has index count: with 32 busy the mixer grows to 64 and the
        // sound goes on channel 32.
        channel = Mix_PlayChannel(count, mixChunk, loops);
    }
    if (channel < 0) {
        Debug::LogWarningFormat("Audio: can't start a sound: {}", Mix_GetError());
        return voice;
    }
    if (channel >= static_cast<int>(s.channels.size())) s.channels.resize(static_cast<size_t>(channel) + 1);
    voice.Channel = channel;
    voice.Id = s.nextVoice++;
    // Replacing the owner ends any earlier voice's hold on this channel; its later stop, pause or
    // volume calls do nothing.
    s.channels[static_cast<size_t>(channel)] = ChannelState{voice.Id, baseVolume, group};
    Mix_Volume(channel, ToMixVolume(baseVolume, group));
    return voice;
}

// Ownership alone isn't enough, since the owner stays recorded after a sound ends. A paused voice
// still counts as playing, because Mix_Playing ignores pauses.
bool AudioSystem::IsVoicePlaying(const Voice& voice) { return Owns(voice) && Mix_Playing(voice.Channel) != 0; }

void AudioSystem::StopVoice(const Voice& voice) {
    if (Owns(voice)) Mix_HaltChannel(voice.Channel);
}

void AudioSystem::PauseVoice(const Voice& voice, bool paused) {
    if (!Owns(voice)) return;
    if (paused) Mix_Pause(voice.Channel);
    else Mix_Resume(voice.Channel);
}

void AudioSystem::SetVoiceVolume(const Voice& voice, float baseVolume, const AudioMixerGroup* group) {
    if (!Owns(voice)) return;
    ChannelState& state = S().channels[static_cast<size_t>(voice.Channel)];
    // Both inputs are stored, not just the result, so RefreshVolumes can recompute the volume when
    // a group's gain changes.
    state.BaseVolume = baseVolume;
    state.Group = group;
    Mix_Volume(voice.Channel, ToMixVolume(baseVolume, group));
}

void AudioSystem::RefreshVolumes() {
    State& s = S();
    if (!s.open) return;
    for (size_t i = 0; i < s.channels.size(); ++i) {
        const ChannelState& state = s.channels[i];
        if (state.Owner != 0) Mix_Volume(static_cast<int>(i), ToMixVolume(state.BaseVolume, state.Group));
    }
}

void AudioSystem::ForgetGroup(const AudioMixerGroup* group) {
    for (ChannelState& state : S().channels) {
        // The mixer volume isn't touched here; the group's gain drops out at the next refresh.
        if (state.Group == group) state.Group = nullptr;
    }
}

}  // namespace engine

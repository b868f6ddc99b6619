/*
 * Drives one main voice and a list of one-shot voices through AudioSystem, and keeps its own clock
 * beside them. Play, Pause and UnPause maintain startedAt and pausedAt, from which GetTime works
 * out the position and IsPlaying answers when there is no chunk to play. Volume, mute and group
 * changes all go through ApplyVolume, which updates voices that are already running.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

double AudioSource::Now() const { return Time::UnscaledTimeSinceStart(); }

float AudioSource::EffectiveVolume(float scale) const { return mute ? 0.0f : volume * scale; }

void AudioSource::ApplyVolume() {
    const AudioMixerGroup* group = GetOutputAudioMixerGroup();
    AudioSystem::SetVoiceVolume(voice, EffectiveVolume(), group);
    for (const OneShot& shot : oneShots) AudioSystem::SetVoiceVolume(shot.Voice, EffectiveVolume(shot.Scale), group);
}

void AudioSource::SetVolume(float value) {
    if (std::isnan(value)) return;
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyVolume();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    // Held weakly, so once the group's mixer is gone the source simply has no group.
    output = group != nullptr ? group->weak_from_this() : std::weak_ptr<AudioMixerGroup>();
    ApplyVolume();
}

void AudioSource::Play() {
    AudioSystem::StopVoice(voice);
    voice = {};
    if (!clip) {
        started = false;
        return;
    }
    // SetClip may replace clip during playback, so this second reference keeps the sounding chunk
    // alive.
    playingClip = clip;
    started = true;
    paused = false;
    startedAt = Now();
    // A loop count of -1 repeats without end, 0 plays once.
    voice = AudioSystem::Start(clip->GetChunk(), loop ? -1 : 0, EffectiveVolume(), GetOutputAudioMixerGroup());
}

void AudioSource::Stop() {
    AudioSystem::StopVoice(voice);
    voice = {};
    for (const OneShot& shot : oneShots) AudioSystem::StopVoice(shot.Voice);
    oneShots.clear();
    started = false;
    paused = false;
    playingClip.reset();
}

void AudioSource::Pause() {
    if (!started || paused) return;
    paused = true;
    pausedAt = Now();
    AudioSystem::PauseVoice(voice, true);
    for (const OneShot& shot : oneShots) AudioSystem::PauseVoice(shot.Voice, true);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    // Moves the start forward by the time spent paused: started at 10, paused at 12, resumed at 20
    // gives 18, so playback time continues from 2.
    startedAt += Now() - pausedAt;
    AudioSystem::PauseVoice(voice, false);
    for (const OneShot& shot : oneShots) AudioSystem::PauseVoice(shot.Voice, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Drops finished one-shots first, which releases their clips and keeps the list from growing.
    std::erase_if(oneShots, [](const OneShot& shot) { return !AudioSystem::IsVoicePlaying(shot.Voice); });
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    const AudioSystem::Voice started = AudioSystem::Start(oneShot->GetChunk(), 0, EffectiveVolume(scale),
                                                          GetOutputAudioMixerGroup());
    if (started.Id != 0) oneShots.push_back({started, scale, oneShot});
}

bool AudioSource::IsPlaying() const {
    if (!started || paused) return false;
    if (AudioSystem::IsOpen() && playingClip && playingClip->GetChunk() != nullptr) return AudioSystem::IsVoicePlaying(voice);
    // Silent: follow the clock.
    return loop || (playingClip && Now() - startedAt < playingClip->GetLength());
}

float AudioSource::GetTime() const {
    // IsPlaying is false during a pause, so paused is tested separately to keep reporting the
    // frozen position.
    if (!started || !playingClip || (!paused && !IsPlaying())) return 0.0f;
    const double elapsed = (paused ? pausedAt : Now()) - startedAt;
    const double length = playingClip->GetLength();
    if (length <= 0.0) return 0.0f;
    // With a 4-second clip and 10 seconds elapsed, a loop reports 2 and a single play stops at 4.
    return static_cast<float>(loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

void AudioSource::OnEnable() {
    // OnDisable stops everything, so enabling again starts the clip from its beginning rather than
    // resuming it.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine

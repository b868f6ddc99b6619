/*
 * Plays one clip either through the controller's shared channels or on a source of its own, as
 * useOwnSource decides. The shared way passes isLoop on for music only; an effect goes out without
 * it. Stop reaches just the object's own source, not a sound handed to a shared channel.
 */
#include "game/ui/audio/AudioSinglePlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/save/DataManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/audio/AudioPlay.h"

namespace kuvo {

void AudioSinglePlay::Awake() {
    engine::AudioSource* source = GetGameObject().GetComponent<engine::AudioSource>();
    if (source == nullptr && useOwnSource) source = &GetGameObject().AddComponent<engine::AudioSource>();
    _audioSource = engine::Handle<engine::AudioSource>(source);
}

void AudioSinglePlay::OnEnable() {
    if (isPlayOnWake) PlayAudio();
}

void AudioSinglePlay::PlayAudio() {
    if (!audioClip) return;
    if (!useOwnSource) {
        if (audioType == AudioType::Music)
            AudioController::Play(audioClip, isLoop);
        else
            AudioController::PlaySFX(audioClip);
        return;
    }
    engine::AudioSource* source = _audioSource.Resolve();
    if (source == nullptr) return;
    // Looked up at each play, so the routing follows the effect channel that exists now; without
    // one the source keeps its group.
    if (const AudioPlay* effects = AudioController::sfxAudioPlay();
        effects != nullptr && effects->getAudioSource() != nullptr)
        source->SetOutputAudioMixerGroup(effects->getAudioSource()->GetOutputAudioMixerGroup());
    source->SetVolume(SaveLoadSystem::DataManager::settingDB.SFXVolume);
    // A loop has to be the source's main clip, because a one-shot plays once regardless of the
    // loop flag.
    if (isLoop) {
        source->SetClip(audioClip);
        source->SetLoop(true);
        source->Play();
    } else {
        source->PlayOneShot(audioClip);
    }
}

void AudioSinglePlay::Stop() {
    if (engine::AudioSource* source = _audioSource.Resolve()) source->Stop();
}

}  // namespace kuvo

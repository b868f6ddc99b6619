/*
 * Drives one audio source as a sound channel. Awake looks the source up and subscribes to the
 * shared pause event; Start waits for the controller and then applies the saved volume. Calls that
 * touch the source resolve its handle again and do nothing when it is gone. Fades move the
 * source's own volume, while one-shots are gated by the saved volume, so a running fade doesn't
 * decide whether an effect starts.
 */
#include "game/ui/audio/AudioPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/save/DataManager.h"
#include "game/ui/audio/AudioController.h"

namespace kuvo {

namespace {
// With three clips, 0 to 2 pass while -1 and 3 fail; an empty list refuses every index.
bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }
}  // namespace

void AudioPlay::Awake() {
    _audioSource = engine::Handle<engine::AudioSource>(GetGameObject().GetComponent<engine::AudioSource>());
    pauseHook = AudioController::audioPause.AddListener(*this, [this](bool isPause) { PauseSound(isPause); });
}

void AudioPlay::Start() { StartRoutine(ApplyVolumeRoutine()); }

engine::Routine AudioPlay::ApplyVolumeRoutine() {
    // Waits so that the volume isn't taken from the settings record before the controller is
    // initialized.
    co_await engine::WaitUntil([] { return AudioController::IsInitialized; });
    SoundVolumeChange(Volume());
}

float AudioPlay::Volume() const {
    const auto& settings = SaveLoadSystem::DataManager::settingDB;
    return audioType == AudioType::Music ? settings.MusicVolume : settings.SFXVolume;
}

// Unlike a one-shot, the main clip starts whatever the saved volume is, so a looping track started
// at 0 keeps running and is heard once the volume is raised.
void AudioPlay::Play(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop) {
    engine::AudioSource* source = getAudioSource();
    if (source == nullptr) return;
    source->SetClip(clip);
    source->SetLoop(isLoop);
    source->Play();
}

void AudioPlay::Play(int soundIndex, bool isLoop) {
    if (InRange(soundIndex, listAudio.size())) Play(listAudio[static_cast<size_t>(soundIndex)], isLoop);
}

bool AudioPlay::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = getAudioSource();
    if (!AudioController::isAudioEnable || Volume() <= SILENT_VOLUME || !GetGameObject().IsActiveInHierarchy() ||
        source == nullptr || !clip)
        return false;
    source->PlayOneShot(clip);
    return true;
}

bool AudioPlay::PlayOneShot(int soundIndex) {
    return InRange(soundIndex, listAudio.size()) && PlayOneShot(listAudio[static_cast<size_t>(soundIndex)]);
}

void AudioPlay::StopSound() {
    if (engine::AudioSource* source = getAudioSource()) source->Stop();
}

// A pause or resume that arrives while audio is off or the object is inactive is dropped, not kept
// for later.
void AudioPlay::PauseSound(bool isPause) {
    engine::AudioSource* source = getAudioSource();
    if (!AudioController::isAudioEnable || !GetGameObject().IsActiveInHierarchy() || source == nullptr) return;
    if (isPause)
        source->Pause();
    else
        source->UnPause();
}

void AudioPlay::SoundVolumeChange(float value) {
    if (engine::AudioSource* source = getAudioSource()) source->SetVolume(value);
}

void AudioPlay::FadeTo(float volume, float duration, std::function<void()> callback) {
    engine::AudioSource* source = getAudioSource();
    // The callback is dropped too: without a source it never runs, so a caller can't count on it.
    if (source == nullptr) return;
    auto& tween = engine::Tweens::ToProperty(
        *source, [](engine::AudioSource& s) { return s.GetVolume(); },
        [](engine::AudioSource& s, const float& v) { s.SetVolume(v); }, volume, duration);
    if (callback) tween.OnComplete(std::move(callback));
}

void AudioPlay::DOFadeOut(float duration, std::function<void()> callback) {
    FadeTo(0.0f, duration, std::move(callback));
}

void AudioPlay::DOFadeIn(float duration, std::function<void()> callback) {
    // The target is read once, when the fade starts; a volume saved during the fade doesn't move
    // it.
    FadeTo(Volume(), duration, std::move(callback));
}

engine::AudioSource* AudioPlay::getAudioSource() const { return _audioSource.Resolve(); }

std::shared_ptr<engine::AudioClip> AudioPlay::CurrentClip() const {
    const engine::AudioSource* source = getAudioSource();
    return source != nullptr ? source->GetClip() : nullptr;
}

bool AudioPlay::isPlaying() const {
    const engine::AudioSource* source = getAudioSource();
    return source != nullptr && source->IsPlaying();
}

}  // namespace kuvo

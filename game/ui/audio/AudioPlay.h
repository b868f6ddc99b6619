#pragma once
// One audio channel (music or effects): the audio source on its object, the volume of its kind
// from the settings record, and the pause hook. Plays a main clip (looping or not) and one-shots
// over it; a one-shot is silent while audio is off, the channel's volume is 0.05 or lower, its
// object is inactive or it has no source.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "game/ui/audio/AudioType.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

namespace kuvo {

class AudioPlay final : public engine::Component {
public:
    static constexpr float SILENT_VOLUME = 0.05f;  // at or below it a one-shot is not played

    AudioType audioType = AudioType::SFX;                       // authored: which volume applies
    std::vector<std::shared_ptr<engine::AudioClip>> listAudio;  // authored: clips played by index

    void Awake() override;
    void Start() override;

    // Sets the main clip and its looping and plays it from the start.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop);
    void Play(int soundIndex, bool isLoop);  // nothing for an index outside listAudio
    // True when the one-shot was started (the rules above let it).
    bool PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    bool PlayOneShot(int soundIndex);  // false for an index outside listAudio
    bool PlayOneShotClip(const std::shared_ptr<engine::AudioClip>& clip) { return PlayOneShot(clip); }
    void StopSound();
    // Pauses (true) or resumes (false) the source while audio is on and the object is active.
    void PauseSound(bool isPause);
    void SoundVolumeChange(float value);
    // Fades the source volume to 0, or to the channel's Volume, over `duration` seconds of game
    // time; `callback` runs when the fade ends.
    void DOFadeOut(float duration, std::function<void()> callback = {});
    void DOFadeIn(float duration, std::function<void()> callback = {});

    engine::AudioSource* getAudioSource() const;
    std::shared_ptr<engine::AudioClip> CurrentClip() const;
    bool isPlaying() const;
    // The settings record's music volume for a music channel, else its effect volume.
    float Volume() const;

private:
    engine::Routine ApplyVolumeRoutine();
    void FadeTo(float volume, float duration, std::function<void()> callback);

    engine::Handle<engine::AudioSource> _audioSource;
    engine::Subscription pauseHook;
};

}  // namespace kuvo

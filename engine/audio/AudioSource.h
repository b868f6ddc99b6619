#pragma once
// Plays clips on its object: one main clip (looping or not) and any number of one-shots
// over it. Routed through a mixer group whose gain multiplies the source volume. With no
// audio device it stays silent but keeps its state: a non-looping clip stops playing once
// its length has passed, so game code waiting on it carries on.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> value) { clip = std::move(value); }
    bool GetLoop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float GetVolume() const { return volume; }
    void SetVolume(float value);                  // clamped to [0, 1]; NaN ignored
    bool GetMute() const { return mute; }
    void SetMute(bool value);
    bool GetPlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    AudioMixerGroup* GetOutputAudioMixerGroup() const { return output.lock().get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    // Starts the clip from the beginning (restarting it when it plays). Nothing without a clip.
    void Play();
    void Stop();                                  // the clip and every one-shot
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    bool IsPlaying() const;                       // the main clip, not paused
    bool IsPaused() const { return paused; }
    float GetTime() const;                        // seconds into the main clip

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume(float scale = 1.0f) const;
    void ApplyVolume();
    double Now() const;

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioClip> playingClip;      // kept alive while its chunk plays
    std::weak_ptr<AudioMixerGroup> output;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;
    bool playOnAwake = false;

    bool started = false;                        // Play was called and not stopped
    bool paused = false;
    double startedAt = 0.0;                      // unscaled seconds
    double pausedAt = 0.0;
    AudioSystem::Voice voice;
    struct OneShot { AudioSystem::Voice Voice; float Scale; std::shared_ptr<AudioClip> Clip; };
    std::vector<OneShot> oneShots;
};

}  // namespace engine

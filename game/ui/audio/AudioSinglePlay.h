#pragma once
// A scene object that plays one clip of its own: through the shared channels (an effect as a
// one-shot, music on the music channel without a fade), or through its own audio source routed
// to the effect group at the effect volume. With isPlayOnWake it plays each time it is enabled.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/audio/AudioType.h"

#include <memory>

namespace engine {
class AudioSource;
}

namespace kuvo {

class AudioSinglePlay final : public engine::Component {
public:
    // Authored.
    AudioType audioType = AudioType::SFX;
    std::shared_ptr<engine::AudioClip> audioClip;
    bool isLoop = false;
    bool isPlayOnWake = false;
    bool useOwnSource = false;  // play on the audio source of this object (added when missing)

    void Awake() override;
    void OnEnable() override;

    // Nothing without a clip.
    void PlayAudio();
    // Stops this object's own source.
    void Stop();

private:
    engine::Handle<engine::AudioSource> _audioSource;
};

}  // namespace kuvo

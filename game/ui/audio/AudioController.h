#pragma once
// Music and sound effects. One persistent instance lives in the load scene; every operation is
// static and does nothing (silently) while no instance exists or audio is switched off.
#include "game/core/types/BGMType.h"
#include "game/ui/audio/SFXEffectType.h"

#include "engine/core/SingletonBehaviour.h"

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace kuvo {

class AudioController : public engine::PersistentSingleton<AudioController> {
public:
    // Music, with a fade between tracks.
    static void PlayMenuMusic();
    static void PlayBGM(BGMType type);
    static void StopGameMusic();

    // One-shot effects on the effect channel; silent when switched off, the clip is missing, the
    // effect volume is 0.05 or lower, or the audio object is inactive.
    static void PlaySFX(const std::shared_ptr<engine::AudioClip>& clip);
    static void PlaySFX(std::string_view sfxName);
    static void PlayEffectSFX(SFXEffectType type);
    static void PlayClick();
};

}  // namespace kuvo

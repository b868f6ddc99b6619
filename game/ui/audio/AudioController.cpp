#include "game/ui/audio/AudioController.h"

namespace kuvo {

void AudioController::PlayMenuMusic() {}
void AudioController::PlayBGM(BGMType) {}
void AudioController::StopGameMusic() {}
void AudioController::PlaySFX(const std::shared_ptr<engine::AudioClip>&) {}
void AudioController::PlaySFX(std::string_view) {}
void AudioController::PlayEffectSFX(SFXEffectType) {}
void AudioController::PlayClick() {}

}  // namespace kuvo

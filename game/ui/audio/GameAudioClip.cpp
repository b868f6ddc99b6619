/*
 * Logs a wrongly asked getter by the name it passes.
 */
#include "game/ui/audio/GameAudioClip.h"

#include "engine/core/Debug.h"

namespace kuvo {

void GameAudioClip::LogMisuse(std::string_view what) { engine::Debug::LogErrorFormat("Can't call {} here!", what); }

}  // namespace kuvo

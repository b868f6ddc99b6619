/*
 * Applies a character's display scale, at once or as a tween, and keeps the handle through which
 * the level's player is found again.
 */
#include "game/level/GamePlayManager.h"

#include "engine/tween/Tweens.h"

namespace kuvo {

void GamePlayManager::SetScaleCharacterEffect(engine::Transform& target, float size, float duration, float delay) {
    const float factor = CharacterDisplayScale(size);
    if (duration > 0.0f || delay > 0.0f) {
        engine::Tweens::Scale(target, factor, duration).SetEase(engine::Ease::Linear).SetDelay(delay);
        return;
    }
    target.SetLocalScale(factor);
}

ILevelPlayer* GamePlayManager::playerController() {
    GamePlayManager* manager = Instance();
    if (manager == nullptr) return nullptr;
    // The handle stores a plain component, so the player interface is recovered by a cast; null
    // passes through.
    return dynamic_cast<ILevelPlayer*>(manager->player.Resolve());
}

void GamePlayManager::SetPlayer(ILevelPlayer& spawned) {
    player = engine::Handle<engine::Component>(&spawned.GetPlayerComponent());
}


}  // namespace kuvo

/*
 * Translates player state and events into animator parameters and effect objects. Eat, die and
 * level-up arrive through subscriptions held between OnEnable and OnDisable, while walking is
 * polled from the player's input in Update. Effects are found by type in a table that
 * PreloadAnimationEffectSettings has to fill first; until then the lookups find nothing and no
 * effect is shown.
 */
#include "game/actors/player/AnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/ui/audio/AudioController.h"

namespace kuvo {

void AnimationController::OnEnable() {
    // The controller has to resolve at this moment: if it doesn't, eat and die go unheard until
    // the next enable. Level-up comes through the messenger and doesn't depend on it.
    if (PlayerController* player = controller.Resolve()) {
        eatHeard = player->OnEat.AddListener(*this, [this](engine::Transform& target) { HandleEat(target); });
        dieHeard = player->OnDie.AddListener(*this, [this] { HandleDie(); });
    }
    levelUpHeard =
        engine::Messenger::AddListener(MessageKeys::ON_LEVEL_UP, *this, [this](float fov) { OnLevelUp(fov); });
}

void AnimationController::OnDisable() {
    eatHeard.Remove();
    dieHeard.Remove();
    levelUpHeard.Remove();
}

void AnimationController::PreloadAnimationEffectSettings() {
    for (const AnimationEffectControl& entry : ListAnimEffectControl) {
        // If a type is listed twice, the later entry replaces the earlier one, and runEffect
        // likewise ends up with the last Walk entry.
        AnimationEffectDict.insert_or_assign(entry.animationType, entry);
        if (entry.animationType == AnimationType::Walk) runEffect = entry.effect;
    }
}

engine::Transform* AnimationController::EatEffectPoint() const {
    // Once the cached handle stops resolving, the table is consulted again.
    if (engine::Transform* cached = eatEffect.Resolve()) return cached;
    auto found = AnimationEffectDict.find(AnimationType::Eat);
    if (found == AnimationEffectDict.end()) return nullptr;
    eatEffect = found->second.EffectParent;
    return eatEffect.Resolve();
}

void AnimationController::Update() {
    const PlayerController* player = controller.Resolve();
    // Returns before anything is written, so the walking state stays as the last live frame left
    // it.
    if (player == nullptr || player->isDeath()) return;
    const glm::vec2 in = player->GetInput();
    // Compares the squared length, which saves a root: 1e-10 stands for a length of 1e-5. An input
    // of (0.01, 0) gives 1e-4 and counts as walking.
    isWalking = glm::dot(in, in) >= 1e-10f;
    if (engine::GameObject* effect = runEffect.Resolve()) {
        if (effect->IsActiveSelf() != isWalking) effect->SetActive(isWalking);
    }
    if (engine::Animator* a = animator.Resolve()) a->SetBool(walkHash, isWalking);
}

void AnimationController::ShowEffect(AnimationType type) {
    auto found = AnimationEffectDict.find(type);
    if (found == AnimationEffectDict.end()) return;
    // An effect still playing from the last time is left to finish.
    if (engine::GameObject* effect = found->second.effect.Resolve()) effect->SetActive(true);
}

void AnimationController::HandleEat(engine::Transform& /*target*/) {
    AudioController::PlayEffectSFX(SFXEffectType::EatEffect);
    ShowEffect(AnimationType::Eat);
}

void AnimationController::OnLevelUp(float /*cameraFieldOfView*/) {
    // Without a Scale effect the sound is skipped too, unlike HandleEat, which plays its sound
    // either way.
    if (!AnimationEffectDict.contains(AnimationType::Scale)) return;
    AudioController::PlayEffectSFX(SFXEffectType::ScaleEffect);
    ShowEffect(AnimationType::Scale);
}

void AnimationController::HandleDie() {
    ShowEffect(AnimationType::Die);
    if (engine::Animator* a = animator.Resolve()) a->SetTrigger(dieHash);
}

}  // namespace kuvo

// Contacts: eating what is no bigger, growing through the growth table, dying to a bigger boss.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/GamePlayManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/haptics/VibrationMG.h"

namespace kuvo {

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    // A dead character eats nothing and can't die again.
    if (death) return;
    engine::GameObject& object = other.GetGameObject();
    const float own = GetTransform().GetLocalScale().x;
    const float theirs = object.GetTransform().GetLocalScale().x;
    if (object.CompareTag(ENEMY_TAG) && own >= theirs) {
        object.SetActive(false);
        EatItem(object.GetTransform());
    }
    if (object.CompareTag(BOSS_TAG)) {
        // An eaten boss runs its own death.
        if (own >= theirs)
            EatItem(object.GetTransform());
        else if (!immortal)
            Death();
    }
}

void PlayerController::EatItem(engine::Transform& item) {
    OnEat.Invoke(item);
    // Only creatures the level registered count: the others give the eat feedback alone.
    const std::optional<ISetting> setting = GamePlayManager::GetTargetSetting(item);
    if (!setting) return;
    LevelUpPoint += setting->Point;
    if (levelUpSetting != nullptr && LevelUpPoint >= levelUpSetting->Target) OnLevelUp();
    engine::Messenger::Broadcast(MessageKeys::ON_EAT_ITEM, MessageKeys::TransformHandle(&item));
    VibrationMG::Vibration();
}

void PlayerController::OnLevelUp() {
    // Points beyond the target are dropped, not carried over.
    LevelUpPoint = 0;
    const GameSettings* settings = Settings();
    if (settings == nullptr) return;
    const int steps = static_cast<int>(settings->GetLevelUpSettings().size());
    // At the last level the points only start again.
    if (CharacterLevel >= steps - 1) return;
    const int next = CharacterLevel + 1;
    const LevelUpSetting* nextStep = settings->GetLevelUpSetting(next);
    const ISetting* nextSkin = FindSkinSetting(next);
    if (nextStep == nullptr || nextSkin == nullptr) {
        engine::Debug::LogErrorFormat("Can't find level {} of the growth table or of the character", next);
        return;
    }
    CharacterLevel = next;
    levelUpSetting = nextStep;
    skinSetting = nextSkin;
    SetPlayerData();
    // The growth step's size, not the character's, chooses the view.
    const float fov = settings->GetLevelUpCameraSetting(levelUpSetting->Size);
    GamePlayManager::SetScaleCharacterEffect(GetTransform(), skinSetting->Size, LEVEL_UP_SCALE_SECONDS, 0.0f);
    engine::Messenger::Broadcast(MessageKeys::ON_LEVEL_UP, fov);
}

void PlayerController::Death() {
    if (death) return;
    death = true;
    OnDie.Invoke();
    StartRoutine(DeathRoutine());
}

engine::Routine PlayerController::DeathRoutine() {
    AudioController::PlayEffectSFX(SFXEffectType::ImpactEffect);
    engine::Messenger::Broadcast(MessageKeys::CAMERA_SHAKE, DEATH_SHAKE_SECONDS);
    // The character hears it too: its body stops at once.
    engine::Messenger::Broadcast(MessageKeys::END_GAME);
    co_await engine::WaitForSeconds(DEATH_HIDE_DELAY);
    GetGameObject().SetActive(false);
}

void PlayerController::OnGrabItem(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(ENEMY_TAG)) return;
    if (object.GetTransform().GetLocalScale().x > GetTransform().GetLocalScale().x) return;
    engine::Tweens::Move(object.GetTransform(), GetTransform().GetPosition(), GRAB_SECONDS);
}

}  // namespace kuvo

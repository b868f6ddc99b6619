#pragma once
// Keys of the messages components send each other through engine::Messenger. Each key carries
// its payload type, so a broadcast of another type does not compile:
//
//   engine::Messenger::Broadcast(MessageKeys::ON_EAT_ITEM, engine::Handle<engine::Transform>(eaten));
//   eatItem = engine::Messenger::AddListener(MessageKeys::ON_EAT_ITEM, *this,
//       [this](const engine::Handle<engine::Transform>& eaten) { if (auto* t = eaten.Resolve()) Count(*t); });
//
// Payloads that name scene objects are handles: a listener may hear it after the object went.
// Every broadcast uses MessengerMode::DONT_REQUIRE_LISTENER except ON_TAKE_BOOSTER, which
// requires a listener.
#include "engine/core/Object.h"
#include "engine/messaging/MessageKey.h"
#include "game/core/types/BoosterItemType.h"

namespace engine {
class Transform;
}

namespace kuvo::MessageKeys {

using TransformHandle = engine::Handle<engine::Transform>;

inline constexpr engine::MessageKey<void> GAME_START{"GameStart"};
inline constexpr engine::MessageKey<void> END_GAME{"EndGame"};
inline constexpr engine::MessageKey<void> LOSE_GAME{"LoseGame"};
inline constexpr engine::MessageKey<void> COMPLETE_LEVEL{"CompleteLevel"};
inline constexpr engine::MessageKey<TransformHandle> ON_EAT_ITEM{"OnEatItem"};  // the eaten object
inline constexpr engine::MessageKey<float> ON_LEVEL_UP{"OnLevelUp"};            // camera field of view
inline constexpr engine::MessageKey<float> CAMERA_SHAKE{"CameraShake"};  // seconds; 0 = the camera's own shake time
inline constexpr engine::MessageKey<BoosterItemType> USE_BOOSTER{"UseBooster"};
inline constexpr engine::MessageKey<BoosterItemType> TAKE_BOOSTER{"TakeBooster"};
inline constexpr engine::MessageKey<BoosterItemType> ON_TAKE_BOOSTER{"OnTakeBooster"};  // requires a listener
inline constexpr engine::MessageKey<void> NAVMESH_SURFACE_CHANGE{"NavmeshSurfaceChange"};
inline constexpr engine::MessageKey<void> ON_USE_NAVIGATION_BOOSTER{"OnUseNavigationBooster"};
inline constexpr engine::MessageKey<void> ON_END_NAVIGATION_BOOSTER{"OnEndNavigationBooster"};
inline constexpr engine::MessageKey<TransformHandle> ON_ENEMY_DEATH{"OnEnemyDeath"};                       // the enemy
inline constexpr engine::MessageKey<TransformHandle> ON_DETECT_ENEMY_INDICATOR{"OnDetectEnemyIndicator"};  // the enemy
inline constexpr engine::MessageKey<TransformHandle> ON_SPAWN_PLAYER{"OnSpawnPlayer"};                     // the player
inline constexpr engine::MessageKey<void> ON_CLAIM_QUEST{"OnClaimQuest"};
inline constexpr engine::MessageKey<float> ON_ENERGY_TIMER_START{"OnEnergyTimerStart"};  // seconds
inline constexpr engine::MessageKey<float> ON_UPDATE_ENERGY_TIMER_COUNT_DOWN{
    "OnUpdateEnergyTimerCountDown"};                                                   // seconds
inline constexpr engine::MessageKey<float> ON_ENERGY_TIMER_STOP{"OnEnergyTimerStop"};  // seconds
inline constexpr engine::MessageKey<void> ON_GET_USER_INFO{"OnGetUserInfo"};
inline constexpr engine::MessageKey<int> ON_VIBRATION{"OnVibration"};  // strength

}  // namespace kuvo::MessageKeys

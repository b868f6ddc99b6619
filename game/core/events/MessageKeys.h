#pragma once
// Keys of the messages components send each other through engine::Messenger, with the payload
// type each carries (sender and listeners must use exactly that type, e.g.
// Messenger::Broadcast<engine::Transform*>(MessageKeys::ON_EAT_ITEM, &eaten)). Every broadcast uses
// MessengerMode::DONT_REQUIRE_LISTENER except ON_TAKE_BOOSTER, which requires a listener.
#include <string_view>

namespace kuvo::MessageKeys {

inline constexpr std::string_view GAME_START = "GameStart";                  // none
inline constexpr std::string_view END_GAME = "EndGame";                      // none
inline constexpr std::string_view LOSE_GAME = "LoseGame";                    // none
inline constexpr std::string_view COMPLETE_LEVEL = "CompleteLevel";          // none
inline constexpr std::string_view ON_EAT_ITEM = "OnEatItem";                 // engine::Transform* of the eaten object
inline constexpr std::string_view ON_LEVEL_UP = "OnLevelUp";                 // float: camera field of view
inline constexpr std::string_view CAMERA_SHAKE = "CameraShake";              // float: seconds (0 = the camera's own shake time)
inline constexpr std::string_view USE_BOOSTER = "UseBooster";                // kuvo::BoosterItemType
inline constexpr std::string_view TAKE_BOOSTER = "TakeBooster";              // kuvo::BoosterItemType
inline constexpr std::string_view ON_TAKE_BOOSTER = "OnTakeBooster";         // kuvo::BoosterItemType
inline constexpr std::string_view NAVMESH_SURFACE_CHANGE = "NavmeshSurfaceChange";   // none
inline constexpr std::string_view ON_USE_NAVIGATION_BOOSTER = "OnUseNavigationBooster";   // none
inline constexpr std::string_view ON_END_NAVIGATION_BOOSTER = "OnEndNavigationBooster";   // none
inline constexpr std::string_view ON_ENEMY_DEATH = "OnEnemyDeath";           // engine::Transform* of the enemy
inline constexpr std::string_view ON_DETECT_ENEMY_INDICATOR = "OnDetectEnemyIndicator";   // engine::Transform* of the enemy
inline constexpr std::string_view ON_SPAWN_PLAYER = "OnSpawnPlayer";         // engine::Transform* of the player
inline constexpr std::string_view ON_CLAIM_QUEST = "OnClaimQuest";           // none
inline constexpr std::string_view ON_ENERGY_TIMER_START = "OnEnergyTimerStart";                   // float: seconds
inline constexpr std::string_view ON_UPDATE_ENERGY_TIMER_COUNT_DOWN = "OnUpdateEnergyTimerCountDown";   // float: seconds
inline constexpr std::string_view ON_ENERGY_TIMER_STOP = "OnEnergyTimerStop";                     // float: seconds
inline constexpr std::string_view ON_GET_USER_INFO = "OnGetUserInfo";        // none
inline constexpr std::string_view ON_VIBRATION = "OnVibration";              // int: strength

}  // namespace kuvo::MessageKeys

// The two ways out of the level: to another scene (home, or home for the next level) and a replay.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/level/GameLoading.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/MapController.h"

namespace kuvo {

void GamePlayManager::DespawnEnemies() {
    for (engine::Transform* target : LevelDictTarget.ListTargets()) engine::Destroy(&target->GetGameObject());
    LevelDictTarget.Clear();
}

namespace {

// The routine's owner: the level's controller, or the game manager when the level has none.
engine::Component* RoutineOwner() {
    if (GamePlayManager* level = GamePlayManager::Instance()) return level;
    return GameManager::Instance();
}

}  // namespace

void GamePlayManager::LoadSceneAsync(SceneType scene, bool IsNext) {
    if (engine::Component* owner = RoutineOwner()) owner->StartRoutine(LeaveLevelRoutine(scene, IsNext, false));
}

void GamePlayManager::ReplayGame() {
    if (engine::Component* owner = RoutineOwner())
        owner->StartRoutine(LeaveLevelRoutine(SceneType::GameScene, false, true));
}

engine::Routine GamePlayManager::LeaveLevelRoutine(SceneType scene, bool IsNext, bool replay) {
    co_await engine::WaitForSeconds(0.1f);
    GameLoading::ShowLoading();
    if (MapController* map = MapController::Instance()) map->DespawnTiles();
    DespawnEnemies();
    co_await engine::WaitForSeconds(0.1f);
    if (replay)
        GameManager::ReloadLevel(SceneType::GameScene);
    else if (IsNext)
        GameManager::LoadNextLevel();
    else
        GameManager::LoadSceneAsync(scene);
}

}  // namespace kuvo

#pragma once
// The controller of one level in the game scene. Reached through Instance() (null outside the
// game scene) and static members.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Transform.h"
#include "game/core/types/SceneType.h"

#include <vector>

namespace kuvo {

// The creatures the level spawned, by transform, in the order they were registered.
class TargetSettingRegistry {
public:
    void Add(engine::Transform& target) { targets.emplace_back(&target); }
    // The registered transforms that are still alive, in registration order.
    std::vector<engine::Transform*> ListTargets() const;
    void Clear() { targets.clear(); }

private:
    std::vector<engine::Handle<engine::Transform>> targets;
};

class GamePlayManager final : public engine::SceneSingleton<GamePlayManager> {
public:
    static inline TargetSettingRegistry LevelDictTarget;

    // ---- Leaving the level ----
    // After 0.1 s shows the loading window, returns the tiles to their pool, despawns the
    // creatures, waits 0.1 s, then loads `scene`, or with IsNext goes home set to open the next
    // level's start popup.
    static void LoadSceneAsync(SceneType scene, bool IsNext);
    // The same steps, then the game scene again for the same level; no energy is spent.
    static void ReplayGame();
    // Destroys every registered creature still in the scene, then empties the registry.
    static void DespawnEnemies();

private:
    static engine::Routine LeaveLevelRoutine(SceneType scene, bool IsNext, bool replay);
};

}  // namespace kuvo

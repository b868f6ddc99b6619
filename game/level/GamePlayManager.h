#pragma once
// The controller of one level in the game scene: the level's state, the registry of the
// creatures it spawned and the scale rule every character follows. Reached through Instance()
// and static members; the level's state and registry are static, so they survive scene loads.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Transform.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/core/types/SceneType.h"
#include "game/core/types/GameState.h"
#include "game/level/ILevelPlayer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kuvo {

class CameraGroupController;
class SingleJoystick;

// The map setting of every spawned enemy and boss, by its transform. Each entry is handed out
// once; entries of creatures that are gone stay until the registry is emptied, and never match
// a later object.
class TargetSettingRegistry {
public:
    // Adds the entry unless the transform already has one (then nothing changes). True when added.
    bool TryAdd(engine::Transform& target, const ISetting& setting);
    // The entry of the transform, removed from the registry; nothing when it has none.
    std::optional<ISetting> Take(const engine::Transform& target);
    bool Contains(const engine::Transform& target) const;
    size_t Count() const { return entries.size(); }
    // The registered creatures that are still alive.
    std::vector<engine::Transform*> ListTargets() const;
    void Clear() { entries.clear(); }

private:
    struct Entry {
        engine::Handle<engine::Transform> target;
        ISetting setting;
    };
    static uint64_t KeyOf(const engine::Transform& target);
    std::unordered_map<uint64_t, Entry> entries;
};

class GamePlayManager final : public engine::SceneSingleton<GamePlayManager> {
public:
    // ---- The level's state (survives scene loads) ----
    // None at the first launch; after a level it keeps Win or Lose until the next Start.
    static inline GameState gameState = GameState::None;
    // The level is won or lost.
    static bool isEnd() { return gameState == GameState::Win || gameState == GameState::Lose; }

    // ---- Creatures of the level ----
    static inline TargetSettingRegistry LevelDictTarget;
    // A tile spawned a creature: its setting is kept for the player's eat (a transform already
    // registered keeps its first setting).
    static void SetEnemyTarget(const CharacterSetting& characterSetting, const ISetting& setting,
                               engine::Transform& targetTran);
    // The setting registered for the creature, handed out once; nothing when it has none.
    static std::optional<ISetting> GetTargetSetting(const engine::Transform& targetTran);

    // ---- Leaving the level ----
    // After 0.1 s shows the loading window, returns the tiles to their pool, despawns the
    // creatures, waits 0.1 s, then loads `scene`, or with IsNext goes home set to open the next
    // level's start popup.
    static void LoadSceneAsync(SceneType scene, bool IsNext);
    // The same steps, then the game scene again for the same level; no energy is spent.
    static void ReplayGame();
    // Destroys every registered creature still in the scene, then empties the registry.
    static void DespawnEnemies();

    // ---- Characters ----
    // The uniform scale a character of `size` is shown at (CharacterDisplayScale): at once, or
    // tweened linearly over `duration` after `delay` when either is above 0.
    static void SetScaleCharacterEffect(engine::Transform& target, float size, float duration, float delay);

    // The level's player, or null before it is spawned and once it or the level's scene is gone.
    static ILevelPlayer* playerController();
    // The spawned player (the level run calls it once it has created the character).
    void SetPlayer(ILevelPlayer& spawned);

    // ---- Scene wiring (set by the scene builder) ----
    engine::Handle<CameraGroupController> cameraGroupController;  // the follow camera
    engine::Handle<SingleJoystick> singleJoystick;                // the level's movement stick

protected:
    void OnSingletonDestroy() override;

private:
    static engine::Routine LeaveLevelRoutine(SceneType scene, bool IsNext, bool replay);
    engine::Handle<engine::Component> player;
};

}  // namespace kuvo

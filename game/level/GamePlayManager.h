#pragma once
// The controller of one level in the game scene: the level's state, the registry of the
// creatures it spawned and the scale rule every character follows. Reached through Instance()
// and static members; the level's state and registry are static, so they survive scene loads.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transform.h"
#include "engine/driver/DriverRegistration.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/SceneType.h"
#include "game/core/types/GameState.h"
#include "game/level/ILevelPlayer.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kuvo {

class CameraGroupController;
class GameplayStart;
class LevelController;
class MapController;
class SingleJoystick;
struct ITarget;

// Where the level run stands, as the play driver reports it.
enum class LevelPhase { Preparing, StartBoard, Playing, Won, Lost };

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
    // Each registered creature that is still alive, with its setting.
    template <typename F> void ForEachLive(F&& visit) const {
        for (const auto& [key, entry] : entries)
            if (engine::Transform* transform = entry.target.Resolve()) visit(*transform, entry.setting);
    }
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
    // The remaining time the stars are read from, cached at the first read; 0: not read yet.
    static inline float gameTime = 0.0f;

    // ---- The level run ----
    // A level run exists and its start board has slid away (the tutorial polls it).
    static bool IsGameReady();
    // Starts the level: the collect record, the Start state, then "GameStart" to everyone.
    void PlayGame();
    // The countdown's remaining seconds, read once and kept for the rest of the level (a value
    // of 0 or less is read again at each call).
    static float GameTime();
    static void SetGameTime(float seconds) { gameTime = seconds; }
    // The stars of the level as won: those of GameTime().
    static int GameStarAchieved();
    // The stars `time` seconds left would earn (the countdown's star preview).
    static int GetCurrentGameStar(float time);
    // The remaining time that earns `star` stars, for the cheat's complete.
    static float GetGameTime(int star);
    // The cheat's complete: presets the stars of a later win (nothing for 0 stars or no level).
    static void ForceCompleteLevel(int star);
    // The goals' character setting of a spawned creature; null when it is not registered.
    static const CharacterSetting* GetCharacterSetting(const engine::Transform& targetTran);
    // Some goal of the level is met for the map target.
    static bool IsTargetCompleted(const ITarget& target);
    // Counting into the level's collect record.
    static void AddUsedBooster(BoosterItemType type);
    static void AddCollectedEnemy(const CharacterSetting& setting);
    LevelPhase GetPhase() const { return phase; }
    // The map build of this run reported success.
    bool IsMapLoaded() const { return mapLoaded; }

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
    engine::Handle<GameplayStart> gameplayStart;                  // the start board
    engine::Handle<LevelController> levelController;              // the goals HUD
    engine::Handle<MapController> mapController;                  // builds the level map

    // ---- Lifecycle ----
    // Prepares the level (Initialize) when the scene starts.
    void Start() override;
    // Hears "EndGame", "LoseGame" and "CompleteLevel" while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The waits of the preparation, seconds of game time.
    static constexpr float CLOSE_LOADING_WAIT = 0.5f;
    static constexpr float OPEN_BOARD_WAIT = 0.5f;
    static constexpr float SHOW_HUD_WAIT = 2.0f;
    // From the end of the level to its popup, seconds of game time.
    static constexpr float END_POPUP_WAIT = 1.0f;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    static engine::Routine LeaveLevelRoutine(SceneType scene, bool IsNext, bool replay);
    engine::Routine Initialize();
    void ResetGame();
    void PlayLevelMusic();
    void SpawnPlayer();
    // The last step of the preparation: the off-screen arrows start and the goals HUD shows.
    void InitializeArrowsAndGoalsHud();
    void AbandonLevel(std::string_view reason);
    void EndGame();
    void LoseGame();
    void CompleteLevel();
    void EndLevelOnce(GameState outcome);
    engine::Routine ShowEndPopupRoutine(GameState outcome);
    void WriteDump(nlohmann::ordered_json& out) const;

    engine::Handle<engine::Component> player;
    LevelPhase phase = LevelPhase::Preparing;
    bool mapLoaded = false;
    engine::Subscription endGameHeard, loseGameHeard, completeLevelHeard, enemyTargetHeard;
    engine::DriverRegistration dumpSection;
};

}  // namespace kuvo

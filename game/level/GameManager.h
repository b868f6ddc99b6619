#pragma once
// The app-wide controller. It lives in the first scene ("LoadScene") and survives scene loads.
// It runs the start-up sequence, holds the state that lasts for the whole run (current scene,
// current level and its map, the selected character, the level's collect record), changes
// scenes behind the loading window and runs the level operations (select, start, advance,
// replay).
//
// Start-up (InitializeGame) runs when the manager starts, side by side with the load scene's
// splash: the level list, the seven records of the record store, purchases, the boosters of the
// inventory, analytics, ads and the unlimited-energy period, in that order, spread over frames;
// the static Initialized flag says it is done. A broken settings file or level list ends
// start-up with an "Error: ..." line and exit code 1 instead of waiting forever.
//
// Everything that crosses scenes is static, so the screens read it without holding the manager:
//   GameManager::SetCurrentMap(7, [](bool found) { ... });
//   GameManager::StartGame([] { hidePopup(); });
//   GameManager::LoadSceneAsync(SceneType::HomeScene);
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/driver/StateDump.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/types/CharacterItemType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/SceneType.h"
#include "game/level/GameplayCollectData.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class CharacterSetting;
struct IMap;

class GameManager final : public engine::PersistentSingleton<GameManager> {
public:
    // The authored switches of the manager, in the content folder.
    static constexpr std::string_view FLAGS_FILE = "game_manager.json";

    // ---- Authored fields (set before the manager wakes; ReadAuthoredFields fills them from content) ----
    bool debugBooster = false;    // three open booster slots and fixed debug stocks
    bool debugShop = false;       // read by nothing else
    bool skipTutorial = false;    // start-up opens home whatever the tutorial step
    bool activeDarvikID = false;  // the online account may save and send
    // Reads the four switches of game_manager.json in `contentDir`; a missing file keeps them
    // off, a broken member keeps its value and logs an error.
    void ReadAuthoredFields(const std::filesystem::path& contentDir);
    // The problems of that file (the content validator's check): wrong types, unknown switches.
    static std::vector<std::string> CheckAuthoredFields(const std::filesystem::path& contentDir);

    // The settings of the run: the ones set as current before the manager woke, else those it
    // read from the content folder when it woke. Null when neither could be had.
    static const GameSettings* gameSettings();
    static bool IsDebugBooster();
    static bool IsDebugShop();
    static bool IsLoginDarvikActive();
    static bool IsSkipTutorial();

    // ---- State of the run ----
    static inline bool Initialized = false;           // start-up finished
    static inline bool IsMapLoaded = false;           // the level list has loaded
    static inline bool isDataLoaded = false;          // the seven records loaded and the character chosen
    static inline std::string CurrentScene;           // the scene last asked for; empty for the first scene
    static inline int currentLevel = 0;               // the level selected or played
    static inline const IMap* CurrentIMap = nullptr;  // its map; may lag behind currentLevel
    static inline bool IsNextLevel = false;           // home opens the level-start popup on arrival
    static inline std::unique_ptr<GameplayCollectData> gameplayCollectData;   // the level played last
    static inline const CharacterSetting* CurrentCharacterSetting = nullptr;  // the character to play

    // ---- Scenes ----
    // Nothing when `scene` is the current scene; otherwise hides the banner, shows the loading
    // window, loads the scene, clears the top popup layer and waits 2 s. Fire and forget. The
    // arriving scene closes the loading window.
    static void LoadSceneAsync(SceneType scene);
    static void LoadSceneAsync(std::string_view scene);
    // The same change even to the current scene (a replay), leaving the banner alone.
    static void ReloadLevel(SceneType scene);
    static void OnReloadLevel(std::string_view scene);
    // At once: records the scene, shows the loading window and loads it.
    static void LoadScene(SceneType scene);
    static void LoadScene(std::string_view scene);

    // ---- Character and currency ----
    // The character selected in the inventory record; Vorla without a data store.
    static CharacterItemType GetCharacterItemType();
    // The character the next level is played with; nothing is saved.
    static void SetPlayerSetting(CharacterItemType type);
    // Stars earned with `seconds` left of the current map's countdown.
    static int GetLevelStar(float seconds);
    static void AddCurrency(CurrencyItemType type, int amount);
    static void SpendCurrency(CurrencyItemType type, int amount);

    // ---- Levels ----
    // The selected map; when none is, the map of the highest level reached (which becomes the
    // selected level). Null when the list has no such level.
    static const IMap* currentMap();
    // Selects a level: currentLevel = level; its map when the list has it (the previous map
    // stays otherwise); then callback(found).
    static void SetCurrentMap(int level, const std::function<void(bool)>& callback);
    // Takes one energy (none during an unlimited-energy period) and launches the selected
    // level. `callback` runs in every case, first.
    static void StartGame(const std::function<void()>& callback);
    static bool CanTakeEnergy();
    // Launches the selected level without touching energy.
    static void OnStartGame();
    static void LogGameplayEvents();
    // Selects level 1, whatever the argument, and launches it when it exists.
    static void StartLevel(int level);
    // Records a won level with its stars, moves to the next number and unlocks booster slots.
    static void UnlockNextLevel(int StarReceived);
    // Selects the level numbered currentLevel and returns home, set to open its start popup.
    static void LoadNextLevel();

    // ---- The level's collect record ----
    // A fresh record for the level starting now, played with `playerSetting` (the spawned player's).
    static void InitializeCollectData(const CharacterSetting* playerSetting);
    static void SetCompleteData();
    static void SetCollectedDataWhenLose();

    // ---- Hooks of the layers above ----
    // What the boosters do at start-up (the inventory's boosters into the booster record) and at a
    // level start (the chosen boosters' analytics). Unset: nothing.
    struct BoosterHooks {
        std::function<void()> InitializeInventoryBoosters;
        std::function<void()> LogBoosterItemEvents;
    };
    static void SetBoosterHooks(BoosterHooks hooks);
    // Checks the whole authored content at the start of start-up, logging every problem.
    static void SetStartupContentCheck(std::function<void()> check);

    // Forgets the state of the run (a fresh program: tests).
    static void ResetState();

    void Start() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine InitializeGameRoutine();
    engine::Routine LoadSceneRoutine(std::string scene, bool hideBanner);
    engine::Routine OnStartGameRoutine();
    engine::Routine LogGameplayEventsRoutine();
    void OnLoadUserData();
    void Fail(const std::string& message);
    void WireLowerLayers();
    void WriteDumpSection(engine::StateDump::Json& out) const;
    static GameManager* RequireInstance(std::string_view operation);

    std::optional<GameSettings> ownSettings;  // read when no settings were current at wake
    const GameSettings* settings = nullptr;
    std::string settingsProblem;
    engine::DriverRegistration dumpSection;

    static inline BoosterHooks boosterHooks;
    static inline std::function<void()> startupContentCheck;
};

}  // namespace kuvo

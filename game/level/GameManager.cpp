/*
 * Reads the manager's switches, finds the game settings on waking and then drives start-up as one
 * routine spread over frames. Waking has to come first: it sets the settings the routine checks
 * and gives the lower layers their hooks into this state. The routine passes each stage by polling
 * static flags that callbacks set, and raises Initialized at the end. The remaining methods answer
 * from the same static state, which the state dump also writes out.
 */
#include "game/level/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/DBMapping.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/content/AssetReader.h"
#include "game/core/db/DBStore.h"
#include "game/core/records/MapScrollingDB.h"
#include "game/core/save/BoosterDB.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/SaveLoadManager.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/GameLoading.h"
#include "game/level/IMap.h"
#include "game/level/MapManager.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/IAPManager.h"
#include "game/tutorial/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace kuvo {

// ---- Authored fields ------------------------------------------------------------------------

namespace {

// Ties a member name in the flags file to the field it fills. Reading and the check for unknown
// names both walk this table, so a new switch needs a row here or the file is reported for naming
// it.
struct AuthoredSwitch {
    std::string_view Name;
    bool GameManager::*Field;
};
constexpr AuthoredSwitch SWITCHES[] = {
    {"debugBooster", &GameManager::debugBooster},
    {"debugShop", &GameManager::debugShop},
    {"skipTutorial", &GameManager::skipTutorial},
    {"activeDarvikID", &GameManager::activeDarvikID},
};

// Reads the switches of the flags file into `target` (when given); the file's problems. No file
// is no problem: every switch stays off.
std::vector<std::string> ReadSwitches(const std::filesystem::path& contentDir, GameManager* target) {
    const std::filesystem::path path = contentDir / GameManager::FLAGS_FILE;
    // The error_code form of exists doesn't throw; a path that can't be queried counts as a
    // missing file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    AssetReader reader{std::string(GameManager::FLAGS_FILE)};
    const std::optional<Json> document = reader.LoadObjectFile(path);
    std::vector<std::string> problems;
    if (document) {
        for (const AuthoredSwitch& flag : SWITCHES) {
            // Read even when there is no target, because the reader gathers the problems that
            // CheckAuthoredFields reports. A member absent from the file leaves the field as it
            // was set before.
            const bool value = reader.ReadBool(*document, flag.Name, false);
            if (target != nullptr && document->contains(flag.Name)) target->*flag.Field = value;
        }
        for (const auto& [name, value] : document->items()) {
            const bool known = std::any_of(std::begin(SWITCHES), std::end(SWITCHES),
                                           [&](const AuthoredSwitch& flag) { return flag.Name == name; });
            if (!known)
                problems.push_back(fmt::format("{}: {} is no switch of the game manager", GameManager::FLAGS_FILE,
                                               engine::Debug::Excerpt(name)));
        }
    }
    // The reader's own problems go ahead of the unknown names. For a file that didn't load they
    // are the whole result, as the loops above were skipped.
    problems.insert(problems.begin(), reader.GetProblems().begin(), reader.GetProblems().end());
    return problems;
}

}  // namespace

void GameManager::ReadAuthoredFields(const std::filesystem::path& contentDir) {
    for (const std::string& problem : ReadSwitches(contentDir, this))
        engine::Debug::LogErrorFormat("Error: {}", problem);
}

std::vector<std::string> GameManager::CheckAuthoredFields(const std::filesystem::path& contentDir) {
    return ReadSwitches(contentDir, nullptr);
}

const GameSettings* GameManager::gameSettings() {
    // An existing manager's answer is final, even when it is null; the current settings are asked
    // only while there is no manager.
    if (GameManager* manager = Instance()) return manager->settings;
    return GameSettings::Current();
}

// Like the three queries below, answers false while no manager exists, so callers needn't check
// for one.
bool GameManager::IsDebugBooster() {
    const GameManager* manager = Instance();
    return manager != nullptr && manager->debugBooster;
}
bool GameManager::IsDebugShop() {
    const GameManager* manager = Instance();
    return manager != nullptr && manager->debugShop;
}
bool GameManager::IsLoginDarvikActive() {
    const GameManager* manager = Instance();
    return manager != nullptr && manager->activeDarvikID;
}
bool GameManager::IsSkipTutorial() {
    const GameManager* manager = Instance();
    return manager != nullptr && manager->skipTutorial;
}

// The start-up hook is read once, after the records have loaded, so it has to be set before the
// routine gets there. An empty function is skipped.
void GameManager::SetBoosterHooks(BoosterHooks hooks) { boosterHooks = std::move(hooks); }
void GameManager::SetStartupContentCheck(std::function<void()> check) { startupContentCheck = std::move(check); }

// The hooks, the content check and the manager's own switches and settings are left as they are;
// only the static state of the run is cleared.
void GameManager::ResetState() {
    Initialized = false;
    IsMapLoaded = false;
    isDataLoaded = false;
    CurrentScene.clear();
    currentLevel = 0;
    CurrentIMap = nullptr;
    IsNextLevel = false;
    gameplayCollectData.reset();
    CurrentCharacterSetting = nullptr;
}

// ---- Lifecycle ------------------------------------------------------------------------------

void GameManager::OnSingletonAwake() {
    PersistentSingleton<GameManager>::OnSingletonAwake();
    // Settings made current earlier win, and the content folder is read only when there are none.
    // In that case the pointer leads into ownSettings, so that member must keep its value for as
    // long as the settings are in use.
    settings = GameSettings::Current();
    if (settings == nullptr) {
        std::vector<std::string> problems;
        ownSettings = GameSettings::Load(&problems);
        if (ownSettings) {
            settings = &*ownSettings;
            GameSettings::SetCurrent(settings);
        } else {
            // Only kept here; InitializeGameRoutine reports it and stops, after the content check
            // has had its chance to log everything else.
            settingsProblem = problems.empty() ? std::string() : problems.front();
        }
    }
    WireLowerLayers();
    dumpSection =
        engine::StateDump::AddSection("game", [this](engine::StateDump::Json& out) { WriteDumpSection(out); });
}

void GameManager::OnSingletonDestroy() {
    // The current pointer would dangle once ownSettings is destroyed with the manager. Comparing
    // addresses leaves settings that someone else made current in place.
    if (ownSettings && GameSettings::Current() == &*ownSettings) GameSettings::SetCurrent(nullptr);
}

// The layers below reach the flow through these (they can't include it).
void GameManager::WireLowerLayers() {
    // The hooks registered here capture nothing and look the state up at each call, so they follow
    // later changes and don't depend on this object staying alive.
    SaveLoadSystem::BoosterDB::SetDebugBoosterSource([] { return IsDebugBooster(); });
    DBMapping::SetCurrentLevelSource([] { return currentLevel; });
    LevelData::SetBossLevelQuery([](int32_t levelID) { return MapManager::IsMapBoss(levelID); });
    TutorialManager::SetGameFlowHooks({
        .IsGameInitialized = [] { return Initialized; },
        .StartLevel = [](int level) { StartLevel(level); },
        .IsSkipTutorial = [] { return IsSkipTutorial(); },
        .CurrentLevel = [] { return currentLevel; },
        .CloseLoading = [] { GameLoading::CloseLoading(); },
    });
}

void GameManager::Start() { StartRoutine(InitializeGameRoutine()); }

// Asks for the quit but doesn't end the calling routine; each caller follows it with co_return so
// that no later start-up step runs.
void GameManager::Fail(const std::string& message) {
    engine::Debug::LogError(message);
    engine::Application::Quit(1);
}

// ---- Start-up -------------------------------------------------------------------------------

engine::Routine GameManager::InitializeGameRoutine() {
    // 1. After the first frame: every component of the first scene has woken and started.
    co_await engine::EndOfFrame();

    // Every content problem is logged; the game stops only for what it can't run without.
    if (startupContentCheck) startupContentCheck();
    if (settings == nullptr) {
        Fail("Error: the game settings can't be read" +
             (settingsProblem.empty() ? std::string() : ": " + settingsProblem));
        co_return;
    }

    // 2. The level list.
    bool mapReported = false;
    // IsMapLoaded is false both while the list is loading and after it failed; mapReported tells
    // the two apart. It can be captured by reference because the routine's locals live on across
    // its waits.
    MapManager::Initialize([&mapReported](bool loaded) {
        IsMapLoaded = loaded;
        mapReported = true;
    });
    // If the callback has already reported success, the loop is skipped and no frame is spent.
    while (!IsMapLoaded) {
        if (mapReported) {
            Fail("Error: the level list can't be read: " + MapManager::GetLastError());
            co_return;
        }
        co_await engine::EndOfFrame();
    }

    // 3. The records of the record store, then the character they select.
    SaveLoadSystem::SaveLoadManager::LoadUserData([this] { OnLoadUserData(); });
    // 4. Purchases start on their own; nothing waits for them.
    IAPManager::Initialize();
    // 5.
    co_await engine::WaitForSeconds(0.1f);
    while (!isDataLoaded) co_await engine::EndOfFrame();
    // 6. The inventory's boosters into the booster record.
    if (boosterHooks.InitializeInventoryBoosters) boosterHooks.InitializeInventoryBoosters();
    // 7.
    AnalyticManager::Initialize();
    while (!AnalyticManager::Initialized) co_await engine::WaitForSeconds(0.1f);
    // 8.
    AdFactory::Initialize();
    co_await engine::WaitForSeconds(0.1f);
    // 9. A running unlimited-energy period carries on.
    GameFeatureManager::InitializedGameFeatures();
    // 10.
    Initialized = true;
    // Initialized is raised last, so whoever sees it true, such as the tutorial through its
    // IsGameInitialized hook, can count on the level list, the records and the character being in
    // place.
    engine::Debug::Log("Start-up finished");
}

// Runs as the callback of LoadUserData. It copies the selected character from the inventory record
// to the player record, then looks up its setting, which is null without settings.
void GameManager::OnLoadUserData() {
    SaveLoadSystem::DataManager::playerDB.characterItemType = GetCharacterItemType();
    CurrentCharacterSetting =
        settings != nullptr ? settings->GetCharacterSetting(SaveLoadSystem::DataManager::playerDB.characterItemType)
                            : nullptr;
    // Set after the character is chosen, since InitializeGameRoutine moves on as soon as it sees
    // this flag.
    isDataLoaded = true;
}

// ---- Character and currency -----------------------------------------------------------------

CharacterItemType GameManager::GetCharacterItemType() {
    DBStore* store = DBStore::Current();
    if (store == nullptr) return CharacterItemType::Vorla;
    return store->INVENTORY().CharSelectedDB.CharacterType;
}

void GameManager::SetPlayerSetting(CharacterItemType type) {
    const GameSettings* current = gameSettings();
    CurrentCharacterSetting = current != nullptr ? current->GetCharacterSetting(type) : nullptr;
}

// Without settings the result is 0 stars; without a map the rating is still asked for, with a map
// time of 0.
int GameManager::GetLevelStar(float seconds) {
    const GameSettings* current = gameSettings();
    if (current == nullptr) return 0;
    const IMap* map = currentMap();
    return current->GetLevelStar(seconds, map != nullptr ? map->Time : 0);
}

// ---- The state dump -------------------------------------------------------------------------

void GameManager::WriteDumpSection(engine::StateDump::Json& out) const {
    out["currentScene"] = CurrentScene;
    out["currentLevel"] = currentLevel;
    out["currentMap"] =
        CurrentIMap != nullptr ? engine::StateDump::Json(CurrentIMap->Index) : engine::StateDump::Json();
    out["isNextLevel"] = IsNextLevel;
    out["initialized"] = Initialized;
    out["isMapLoaded"] = IsMapLoaded;
    out["isDataLoaded"] = isDataLoaded;
    out["character"] = CurrentCharacterSetting != nullptr ? engine::StateDump::Json(CurrentCharacterSetting->Name)
                                                          : engine::StateDump::Json();
    out["flags"] = {{"skipTutorial", skipTutorial},
                    {"debugBooster", debugBooster},
                    {"debugShop", debugShop},
                    {"activeDarvikID", activeDarvikID}};
    // Stays an empty value when no collect record exists, which tells that case from a record
    // whose lists are empty.
    engine::StateDump::Json collect;
    if (const GameplayCollectData* data = gameplayCollectData.get()) {
        collect["level"] = data->LevelID;
        collect["character"] = data->PlayerCharacterSetting != nullptr
                                   ? engine::StateDump::Json(data->PlayerCharacterSetting->Name)
                                   : engine::StateDump::Json();
        // Generic because the three lists are keyed by different types. Each entry becomes a
        // member named after its type, so a count of 3 is written as that name with the value 3.
        // Starting from an object makes an empty list come out as an empty object.
        auto counts = [](const auto& list) {
            engine::StateDump::Json object = engine::StateDump::Json::object();
            for (const auto& [type, count] : list) object[std::string(EnumName(type))] = count;
            return object;
        };
        collect["enemies"] = counts(data->DictCollectedEnemy);
        collect["bosses"] = counts(data->DictCollectedBoss);
        collect["boosters"] = counts(data->DictUsedBooster);
    }
    out["collect"] = collect;
}

}  // namespace kuvo

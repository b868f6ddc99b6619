// Choosing a level, starting it, recording a win, moving to the next one, and the level's
// collect record.
#include "engine/core/Debug.h"
#include "game/core/DBMapping.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/utility/UtilityManager.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/GameManager.h"
#include "game/level/IMap.h"
#include "game/level/MapManager.h"

#include <string>

namespace kuvo {

void GameManager::AddCurrency(CurrencyItemType type, int amount) { CurrencyHandler::AddCurrency(type, amount); }

void GameManager::SpendCurrency(CurrencyItemType type, int amount) {
    static_cast<void>(CurrencyHandler::SpendCurrency(type, amount));
}

const IMap* GameManager::currentMap() {
    if (CurrentIMap == nullptr) {
        currentLevel = DBMapping::MaxLevelReached();
        CurrentIMap = MapManager::GetMap(currentLevel);
    }
    return CurrentIMap;
}

void GameManager::SetCurrentMap(int level, const std::function<void(bool)>& callback) {
    currentLevel = level;
    const IMap* map = MapManager::GetMap(level);
    if (map != nullptr) CurrentIMap = map;
    if (callback) callback(map != nullptr);
}

bool GameManager::CanTakeEnergy() {
    if (GameFeatureManager::IsEnergyTimerRunning()) return true;
    return CurrencyHandler::SpendCurrency(CurrencyItemType::Energy, 1);
}

void GameManager::StartGame(const std::function<void()>& callback) {
    // A level that has no map can't be played: its energy is not taken.
    if (currentMap() == nullptr) {
        engine::Debug::LogErrorFormat("Can't find the map of level {}: it is not started", currentLevel);
        if (callback) callback();
        return;
    }
    const bool ok = CanTakeEnergy();
    if (callback) callback();
    // Without energy the home screen's shop page would open here; the navigation bar that owns
    // it is not part of the game yet.
    if (ok) OnStartGame();
}

void GameManager::OnStartGame() {
    if (currentMap() == nullptr) {
        engine::Debug::LogErrorFormat("Can't find the map of level {}: it is not started", currentLevel);
        return;
    }
    if (GameManager* manager = RequireInstance("OnStartGame")) manager->StartRoutine(manager->OnStartGameRoutine());
}

engine::Routine GameManager::OnStartGameRoutine() {
    // Not saved here: the record keeps the character until its next save.
    SaveLoadSystem::DataManager::playerDB.characterItemType = GetCharacterItemType();
    SetPlayerSetting(SaveLoadSystem::DataManager::playerDB.characterItemType);
    co_await engine::EndOfFrame();
    LogGameplayEvents();
    co_await engine::EndOfFrame();
    LoadSceneAsync(SceneType::GameScene);
}

void GameManager::LogGameplayEvents() {
    if (GameManager* manager = RequireInstance("LogGameplayEvents"))
        manager->StartRoutine(manager->LogGameplayEventsRoutine());
}

// One event a frame; the last step may run once the game scene has begun loading.
engine::Routine GameManager::LogGameplayEventsRoutine() {
    const CharacterItemType character = SaveLoadSystem::DataManager::playerDB.characterItemType;
    const std::string group(EnumName(DBMapping::GetGroupCharacterType(character)));
    co_await engine::EndOfFrame();
    AnalyticManager::AddStartEvent(std::string(AnalyticEventKey::SelectCharacterLevel) + group, currentLevel);
    co_await engine::EndOfFrame();
    AnalyticManager::AddStartEvent(AnalyticEventKey::StartLevel, AnalyticEventKey::StartLevel);
    co_await engine::EndOfFrame();
    AnalyticManager::AddStartEvent(std::string(AnalyticEventKey::SelectCharacter) + group,
                                   UtilityManager::ParseIntFromEnum(EnumName(character)));
    co_await engine::EndOfFrame();
    if (boosterHooks.LogBoosterItemEvents) boosterHooks.LogBoosterItemEvents();
    co_await engine::EndOfFrame();
    AnalyticManager::LogStartEvents();
}

void GameManager::StartLevel(int /*level*/) {
    SetCurrentMap(1, [](bool found) {
        if (found) OnStartGame();
    });
}

void GameManager::UnlockNextLevel(int StarReceived) {
    DBMapping::SaveLevelStar(currentLevel, StarReceived, nullptr);
    // The map stays the won level's, so the win screen keeps showing its rewards.
    currentLevel += 1;
    DBMapping::CheckUnlockSlot(currentLevel);
}

void GameManager::LoadNextLevel() {
    SetCurrentMap(currentLevel, [](bool found) {
        IsNextLevel = found;
        LoadSceneAsync(SceneType::HomeScene);
    });
}

// ---- The level's collect record -------------------------------------------------------------

void GameManager::InitializeCollectData(const CharacterSetting* playerSetting) {
    gameplayCollectData = std::make_unique<GameplayCollectData>();
    gameplayCollectData->InitializeCollectData(playerSetting, currentLevel);
}

void GameManager::SetCompleteData() {
    if (gameplayCollectData) gameplayCollectData->SetCompletedData();
}

void GameManager::SetCollectedDataWhenLose() {
    if (gameplayCollectData) gameplayCollectData->SetCollectedData();
}

}  // namespace kuvo

/*
 * Runs start-up as one routine that Start sets going and that pauses between steps. Content checks
 * come first, then settings, level list, player records with purchases, analytics, ads and timed
 * features. The progress flags and the settings are static, so they belong to the run and not to
 * one component. Initialized() turns true only at the very end.
 */
#include "game/GameStartup.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/GameContentChecks.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/content/ContentValidator.h"
#include "game/core/save/SaveLoadManager.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/MapManager.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/IAPManager.h"

#include <filesystem>

namespace kuvo {

// Static state outlives the component, so without this a second start-up would find dataLoaded
// already true and not wait for its records.
void GameStartup::ResetForTests() {
    initialized = false;
    dataLoaded = false;
    // The shared pointer is cleared before the settings it points to are destroyed.
    GameSettings::SetCurrent(nullptr);
    settings.reset();
}

void GameStartup::Start() { StartRoutine(InitializeGameRoutine()); }

// Only logs and asks the program to quit; it doesn't end the routine, so the caller must co_return
// straight after.
void GameStartup::Fail(const std::string& message) {
    engine::Debug::LogError(message);
    engine::Application::Quit(1);
}

engine::Routine GameStartup::InitializeGameRoutine() {
    co_await engine::EndOfFrame();

    // Authored content: every problem is logged; the game only stops for what it can't run without.
    ContentValidator validator;
    AddAllContentChecks(validator);
    validator.Run(std::filesystem::path(engine::Application::ContentPath()));

    std::vector<std::string> problems;
    settings = GameSettings::Load(&problems);
    if (!settings) {
        Fail("Error: the game settings can't be read" + (problems.empty() ? std::string() : ": " + problems.front()));
        co_return;
    }
    // Points into the static optional, so it stays valid after this routine has finished.
    GameSettings::SetCurrent(&*settings);

    // Two flags, because a false mapLoaded alone could mean either no answer yet or a failed read.
    // The callback may refer to these locals since they live in the routine's frame while it
    // waits.
    bool mapLoaded = false;
    bool mapReported = false;
    MapManager::Initialize([&mapLoaded, &mapReported](bool ok) { mapLoaded = ok; mapReported = true; });
    co_await engine::WaitUntil([&mapReported] { return mapReported; });
    if (!mapLoaded) {
        Fail("Error: the level list can't be read: " + MapManager::GetLastError());
        co_return;
    }

    SaveLoadSystem::SaveLoadManager::LoadUserData([] { dataLoaded = true; });
    IAPManager::Initialize();
    co_await engine::WaitForSeconds(0.1f);
    co_await engine::WaitUntil([] { return dataLoaded; });

    AnalyticManager::Initialize();
    while (!AnalyticManager::Initialized) co_await engine::WaitForSeconds(0.1f);

    AdFactory::Initialize();
    co_await engine::WaitForSeconds(0.1f);

    // A period of unlimited energy bought before the game was last closed goes on.
    GameFeatureManager::InitializedGameFeatures();

    // Set last, so a start-up that failed on the settings or the level list leaves it false.
    initialized = true;
    engine::Debug::Log("Start-up finished");
}

}  // namespace kuvo

#pragma once
// The whole game booted headless from its first scene, on 0.05 s frames and a fresh data folder,
// with a copy of the shipped content that a test may change first (its own game_manager.json,
// a shorter level list). Records can be set before the boot (the record store's) or right after
// it (the data store's, which load when the first scene wakes).
#include "SourcePaths.h"

#include "engine/core/Application.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/GameBoot.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/db/DBStore.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DataName.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/GameLoading.h"
#include "game/level/GameManager.h"
#include "game/level/MapManager.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kuvo::flow_test {

class FlowFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.05f;

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(GAME_CONTENT_DIR, content.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ResetRun();
    }

    void TearDown() override {
        host.reset();
        ResetRun();
        GameManager::SetBoosterHooks({});
        engine::Application::SetContentPath("");
    }

    static void ResetRun() {
        GameManager::ResetState();
        MapManager::Reset();
        AnalyticManager::ResetState();
        SaveLoadSystem::DataManager::ResetHolders();
        GameSettings::SetCurrent(nullptr);
        // A tutorial step left running would steer the next test's boot (its start board's
        // waits, home's arrival); the registered step classes stay, as the boot made them.
        TutorialManager::IsTutorial = false;
        TutorialManager::CurrentTutorialStep.reset();
        TutorialManager::CurrentTutorialSetting.reset();
        TutorialManager::CurrentTutorHand.Reset();
        TutorialManager::CurrentContentBox.Reset();
    }

    // Replaces a content file of this test's copy.
    void WriteContent(const std::string& name, const std::string& text) { std::ofstream(content.File(name)) << text; }
    void SkipTutorial() {
        WriteContent("game_manager.json", R"({"debugBooster": false, "debugShop": false, "skipTutorial": true,
                                             "activeDarvikID": false})");
    }

    // The host on this test's content and a fresh data folder; the records can be written now.
    void MakeHost() {
        engine::HeadlessHostOptions options;
        options.FixedDelta = FRAME;
        options.ContentDir = content.Path();
        host = std::make_unique<engine::HeadlessHost>(options);
        RegisterGameScenes();
    }
    void SetTutorialStep(int step) {
        SaveLoadSystem::TutorialDB tutorial;
        tutorial.Step = step;
        ASSERT_TRUE(SaveLoadSystem::DataManager::Save(SaveLoadSystem::DataName::TUTORIAL_DB, tutorial));
    }
    void Boot() {
        if (!host) MakeHost();
        ASSERT_TRUE(host->Boot("LoadScene"));
    }
    // Boots with the tutorial skipped and plays until home has arrived (its cover is gone).
    void BootToHome() {
        SkipTutorial();
        Boot();
        ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsCoverShowing(); }, 400));
    }

    bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
        return host->StepUntil(condition, maxFrames);
    }
    void Step(int frames) { host->StepFrames(frames); }
    void StepSeconds(float seconds) { host->StepFrames(static_cast<int>(seconds / FRAME + 0.5f)); }
    static double Now() { return engine::Time::TimeSinceStart(); }
    static bool IsActive(std::string_view scene) {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active != nullptr && active->GetName() == scene;
    }
    static MapScrollingDB& MapRecord() { return DBStore::Current()->MAP_SCROLLING(); }

    testing_support::TempDir content{"fruitbite-flow-content"};
    std::unique_ptr<engine::HeadlessHost> host;
};

}  // namespace kuvo::flow_test

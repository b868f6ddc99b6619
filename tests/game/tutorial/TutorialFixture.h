#pragma once
// A tutorial manager in a headless scene, over the shipped course, with a recording step class
// standing in for every step: each routine it runs is written down as "step.sub-step", and
// `Advance()` is what a tap or a story's end would do.
#include "SourcePaths.h"

#include "game/core/analytics/AnalyticManager.h"
#include "game/core/db/DBStore.h"
#include "game/core/save/DataManager.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSetting.h"
#include "game/tutorial/TutorialStep.h"
#include "game/tutorial/TutorialTemplates.h"
#include "tests/support/TestScene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kuvo::testing_tutorial {

class RecordingStep : public TutorialStep {
public:
    RecordingStep(int step, int maxSubStep, int routines, std::vector<std::string>& log)
        : TutorialStep(step, maxSubStep), routines(routines), log(log) {}

protected:
    bool RunSubStep(int subStep) override {
        if (subStep < 1 || subStep > routines) return false;
        log.push_back(fmt::format("{}.{}", CurrentTutorialStep, subStep));
        return true;
    }

private:
    int routines;
    std::vector<std::string>& log;
};

class TutorialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<testing_support::TestScene>();
        TutorialManager::ResetForTests();
        SaveLoadSystem::DataManager::ResetHolders();
        AnalyticManager::ResetState();
        RegisterTutorialTemplates();
        DBStore::SetCurrent(&store);
        SetMaxLevel(1);
        TutorialManager::UseSetting(TutorialSetting::Load(GAME_CONTENT_DIR));
        for (int step = 1; step <= TutorialSetting::STEP_CLASS_COUNT; ++step) RegisterRecordingStep(step);
        manager = &TutorialManager::CreateIn(scene->GetScene());
    }
    void TearDown() override {
        scene.reset();
        TutorialManager::ResetForTests();
        AnalyticManager::ResetState();
        DBStore::SetCurrent(nullptr);
        SaveLoadSystem::DataManager::ResetHolders();
    }

    void RegisterRecordingStep(int step) {
        TutorialManager::RegisterStep(step, [this](int number, int maxSubStep) {
            return std::make_shared<RecordingStep>(
                number, maxSubStep, TutorialSetting::SUB_STEP_ROUTINES[static_cast<size_t>(number)], ran);
        });
    }
    void SetMaxLevel(int level) { store.MAP_SCROLLING().MaxLevelReached = level; }
    static SaveLoadSystem::TutorialDB& Record() { return SaveLoadSystem::DataManager::tutorialDB; }
    // The tutorial record as a restart would read it back.
    static SaveLoadSystem::TutorialDB Stored() {
        return SaveLoadSystem::DataManager::Get<SaveLoadSystem::TutorialDB>("TUTORIAL_DB");
    }
    static void Advance() { TutorialManager::NextTutorialSubStep(); }
    static int RunningStep() {
        return TutorialManager::CurrentTutorialStep ? TutorialManager::CurrentTutorialStep->CurrentTutorialStep : 0;
    }
    // Seconds of game time, in the host's fixed frames.
    void Wait(float seconds) { scene->StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Analytics on, with the once-only memory counting what it is asked to let through.
    void CountOnceEvents() {
        auto& analytics = scene->Add<AnalyticManager>();
        analytics.IsActiveAnalytic = true;
        AnalyticManager::SetGate({[this](const std::string& name) {
                                      onceEvents.push_back(name);
                                      return true;
                                  },
                                  {}});
    }

    std::unique_ptr<testing_support::TestScene> scene;
    DBStore store{DBStore::Catalogues{}};
    TutorialManager* manager = nullptr;
    std::vector<std::string> ran;
    std::vector<std::string> onceEvents;
};

}  // namespace kuvo::testing_tutorial

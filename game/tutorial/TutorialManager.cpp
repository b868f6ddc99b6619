/*
 * Drives the tutorial from the saved record: a check looks up the entry for the saved step and the
 * highest level reached, builds the step through its registered factory and initializes it. When a
 * step ends, the record moves on and a delayed check looks again. The state is static, so the
 * manager object is needed only to run routines, and completing the tutorial destroys it.
 * Factories and flow hooks have to be set before the first check, because a due step without a
 * factory is passed over.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/DBMapping.h"
#include "game/core/analytics/AnalyticEventKey.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/content/AssetReader.h"
#include "game/core/extensions/WaitFor.h"
#include "game/core/save/DataManager.h"

#include <map>
#include <utility>

namespace kuvo {

namespace {

using SaveLoadSystem::DataManager;

// Built on the first call, so a registration made during another source file's static
// initialization still finds a constructed map.
std::map<int, TutorialManager::StepFactory>& StepFactories() {
    static std::map<int, TutorialManager::StepFactory> factories;
    return factories;
}

// Empty until GetSetting loads the course or UseSetting supplies one.
std::optional<TutorialSetting>& LoadedSetting() {
    static std::optional<TutorialSetting> setting;
    return setting;
}

constexpr float START_POLL_SECONDS = 0.1f;
constexpr float NEXT_CHECK_SECONDS = 0.5f;

}  // namespace

void TutorialManager::SetGameFlowHooks(GameFlowHooks hooks) { flowHooks = std::move(hooks); }

// ---- State ------------------------------------------------------------------------------------

bool TutorialManager::IsTutorialCompleted() {
    // Each hook is tested before it is called, since calling an empty std::function throws.
    return DataManager::tutorialDB.IsTutorialCompleted || (flowHooks.IsSkipTutorial && flowHooks.IsSkipTutorial());
}
int TutorialManager::CurrentStep() { return DataManager::tutorialDB.Step; }
int TutorialManager::CurrentSubStep() { return DataManager::tutorialDB.SubStep; }
bool TutorialManager::IsTutorialStep(int step) { return IsTutorial && DataManager::tutorialDB.Step == step; }

bool TutorialManager::IsBackHome() {
    // Without the flow's answer, the level reached is the level offered after a win.
    const int level = flowHooks.CurrentLevel ? flowHooks.CurrentLevel() : DBMapping::MaxLevelReached();
    const int step = CurrentStep();
    for (const auto& [pairStep, pairLevel] : TutorialSetting::BACK_HOME_PAIRS)
        if (step == pairStep && level == pairLevel) return true;
    return false;
}

bool TutorialManager::IsTutorialLevel() {
    return !IsTutorialCompleted() && GetTutorialLevel(CurrentStep(), DBMapping::MaxLevelReached()) != nullptr;
}

const TutorialStepSetting* TutorialManager::GetTutorialLevel(int step, int levelID) {
    return GetSetting().FindStepAtLevel(step, levelID);
}
const TutorialStepSetting* TutorialManager::GetTutorialStepLevel(int step) { return GetSetting().FindStep(step); }

const TutorialSetting& TutorialManager::GetSetting() {
    std::optional<TutorialSetting>& setting = LoadedSetting();
    if (!setting) setting = TutorialSetting::Load(AssetReader::ContentDirectory());
    return *setting;
}

void TutorialManager::UseSetting(TutorialSetting setting) { LoadedSetting() = std::move(setting); }

// ---- Steps ------------------------------------------------------------------------------------

bool TutorialManager::RegisterStep(int step, StepFactory factory) {
    if (step < 1 || step > TutorialSetting::STEP_CLASS_COUNT || !factory) {
        engine::Debug::LogErrorFormat("Can't register tutorial step {}: steps are 1 to {} and need a factory", step,
                                      TutorialSetting::STEP_CLASS_COUNT);
        return false;
    }
    StepFactories()[step] = std::move(factory);
    return true;
}

bool TutorialManager::HasStepClass(int step) { return StepFactories().count(step) != 0; }

void TutorialManager::CheckTutorialEvent() {
    if (IsTutorialCompleted()) {
        CheckTutorialCompleted();
        return;
    }
    // A running step blocks the check, so whoever ends a step has to clear CurrentTutorialStep
    // first, as CheckNextTutorial does.
    if (CurrentTutorialStep) return;
    const TutorialStepSetting* entry = GetTutorialLevel(CurrentStep(), DBMapping::MaxLevelReached());
    if (entry == nullptr) {
        CurrentTutorialSetting.reset();
        DisableFading();
        return;
    }
    // Kept as a copy, so it stays valid if UseSetting replaces the course while the step runs.
    CurrentTutorialSetting = *entry;
    StartDueStep(*CurrentTutorialSetting);
}

void TutorialManager::StartDueStep(const TutorialStepSetting& entry) {
    IsTutorial = true;
    ShowFading();
    const int step = CurrentStep();
    const auto found = StepFactories().find(step);
    if (found == StepFactories().end()) {
        // Outside 1 to 11 there never is a class; inside, the class may not be built yet. Either
        // way the player goes on without the step, and the saved step waits for its class.
        if (step >= 1 && step <= TutorialSetting::STEP_CLASS_COUNT)
            engine::Debug::LogWarningFormat(
                "Tutorial step {} is due but has no class yet: the player goes on without it", step);
        DisableTutorial();
        return;
    }
    std::shared_ptr<TutorialStep> created = found->second(step, entry.MaxSubStep);
    if (!created) {
        engine::Debug::LogErrorFormat("Can't create tutorial step {}: its factory made nothing", step);
        DisableTutorial();
        return;
    }
    // Published before Initialize, so anything Initialize calls already finds the running step;
    // the local pointer keeps the object alive even if that code clears the static one.
    CurrentTutorialStep = created;
    created->Initialize(entry);
}

void TutorialManager::NextStep() {
    // After DisableTutorial both tests fail, so a late call leaves the saved step where it is and
    // only runs the completion check.
    const bool stepOfRecord = CurrentTutorialStep && CurrentStep() == CurrentTutorialStep->CurrentTutorialStep;
    if (IsTutorial || stepOfRecord) DataManager::tutorialDB.NextStep();
    CheckTutorialCompleted();
}

void TutorialManager::CheckTutorialCompleted() {
    // With a MaxTutorialStep of 11, a saved step of 11 returns here and 12 goes on to complete.
    if (!IsTutorialCompleted() && GetSetting().MaxTutorialStep >= CurrentStep()) return;
    // Has to come before SetTutorialCompleted, which makes the test false. A tutorial that was
    // skipped or already recorded as completed logs nothing here.
    if (!IsTutorialCompleted()) AnalyticManager::LogEventOnce(AnalyticEventKey::TutorialCompleted, "true");
    SetTutorialCompleted();
}

void TutorialManager::SetTutorialCompleted() {
    DataManager::tutorialDB.SetTutorialCompleted();
    // The object goes at the end of the frame, so a hand or a step still on the call stack
    // finishes first; from then on the statics' handles read as gone.
    if (TutorialManager* manager = Instance()) engine::Destroy(&manager->GetGameObject());
}

// The saved step isn't touched, so a later check can find the same step due again.
void TutorialManager::DisableTutorial() {
    DisableTutorialStoryBox();
    IsTutorial = false;
    CurrentTutorialStep.reset();
    DisableFading();
}

void TutorialManager::NextTutorialSubStep() {
    // The copied pointer keeps the step alive through its own NextStep, which may end in
    // CurrentTutorialStep being reset.
    if (const std::shared_ptr<TutorialStep> step = CurrentTutorialStep) step->NextStep();
}

engine::RoutineId TutorialManager::StartStepRoutine(engine::Routine routine) {
    TutorialManager* manager = Instance();
    if (manager == nullptr || !manager->IsActiveAndEnabled()) {
        engine::Debug::LogWarning("Can't find TutorialManager to run a tutorial routine");
        return {};
    }
    return manager->StartRoutine(std::move(routine));
}

void TutorialManager::CheckNextTutorial(std::function<void()> action) {
    // The step that asks, so that a step started by someone else during the wait is left alone.
    std::shared_ptr<TutorialStep> asking = CurrentTutorialStep;
    if (action) action();
    // Looked up after the action, which may have completed the tutorial and removed the manager.
    // Without an active manager the check runs at once, with no delay.
    TutorialManager* manager = Instance();
    if (manager == nullptr || !manager->IsActiveAndEnabled()) {
        if (CurrentTutorialStep == asking) CurrentTutorialStep.reset();
        CheckTutorialEvent();
        return;
    }
    manager->StartRoutine(CheckNextTutorialRoutine(std::move(asking)));
}

// The pointer is taken by value so that the coroutine owns it across the wait; a reference could
// dangle by the time it resumes.
engine::Routine TutorialManager::CheckNextTutorialRoutine(std::shared_ptr<TutorialStep> asking) {
    co_await WaitFor::Seconds(NEXT_CHECK_SECONDS);
    // If another step took over during the wait, it stays, and CheckTutorialEvent then returns
    // without starting anything.
    if (CurrentTutorialStep == asking) CurrentTutorialStep.reset();
    CheckTutorialEvent();
}

void TutorialManager::StartTutorial() {
    TutorialManager* manager = Instance();
    if (manager != nullptr && manager->IsActiveAndEnabled()) {
        manager->StartRoutine(StartTutorialRoutine());
        return;
    }
    // The load scene asks only once start-up has finished, so there is nothing to wait for.
    StartAfterStartUp();
}

// Asks the hook again every START_POLL_SECONDS; with no hook set the loop ends at once and the
// start goes ahead.
engine::Routine TutorialManager::StartTutorialRoutine() {
    while (flowHooks.IsGameInitialized && !flowHooks.IsGameInitialized()) co_await WaitFor::Seconds(START_POLL_SECONDS);
    StartAfterStartUp();
}

void TutorialManager::StartAfterStartUp() {
    const bool skipped = flowHooks.IsSkipTutorial && flowHooks.IsSkipTutorial();
    // A skipped tutorial at level 1 bypasses the check, so this path doesn't record it as
    // completed. With a highest level of 2 or more the check runs, sees the skip as completion and
    // records it.
    if (!(skipped && DBMapping::MaxLevelReached() == 1)) {
        CheckTutorialEvent();
        if (CurrentTutorialStep) return;
        // The load scene waits for the tutorial to move the player on: a start that starts no
        // step (no entry, no class yet) goes to level 1, as a skipped tutorial does.
        engine::Debug::Log("No tutorial step starts at launch: level 1 starts without it");
    }
    if (flowHooks.StartLevel)
        flowHooks.StartLevel(1);
    else
        engine::Debug::LogError("Can't start level 1: the game flow gave the tutorial no way to");
}

void TutorialManager::CloseLoadingWindow() {
    if (flowHooks.CloseLoading) flowHooks.CloseLoading();
}

// Only drops references: scene objects aren't destroyed and the saved tutorial record keeps its
// values. Steps have to be registered again before a check can start one.
void TutorialManager::ResetForTests() {
    IsTutorial = false;
    CurrentTutorHand.Reset();
    CurrentTutorialStep.reset();
    CurrentTutorialSetting.reset();
    CurrentContentBox.Reset();
    flowHooks = {};
    StepFactories().clear();
    LoadedSetting().reset();
}

}  // namespace kuvo

/*
 * Drives a step through its sub-steps. NextStep raises SubStep, SwitchStep asks the derived class
 * to run that number, and when it has no such routine OnCompleted hands over to the manager.
 * PointAt closes the loop: a tap on the hand runs the action, then NextStep.
 */
#include "game/tutorial/TutorialStep.h"

#include "game/core/extensions/WaitFor.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialManager.h"

#include <limits>
#include <utility>

namespace kuvo {

// Each entry point keeps the step alive for its own length: completing the step clears the
// manager's pointer, which may be the last one.

void TutorialStep::Initialize(const TutorialStepSetting& _setting) {
    const auto keep = weak_from_this().lock();
    setting = _setting;
    SubStep = 1;
    OnStart();
}

void TutorialStep::OnStart() {
    const auto keep = weak_from_this().lock();
    SubStep = 1;
    isStarted = true;
    // Points into this step's own copy of the entry, so whoever replaces setting must come through
    // here again, as Initialize does.
    CurrentSubStep = setting.ListSubStep.empty() ? nullptr : &setting.ListSubStep.front();
    SwitchStep();
}

void TutorialStep::NextStep() {
    const auto keep = weak_from_this().lock();
    TutorialManager::DisableTutorialStoryBox();
    if (setting.isSkip)
        SubStep = MaxSubStep;
    else if (SubStep < std::numeric_limits<int>::max())
        ++SubStep;
    const size_t index = static_cast<size_t>(SubStep - 1);
    // SubStep is tested as well because the cast turns a negative index into a huge one.
    CurrentSubStep = SubStep >= 1 && index < setting.ListSubStep.size() ? &setting.ListSubStep[index] : nullptr;
    if (!IsFinished) SwitchStep();
}

void TutorialStep::SetTutorialStory() {
    if (CurrentSubStep == nullptr || !CurrentSubStep->IsHasStory) return;
    TutorialManager::SetTutorialStory(static_cast<int>(CurrentSubStep->storySpot) - 1, CurrentSubStep->Content,
                                      CurrentSubStep->TutorPopupTemplate);
}

void TutorialStep::OnCompleted() {
    if (SubStep < MaxSubStep || IsFinished) return;
    const auto keep = weak_from_this().lock();
    // Set before the manager is called, so an advance that comes back during these calls can't
    // complete the step twice.
    IsFinished = true;
    TutorialManager::DespawnHand();
    TutorialManager::NextStep();
    TutorialManager::DisableTutorial();
}

void TutorialStep::SwitchStep() {
    if (!RunSubStep(SubStep)) OnCompleted();
}

bool TutorialStep::PointAt(const engine::RectTransform& target, std::function<void()> action) {
    TutorialHand* hand = TutorialManager::SpawnTutorHand(true);
    if (hand == nullptr) return false;
    CurrentHand = hand;
    hand->PointAt(target, TapThenAdvance(std::move(action)));
    return true;
}

bool TutorialStep::PointAt(glm::vec3 position, std::function<void()> action) {
    TutorialHand* hand = TutorialManager::SpawnTutorHand(true);
    if (hand == nullptr) return false;
    CurrentHand = hand;
    hand->Initialized(position, TapThenAdvance(std::move(action)));
    return true;
}

std::function<void()> TutorialStep::TapThenAdvance(std::function<void()> action) {
    // The hand holds the step while it waits for the tap.
    return [self = weak_from_this().lock(), action = std::move(action)] {
        // The action comes first, so the element has reacted before the next routine looks at the
        // screen.
        if (action) action();
        if (self) self->NextStep();
    };
}

engine::RoutineId TutorialStep::StartRoutine(engine::Routine routine) {
    return TutorialManager::StartStepRoutine(std::move(routine));
}

engine::Task<bool> TutorialStep::PollUntil(std::function<bool()> condition, float interval, float giveUpAfter) {
    float waited = 0.0f;
    while (condition && !condition()) {
        if (waited >= giveUpAfter) co_return false;
        co_await WaitFor::Seconds(interval);
        waited += interval;
    }
    co_return true;
}

}  // namespace kuvo

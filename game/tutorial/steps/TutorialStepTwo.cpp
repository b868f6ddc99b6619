#include "game/tutorial/steps/TutorialStepTwo.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/extensions/WaitFor.h"
#include "game/core/types/SceneType.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/steps/TutorialStepFlow.h"

#include <limits>
#include <string>
#include <utility>

namespace kuvo {

namespace {

std::string CurrentScene() {
    const TutorialStepFlow& flow = CurrentTutorialStepFlow();
    return flow.CurrentScene ? flow.CurrentScene() : std::string();
}

bool IsGameReady() {
    const TutorialStepFlow& flow = CurrentTutorialStepFlow();
    return flow.IsGameReady && flow.IsGameReady();
}

engine::Transform* JoystickTutorParent() {
    const TutorialStepFlow& flow = CurrentTutorialStepFlow();
    return flow.JoystickTutorParent ? flow.JoystickTutorParent() : nullptr;
}

}  // namespace

bool TutorialStepTwo::RunSubStep(int subStep) {
    switch (subStep) {
        case 1: StartRoutine(StartLevelRoutine(SharedSelf<TutorialStepTwo>())); return true;
        case 2: StartRoutine(TeachJoystickRoutine(SharedSelf<TutorialStepTwo>())); return true;
        default: return false;
    }
}

engine::Routine TutorialStepTwo::StartLevelRoutine(std::shared_ptr<TutorialStepTwo> self) {
    // Straight into the level, without its start popup and without energy: a new player with no
    // energy left still gets to play it.
    if (const TutorialStepFlow& flow = CurrentTutorialStepFlow(); flow.StartLevelOne) flow.StartLevelOne();
    const std::string gameScene(EnumName(SceneType::GameScene));
    const bool arrived =
        co_await PollUntil([&gameScene] { return CurrentScene() == gameScene; }, POLL_SECONDS, SCENE_GIVE_UP_SECONDS);
    if (!arrived) {
        engine::Debug::LogError("Can't start level 1 for the tutorial: the game scene never began loading");
        co_return;
    }
    if (!self->IsFinished && self->SubStep == 1) self->NextStep();
}

engine::Routine TutorialStepTwo::TeachJoystickRoutine(std::shared_ptr<TutorialStepTwo> self) {
    TutorialManager::DisableFading();
    // The player may take their time on the start board; only leaving the level stops the wait.
    const std::string gameScene(EnumName(SceneType::GameScene));
    co_await PollUntil([&gameScene] { return IsGameReady() || CurrentScene() != gameScene; }, POLL_SECONDS,
                       std::numeric_limits<float>::infinity());
    engine::Transform* marker = IsGameReady() ? JoystickTutorParent() : nullptr;
    if (self->IsFinished) co_return;
    if (marker == nullptr) {
        // Nobody is kept behind a lesson that can't be shown.
        engine::Debug::Log("Level 1 was left before its stick got ready: the joystick lesson ends without its hand");
        self->NextStep();
        co_return;
    }
    TutorialHand* hand = TutorialManager::SpawnTutorHandJoystick(*marker, true);
    self->CurrentHand = hand;
    self->SetTutorialStory();
    // The marker's middle, whatever its pivot: the stick's ring stands centred on it.
    if (hand != nullptr) hand->Initialized(TutorialHand::CentreOf(*marker), nullptr);
    // Every press on the stick advances; once the step is done the presses change nothing.
    if (const TutorialStepFlow& flow = CurrentTutorialStepFlow(); flow.OnStickPressed)
        self->stickPressed = flow.OnStickPressed([weak = std::weak_ptr(self)] {
            if (const auto step = weak.lock()) step->NextStep();
        });
    constexpr int FADING_POLLS = static_cast<int>(FADING_SECONDS / POLL_SECONDS + 0.5f);
    for (int polls = 0; !self->IsFinished; ++polls) {
        if (polls == FADING_POLLS) TutorialManager::DisableFading();
        // A level left without a press on the stick (played with the keys, or lost standing still)
        // ends the step too: the hand must not stay over the next screen, and a replay's new stick
        // would never reach this step.
        if (!self->stickPressed.IsActive()) {
            engine::Debug::Log("Level 1 was left without a press on the stick: the joystick lesson ends");
            self->NextStep();
            break;
        }
        co_await WaitFor::Seconds(POLL_SECONDS);
    }
}

void TutorialStepTwo::OnCompleted() {
    if (SubStep < MaxSubStep || IsFinished) return;
    if (TutorialHand* hand = CurrentHand.Resolve()) TutorialManager::DestroyHand(&hand->GetGameObject());
    TutorialStep::OnCompleted();
}

}  // namespace kuvo

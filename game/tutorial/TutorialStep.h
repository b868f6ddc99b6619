#pragma once
// The base of the tutorial's eleven steps. A step runs its sub-steps in order: sub-step n runs
// routine n, and each routine sets up what it shows and returns; the routine itself, a tap on
// the hand or a story popup later advances the step (NextStep). The advance past the last routine
// completes the step: the hand is hidden, the saved step moves on and the tutorial is disabled
// until the manager's next check.
//
// A step class only supplies its routines:
//
//   class TutorialStepSix final : public TutorialStep {
//   public:
//       using TutorialStep::TutorialStep;
//   protected:
//       bool RunSubStep(int subStep) override {
//           switch (subStep) {
//               case 1: StartRoutine(StepOneRoutine(SharedSelf<TutorialStepSix>())); return true;
//               case 2: StartRoutine(StepTwoRoutine(SharedSelf<TutorialStepSix>())); return true;
//               default: return false;   // past the last routine: the step completes
//           }
//       }
//   private:
//       static engine::Routine StepOneRoutine(std::shared_ptr<TutorialStepSix> self);
//   };
//
// A routine that teaches a tap waits for its element, then points at it: PointAt(button, press
// it); the player's tap on the hand presses the element and advances the step.
//
// Steps are held by shared pointers (the manager makes them through its step registry): a
// routine or a hand callback that keeps the pointer keeps the step alive, so an advance that
// arrives after completion (a subscription that outlives the step) finds a finished step, which
// only removes the story on screen.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/tutorial/TutorialSetting.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace engine {
class RectTransform;
}

namespace kuvo {

class TutorialHand;

class TutorialStep : public std::enable_shared_from_this<TutorialStep> {
public:
    TutorialStep(int step, int maxStep) : CurrentTutorialStep(step), MaxSubStep(maxStep) {}
    virtual ~TutorialStep() = default;
    TutorialStep(const TutorialStep&) = delete;
    TutorialStep& operator=(const TutorialStep&) = delete;

    int CurrentTutorialStep = 0;  // the step number this object runs
    int MaxSubStep = 1;           // the sub-step count at which it ends
    TutorialStepSetting setting;  // its authored entry
    bool isStarted = false;
    bool IsFinished = false;                                 // completed: advances only remove the story from now on
    int SubStep = 1;                                         // counted from 1
    engine::Handle<TutorialHand> CurrentHand;                // the hand the current sub-step shows
    const TutorialSubStepSetting* CurrentSubStep = nullptr;  // the authored sub-step, null past the list

    // Stores the entry and runs the first sub-step at once.
    virtual void Initialize(const TutorialStepSetting& _setting);
    // Back to sub-step 1, which runs.
    virtual void OnStart();
    // Removes the story on screen and moves to the next sub-step (straight to MaxSubStep with
    // isSkip), which runs, or completes the step past the last routine. After completion only
    // the story is removed.
    virtual void NextStep();
    // Shows the current sub-step's story, when it has one.
    virtual void SetTutorialStory();
    // Completes the step once SubStep has reached MaxSubStep (nothing before, nor a second time).
    virtual void OnCompleted();

    // Polls `condition` every `interval` seconds of game time; true once it holds, false when
    // `giveUpAfter` seconds passed without it, so a step never waits for good on something that
    // can no longer happen.
    static engine::Task<bool> PollUntil(std::function<bool()> condition, float interval, float giveUpAfter);

protected:
    // The pointing pattern: the shared hand, with the fading screen on, at `target` (its centre,
    // the cut-out fitted round it) or at a position; a tap on it runs `action` (the element's
    // own click, a tab change) and then advances the step. Without a manager nothing shows and
    // the answer is false.
    bool PointAt(const engine::RectTransform& target, std::function<void()> action);
    bool PointAt(glm::vec3 position, std::function<void()> action);

    // Runs routine `subStep`; false when the step has no routine of that number.
    virtual bool RunSubStep(int subStep) = 0;
    // Sub-step n runs routine n; any other value completes the step.
    void SwitchStep();
    // Starts a routine on the tutorial manager, which outlives scene loads; an empty id (logged)
    // when there is no manager.
    static engine::RoutineId StartRoutine(engine::Routine routine);
    // This step as its own class, for routines and callbacks that must keep it alive.
    template <class Self> std::shared_ptr<Self> SharedSelf() {
        return std::static_pointer_cast<Self>(weak_from_this().lock());
    }

private:
    std::function<void()> TapThenAdvance(std::function<void()> action);
};

}  // namespace kuvo

/*
 * Keeps the one game flow that the tutorial's steps read and registers a factory for each of the
 * two step classes.
 */
#include "game/tutorial/steps/RegisterTutorialSteps.h"

#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/steps/TutorialStepOne.h"
#include "game/tutorial/steps/TutorialStepTwo.h"

#include <memory>
#include <utility>

namespace kuvo {

namespace {

TutorialStepFlow& Flow() {
    // Built on first use, so a step that asks before the boot has handed the flow over gets one
    // with its callbacks unset.
    static TutorialStepFlow flow;
    return flow;
}

template <class Step> void Register(int number) {
    TutorialManager::RegisterStep(number,
                                  [](int step, int maxSubStep) { return std::make_shared<Step>(step, maxSubStep); });
}

}  // namespace

const TutorialStepFlow& CurrentTutorialStepFlow() { return Flow(); }

void RegisterTutorialSteps(TutorialStepFlow flow) {
    Flow() = std::move(flow);
    Register<TutorialStepOne>(1);
    Register<TutorialStepTwo>(2);
}

}  // namespace kuvo

#pragma once
#include "game/tutorial/steps/TutorialStepFlow.h"

namespace kuvo {

// The step classes built so far, by number, into the tutorial manager's step registry, with what
// they need of the game's flow (the boot calls it once). A due step without a class is passed
// over by the manager.
void RegisterTutorialSteps(TutorialStepFlow flow);

}  // namespace kuvo

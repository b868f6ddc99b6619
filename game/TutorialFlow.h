#pragma once
#include "game/tutorial/steps/TutorialStepFlow.h"

namespace kuvo {

// What the tutorial's steps reach of the game's flow, the level and its movement stick.
TutorialStepFlow MakeTutorialStepFlow();

}  // namespace kuvo

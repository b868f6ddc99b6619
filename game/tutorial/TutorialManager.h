#pragma once
// Leads a new player through the tutorial's steps over the intro story, the first levels and the
// home screens. Everything the rest of the game asks of it is static and safe to call before the
// manager exists (the state then reads from the tutorial record alone).
//
// The tutorial sits below the game flow, so what it needs of the flow (is start-up done, start
// level 1, was the tutorial skipped) is handed to it through SetGameFlowHooks by the flow itself.
#include "engine/core/SingletonBehaviour.h"

#include <functional>

namespace kuvo {

class TutorialManager : public engine::PersistentSingleton<TutorialManager> {
public:
    struct GameFlowHooks {
        std::function<bool()> IsGameInitialized;   // start-up has finished
        std::function<void(int)> StartLevel;       // starts a level without a step
        std::function<bool()> IsSkipTutorial;      // the authored switch that skips the tutorial
    };
    static void SetGameFlowHooks(GameFlowHooks hooks);

    // True while a step runs.
    static inline bool IsTutorial = false;

    static bool IsTutorialCompleted();
    static int CurrentStep();      // the saved step
    static int CurrentSubStep();   // the saved sub-step
    static bool IsTutorialStep(int step);
    // Not completed, and a step is authored for the saved step and the highest level reached.
    static bool IsTutorialLevel();

    // Waits for start-up, then starts level 1 (tutorial skipped) or checks for a due step.
    static void StartTutorial();
    // Starts the step due now, if any and none runs.
    static void CheckTutorialEvent();

protected:
    static inline GameFlowHooks flowHooks;
};

}  // namespace kuvo

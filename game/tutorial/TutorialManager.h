#pragma once
// Leads a new player through the tutorial's steps over the intro story, the first levels and the
// home screens: it finds the step that is due, creates and starts it, keeps the state the rest of
// the game reads while a step runs, advances and saves the step when one ends, and closes the
// tutorial after the last. It owns what the steps show: the pointing hand, the story boxes and
// the fading screen. Everything the rest of the game asks of it is static and safe to call while
// there is no manager (before the load scene made it, or after the tutorial ended): the state
// then reads from the tutorial record alone, and nothing is shown.
//
// The manager lives on a persistent object made in "LoadScene" (CreateIn), with its own canvas:
// the fading screen and the story spots at sorting order CANVAS_SORTING_ORDER, above the screens
// and the popup layers, and the hands on a nested canvas at HAND_SORTING_ORDER, so a hand shows
// over the notification layer when a step points into a confirmation.
//
// The tutorial sits below the game flow, so what it needs of the flow (is start-up done, start
// level 1, was the tutorial skipped, the current level, close the loading window) is handed to it
// through SetGameFlowHooks by the flow itself. The step classes sit above it too: each registers
// its factory by step number (RegisterStep) from RegisterTutorialSteps(). A due step whose class
// isn't registered logs one line and is left out for that check: the tutorial is disabled as for
// a step without a class, and a start at launch that starts no step starts level 1 instead, so
// no screen waits for it.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "game/tutorial/TutorialSetting.h"
#include "game/tutorial/TutorialStep.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace kuvo {

class TutorialHand;

class TutorialManager : public engine::PersistentSingleton<TutorialManager> {
public:
    struct GameFlowHooks {
        std::function<bool()> IsGameInitialized;  // start-up has finished
        std::function<void(int)> StartLevel;      // starts a level without a step
        std::function<bool()> IsSkipTutorial;     // the authored switch that skips the tutorial
        std::function<int()> CurrentLevel;        // the level being played or offered (after a win: the next)
        std::function<void()> CloseLoading;       // closes the loading window
    };
    static void SetGameFlowHooks(GameFlowHooks hooks);

    // The dimming screen and story spots lie over every popup layer (home and gameplay 100, top
    // 200) so a step can point into a popup; the hands lie over notifications (300) too. The
    // loading window (1000) and the ad and store panels stay above the tutorial.
    static constexpr int CANVAS_SORTING_ORDER = 250;
    static constexpr int HAND_SORTING_ORDER = 350;
    static constexpr int STORY_SPOT_COUNT = 4;  // Top, Bottom, Center, Popup

    // ---- Authored fields (CreateIn fills them) ------------------------------------------------
    std::string TutorialContentBoxTemplate = "TutorialContentBox";
    engine::Handle<engine::RectTransform> TutorHandParent;
    std::string TutorHandTemplate = "TutorialHand";
    std::string TutorJoystickHandTemplate = "TutorialJoystickHand";
    std::array<engine::Handle<engine::RectTransform>, STORY_SPOT_COUNT> TutorBoxParentSpots;
    engine::Handle<engine::GameObject> FadingScreen;

    // Makes the manager's persistent object in `scene` (the load scene): its canvas, the fading
    // screen (off), the four story spots and the hand layer. The tutorial's templates must be
    // registered (RegisterTutorial).
    static TutorialManager& CreateIn(engine::Scene& scene);

    // ---- State ---------------------------------------------------------------------------------
    // True while a step runs.
    static inline bool IsTutorial = false;
    static inline engine::Handle<TutorialHand> CurrentTutorHand;              // the hand last spawned
    static inline std::shared_ptr<TutorialStep> CurrentTutorialStep;          // the running step
    static inline std::optional<TutorialStepSetting> CurrentTutorialSetting;  // what the last check found
    static inline engine::Handle<engine::GameObject> CurrentContentBox;       // the story on screen

    static bool IsTutorialCompleted();  // the record says so, or the tutorial is skipped
    static int CurrentStep();           // the saved step
    static int CurrentSubStep();        // the saved sub-step
    // A win that leaves the saved step and the current level at one of the tutorial's back-home
    // pairs sends the player home, where that step starts. Without the flow's current level, the
    // highest level reached stands in for it (after a win they are the same).
    static bool IsBackHome();
    static bool IsTutorialStep(int step);  // a step runs and the saved step is `step`
    // Not completed, and a step is authored for the saved step and the highest level reached.
    static bool IsTutorialLevel();
    static const TutorialStepSetting* GetTutorialLevel(int step, int levelID);
    static const TutorialStepSetting* GetTutorialStepLevel(int step);

    // The authored course, read from content the first time it is asked for.
    static const TutorialSetting& GetSetting();
    // Replaces the course (a test, or another content folder).
    static void UseSetting(TutorialSetting setting);

    // ---- Steps ---------------------------------------------------------------------------------
    using StepFactory = std::function<std::shared_ptr<TutorialStep>(int step, int maxSubStep)>;
    // The class of step `step` (1 to 11); a second registration replaces the first.
    static bool RegisterStep(int step, StepFactory factory);
    static bool HasStepClass(int step);

    // Waits for start-up, then starts level 1 (tutorial skipped) or the due step.
    static void StartTutorial();
    // Starts the step due now, if any and none runs.
    static void CheckTutorialEvent();
    // Runs `action` (a step's own advance), then checks for the next step 0.5 s later.
    static void CheckNextTutorial(std::function<void()> action);
    // Completes the tutorial once the saved step is past the last step.
    static void CheckTutorialCompleted();
    // A step object completed: the saved step moves on, then the completion check.
    static void NextStep();
    // Saves the completed flag and removes the manager, with everything it shows.
    static void SetTutorialCompleted();
    // No step runs: the story goes, the fading screen goes off.
    static void DisableTutorial();
    // The running step advances (the intro story's end, a story popup's close).
    static void NextTutorialSubStep();
    // Runs a step's routine on the manager (empty id, logged, without one).
    static engine::RoutineId StartStepRoutine(engine::Routine routine);

    // ---- What the steps show -------------------------------------------------------------------
    // A story at a spot (0 top, 1 bottom, 2 centre: a text box with `content`; 3: the popup
    // `templateName`, nothing without one). The story shown before stays: callers remove it first.
    static void SetTutorialStory(int spot, const std::string& content, const std::string& templateName);
    static void DisableTutorialStoryBox();
    // The shared tapping hand, made once and reused, hidden until TutorialHand::Initialized;
    // the fading screen on or off as asked. Null without a manager.
    static TutorialHand* SpawnTutorHand(bool IsFading);
    static TutorialHand* SpawnTutorHand(glm::vec3 position, bool IsFading);
    // A new joystick hand at the target, hidden until TutorialHand::Initialized.
    static TutorialHand* SpawnTutorHandJoystick(const engine::Transform& target, bool IsFading);
    static void DespawnHand();
    static void DestroyHand(engine::GameObject* hand);
    static void ShowFading();
    static void DisableFading();
    static bool IsFadingShown();
    // The fading screen's object (the hands put their cut-outs under it), or null.
    static engine::GameObject* FindFadingScreen();

    // Closes the loading window through the game flow (the intro story does when it starts).
    static void CloseLoadingWindow();

    // Forgets the run-time state, the hooks, the registered steps and the course (tests).
    static void ResetForTests();

private:
    static void SetFading(bool on);
    static void StartDueStep(const TutorialStepSetting& entry);
    static engine::Routine StartTutorialRoutine();
    static void StartAfterStartUp();
    static engine::Routine CheckNextTutorialRoutine(std::shared_ptr<TutorialStep> asking);

    static inline GameFlowHooks flowHooks;
};

}  // namespace kuvo

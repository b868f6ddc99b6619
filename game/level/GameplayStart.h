#pragma once
// The start board of a level: it slides in once the level is prepared, shows the level's note,
// lets Start be pressed after a moment, slides away and starts the level. At the first tutorial
// step it shows the tutorial's notes instead and leaves the start to the tutorial's own button.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace kuvo {

class ThemedButton;

class GameplayStart final : public engine::Component {
public:
    static constexpr float BOARD_ENTER_Y = 1000.0f;  // where the board slides in from (canvas units, up)
    static constexpr float BOARD_LEAVE_Y = 2000.0f;  // where it slides away to
    static constexpr float SLIDE_SECONDS = 0.2f;
    static constexpr float DEFAULT_NOTE_WAIT = 0.4f;  // from opening until Start can be pressed
    static constexpr float LEAVE_WAIT = 0.4f;         // from Start until the level starts
    static constexpr float TUTORIAL_CAMERA_WAIT = 0.5f;

    // ---- Scene wiring (set by the scene builder) ----
    engine::Handle<engine::GameObject> StartBoard;
    engine::Handle<engine::GameObject> DefaultNote;
    engine::Handle<engine::GameObject> TutorialNote;
    engine::Handle<engine::GameObject> TutorialTextNote;
    engine::Handle<engine::GameObject> JoystickController;  // the movement stick's object
    engine::Handle<engine::Transform> JoystickTutorParent;  // where the tutorial puts its pointing hand
    engine::Handle<ThemedButton> StartButton;
    engine::Handle<ThemedButton> StartTutorialButton;
    float delay = 2.0f;  // at the first tutorial step, from opening until Start can be pressed

    // Opens the board (the level run calls it once the level is prepared).
    void GameStart();
    // Start pressed.
    void StartGame();
    // The tutorial's start button: starts the level once the board has gone.
    void StartTutorial();

    bool canStart = false;  // the board has slid away and the level may start
    bool IsBoardShown() const;

    void Start() override;

private:
    engine::Routine StartBoardAnimation(bool started, std::function<void()> callback);
    engine::Routine LeaveBoardRoutine();
    void SetStartInteractable(bool value);
    void HideBoard();

    engine::TweenHandle startTween;
    bool opened = false;
    engine::Subscription startClicked, tutorialClicked;
};

}  // namespace kuvo

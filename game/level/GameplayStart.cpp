/*
 * Runs the start board as two timed routines around a button press. GameStart locks the Start
 * button and slides the board in, and the button opens again after a wait. Pressing it locks it
 * once more and slides the board away, after which the level is either started directly or, at
 * tutorial step 1, left to the tutorial button. canStart is cleared on opening and set once the
 * leaving wait is over, and both routines share startTween for the running slide.
 */
#include "game/level/GameplayStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/level/GamePlayManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/theme/ThemedButton.h"

namespace kuvo {

namespace {

// Only y is animated: x and z are taken from where the board stands at the call, so any jump to a
// start position must come first.
engine::TweenHandle SlideY(engine::GameObject& board, float y) {
    engine::Transform& t = board.GetTransform();
    const glm::vec3 from = t.GetLocalPosition();
    return engine::Tweens::LocalMove(t, {from.x, y, from.z}, GameplayStart::SLIDE_SECONDS)
        .SetEase(engine::Ease::Linear)
        .GetHandle();
}

}  // namespace

void GameplayStart::Start() {
    if (ThemedButton* start = StartButton.Resolve())
        if (engine::Button* button = start->FindButton())
            startClicked = button->onClick.AddListener(*this, [this] { StartGame(); });
    if (ThemedButton* tutorial = StartTutorialButton.Resolve())
        if (engine::Button* button = tutorial->FindButton())
            tutorialClicked = button->onClick.AddListener(*this, [this] { StartTutorial(); });
}

// The opened flag keeps a board that is active from the outset from counting as shown before
// GameStart has run.
bool GameplayStart::IsBoardShown() const {
    const engine::GameObject* board = StartBoard.Resolve();
    return opened && board != nullptr && board->IsActiveInHierarchy() && GetGameObject().IsActiveInHierarchy();
}

void GameplayStart::SetStartInteractable(bool value) {
    if (ThemedButton* start = StartButton.Resolve()) start->SetInteractable(value);
}

void GameplayStart::GameStart() {
    AudioController::PlaySFX(SFXAudioType::TextShow);
    SetStartInteractable(false);
    canStart = false;
    StartRoutine(StartBoardAnimation(false, {}));
}

// With started true the whole opening is skipped and just the callback runs. An empty callback is
// allowed, hence the test before calling it.
engine::Routine GameplayStart::StartBoardAnimation(bool started, std::function<void()> callback) {
    if (!started) {
        opened = true;
        if (engine::GameObject* board = StartBoard.Resolve()) {
            board->SetActive(true);
            board->GetTransform().SetLocalPosition({0.0f, BOARD_ENTER_Y, 0.0f});
            startTween = SlideY(*board, 0.0f);
        }
        if (TutorialManager::IsTutorialStep(1)) {
            if (engine::GameObject* note = TutorialNote.Resolve()) note->SetActive(true);
            // The text note appears when this wait ends, together with the unlocked Start button.
            co_await engine::WaitForSeconds(delay);
            if (engine::GameObject* note = TutorialTextNote.Resolve()) note->SetActive(true);
        } else {
            if (engine::GameObject* note = DefaultNote.Resolve()) note->SetActive(true);
            co_await engine::WaitForSeconds(DEFAULT_NOTE_WAIT);
        }
        SetStartInteractable(true);
    }
    if (callback) callback();
}

void GameplayStart::StartGame() {
    // A second press while the board leaves would start the level twice.
    SetStartInteractable(false);
    StartRoutine(LeaveBoardRoutine());
}

engine::Routine GameplayStart::LeaveBoardRoutine() {
    // The entry slide is over by now, because Start stays locked longer than SLIDE_SECONDS (0.4 s
    // against 0.2 s). A shorter lock would let two slides move the board at once.
    if (engine::GameObject* board = StartBoard.Resolve()) startTween = SlideY(*board, BOARD_LEAVE_Y);
    // The slide takes 0.2 s of this 0.4 s wait, so the board is out of view before the level
    // starts. In the tutorial the stick and button follow 0.5 s later, 0.9 s after the press.
    co_await engine::WaitForSeconds(LEAVE_WAIT);
    canStart = true;
    SetStartInteractable(true);
    if (!TutorialManager::IsTutorialStep(1)) {
        if (canStart)
            if (GamePlayManager* level = GamePlayManager::Instance()) level->PlayGame();
        HideBoard();
        co_return;
    }
    if (ILevelPlayer* player = GamePlayManager::playerController()) player->StartCameraSetting();
    co_await engine::WaitForSeconds(TUTORIAL_CAMERA_WAIT);
    if (canStart)
        if (engine::GameObject* stick = JoystickController.Resolve()) stick->SetActive(true);
    if (ThemedButton* tutorial = StartTutorialButton.Resolve()) tutorial->GetGameObject().SetActive(true);
}

// A press before the leaving wait has ended is ignored, as canStart is still false.
void GameplayStart::StartTutorial() {
    if (!canStart) return;
    if (GamePlayManager* level = GamePlayManager::Instance()) level->PlayGame();
    HideBoard();
}

// Deactivates this component's own object, not just the board, so IsBoardShown turns false as
// well.
void GameplayStart::HideBoard() {
    startTween.Kill();
    GetGameObject().SetActive(false);
}

}  // namespace kuvo

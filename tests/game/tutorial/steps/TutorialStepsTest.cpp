// The first two tutorial steps on the booted game: a new player's road from the splash through
// the intro story into level 1, and the joystick hand over the level's stick until its first
// press.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/input/SingleJoystick.h"
#include "game/core/DBMapping.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameplayStart.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialScene.h"
#include "game/tutorial/steps/TutorialStepTwo.h"
#include "game/ui/theme/ThemedButton.h"
#include "tests/game/level/FlowFixture.h"
#include "tests/support/ExpectLog.h"

#include <array>
#include <string>
#include <vector>

namespace kuvo::flow_test {
namespace {

using engine::EventSystem;

// Runs the booted game and records each scene load by name, so a test can check the whole route
// taken and not just where it ended. The tutorial manager and the event system keep static state,
// so both are reset before and after each test.
class TutorialStepsTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        TutorialManager::ResetForTests();
        EventSystem::Reset();
        // The listener is in place before a test calls Boot, so LoadScene is the first name
        // recorded. It captures this, so it must not outlive the fixture.
        scenesLoaded = engine::SceneManager::AddSceneLoadedListener(
            [this](engine::Scene& scene) { scenes.push_back(scene.GetName()); });
    }
    void TearDown() override {
        // Removed before the base class tears the game down, so no later scene load can call into
        // this object.
        scenesLoaded.Remove();
        FlowFixture::TearDown();
        TutorialManager::ResetForTests();
        EventSystem::Reset();
    }

    // Start on the level's start board, once it can be pressed; the level then gets ready.
    void PressStart() {
        // An assert in a helper leaves only the helper, so a timeout here is recorded as a failure
        // but the calling test still goes on.
        ThemedButton* start = nullptr;
        ASSERT_TRUE(StepUntil(
            [&start] {
                // Level, board and button can each be missing while scenes load, so the whole
                // chain is looked up again on every try.
                const GamePlayManager* level = GamePlayManager::Instance();
                const GameplayStart* board = level != nullptr ? level->gameplayStart.Resolve() : nullptr;
                start = board != nullptr ? board->StartButton.Resolve() : nullptr;
                return start != nullptr && start->IsInteractable();
            },
            800));
        start->FindButton()->Press();
    }

    static SingleJoystick* Stick() {
        const GamePlayManager* level = GamePlayManager::Instance();
        return level != nullptr ? level->singleJoystick.Resolve() : nullptr;
    }
    // Null both for a hidden hand and for one that no longer exists. Tests that need to know it is
    // gone resolve CurrentTutorHand themselves.
    static TutorialHand* ShownHand() {
        TutorialHand* hand = TutorialManager::CurrentTutorHand.Resolve();
        return hand != nullptr && hand->GetGameObject().IsActiveInHierarchy() ? hand : nullptr;
    }
    // Steps count from 1, so 0 can stand for no step running.
    static int RunningStep() {
        return TutorialManager::CurrentTutorialStep ? TutorialManager::CurrentTutorialStep->CurrentTutorialStep : 0;
    }
    // Asks the saved-data layer and not the running step, so it still answers after a finished
    // step has been dropped.
    static int StoredStep() {
        return SaveLoadSystem::DataManager::Get<SaveLoadSystem::TutorialDB>(SaveLoadSystem::DataName::TUTORIAL_DB).Step;
    }
    // Any phase but Hidden counts, so a popup that is only part of the way in or out is found too.
    static bool AnyPopupOnScreen() {
        for (const auto& layer : engine::PopupLayerRegistry::Snapshot())
            for (const auto& popup : layer.State.Popups)
                if (popup.Phase != engine::PopupPhase::Hidden) return true;
        return false;
    }
    // Down and up each get a frame of their own, so the game handles the press before the release
    // arrives.
    void Press(glm::vec2 at) {
        EventSystem::InjectPointer(0, at, EventSystem::PointerPhase::Down);
        Step(1);
        EventSystem::InjectPointer(0, at, EventSystem::PointerPhase::Up);
        Step(1);
    }

    std::vector<std::string> scenes;
    engine::Subscription scenesLoaded;
};

TEST_F(TutorialStepsTest, ANewPlayerGoesFromTheIntroStoryStraightIntoLevelOneWithoutEnergyOrItsPopup) {
    Boot();
    // Emptied before level 1 is started, so a start that asked for energy would fail here.
    DBStore::Current()->INVENTORY().GetCurrency(CurrencyItemType::Energy)->Amount = 0;
    ASSERT_TRUE(StepUntil([] { return IsActive("TutorialScene") && !GameLoading::IsShowing(); }, 600));
    EXPECT_EQ(RunningStep(), 1);
    EXPECT_TRUE(TutorialManager::IsTutorialStep(1));

    // Skip as soon as it shows: step one ends and step two starts level 1 at once.
    TutorialScene* story = nullptr;
    ASSERT_TRUE(StepUntil(
        [&story] {
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            story = active != nullptr ? active->FindObjectOfType<TutorialScene>() : nullptr;
            return story != nullptr && story->SkipButton->GetGameObject().IsActiveInHierarchy();
        },
        100));
    // Pressed directly, with no frame run before the checks below. Step one's completion and step
    // two's start must therefore both happen inside this call.
    story->SkipButton->Press();
    EXPECT_EQ(StoredStep(), 2) << "the story's end completes step one";
    EXPECT_EQ(RunningStep(), 2);
    // Step two stays on its first sub-step until the game scene has loaded, and that load moves it
    // to the second.
    EXPECT_EQ(TutorialManager::CurrentTutorialStep->SubStep, 1);

    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 400));
    EXPECT_EQ(GameManager::currentLevel, 1);
    EXPECT_EQ(DBMapping::TotalEnergy(), 0) << "the tutorial's level costs no energy, even with none left";
    EXPECT_EQ(scenes, (std::vector<std::string>{"LoadScene", "TutorialScene", "GameScene"}))
        << "no home screen, so no level-start popup, on the way";
    EXPECT_FALSE(AnyPopupOnScreen());
    EXPECT_EQ(TutorialManager::CurrentTutorialStep->SubStep, 2) << "the game scene's load moved the step on";
}

TEST_F(TutorialStepsTest, TheJoystickHandShowsUntilTheFirstPressOnTheStickThenTheStepIsDone) {
    // A player who left during level 1 comes back to step two: home finds it due and starts level 1.
    MakeHost();
    // Set before Boot, so start-up already finds step two due and goes by way of HomeScene instead
    // of TutorialScene.
    SetTutorialStep(2);
    Boot();
    PressStart();
    // The hand comes only after Start has been pressed and the level has got ready, hence the
    // wait.
    ASSERT_TRUE(StepUntil([] { return ShownHand() != nullptr; }, 200));
    EXPECT_EQ(scenes, (std::vector<std::string>{"LoadScene", "HomeScene", "GameScene"}));
    EXPECT_EQ(RunningStep(), 2);

    // Kept as a reference across the waits below, so that its address can show it is still the
    // same hand and not a new one.
    TutorialHand& hand = *ShownHand();
    SingleJoystick& stick = *Stick();
    EXPECT_TRUE(hand.IsJoystickHand);
    EXPECT_FALSE(hand.TakesTaps()) << "presses go through the hand to the stick";
    // On the middle of the stick's resting ring (the ring's corners, bottom-left and top-right).
    ASSERT_NE(stick.GetBackgroundImage(), nullptr);
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle: (100, 100) and
    // (300, 300) give (200, 200).
    const std::array<glm::vec3, 4> ring = stick.GetBackgroundImage()->GetWorldCorners();
    const glm::vec3 middle = (ring[0] + ring[2]) * 0.5f;
    EXPECT_NEAR(hand.GetPointedPosition().x, middle.x, 0.5f);
    EXPECT_NEAR(hand.GetPointedPosition().y, middle.y, 0.5f);
    EXPECT_TRUE(TutorialManager::CurrentContentBox.IsAlive()) << "the step's story shows with the hand";
    EXPECT_TRUE(TutorialManager::IsFadingShown());
    // Just past the one second the dimming lasts, with a few frames to spare.
    StepSeconds(1.1f);
    EXPECT_FALSE(TutorialManager::IsFadingShown()) << "the screen is dimmed for the first second only";

    // The hand waits as long as the player does.
    StepSeconds(5.0f);
    ASSERT_EQ(ShownHand(), &hand);
    EXPECT_EQ(StoredStep(), 2);

    // The cast is unchecked and relies on the stick, as a UI object, having a RectTransform. The
    // point is taken from the stick itself, not from where the hand points.
    const glm::vec3 stickCentre = TutorialHand::CentreOf(static_cast<engine::RectTransform&>(stick.GetTransform()));
    const glm::vec2 onTheStick{stickCentre.x, stickCentre.y};
    // Runs two frames, and everything checked below must be done by their end: the hand and story
    // gone, the step saved and the tutorial switched off.
    Press(onTheStick);
    EXPECT_EQ(ShownHand(), nullptr);
    EXPECT_FALSE(TutorialManager::CurrentContentBox.IsAlive());
    EXPECT_EQ(StoredStep(), 3);
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(RunningStep(), 0);
    EXPECT_EQ(TutorialManager::CurrentTutorHand.Resolve(), nullptr) << "the joystick hand is gone, not hidden";

    // Later presses reach a finished step.
    Press(onTheStick);
    EXPECT_EQ(StoredStep(), 3);
    EXPECT_EQ(RunningStep(), 0);

    // Level 1 won: home is where step three is due; until it has a class, the player goes on.
    testing_support::ExpectLog log(engine::LogLevel::Warning, "Tutorial step 3 is due but has no class yet");
    GameManager::UnlockNextLevel(3);
    GamePlayManager::LoadSceneAsync(SceneType::HomeScene, /*IsNext=*/true);
    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsCoverShowing(); }, 400));
    // Gives home time to look for a due step. The log expectation above lives to the end of the
    // test, so the warning may come on any of these frames.
    StepSeconds(1.0f);
    EXPECT_EQ(StoredStep(), 3);
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_FALSE(TutorialManager::IsFadingShown()) << "nothing dims the home screen";
}

TEST_F(TutorialStepsTest, LeavingLevelOneBeforeAnyPressEndsTheLessonAndTakesTheHandAway) {
    // Played with the keys, or lost standing still: the stick was never pressed.
    MakeHost();
    SetTutorialStep(2);
    Boot();
    PressStart();
    ASSERT_TRUE(StepUntil([] { return ShownHand() != nullptr; }, 200));
    // Leaves while the hand is still up and without any press reaching the stick.
    GamePlayManager::LoadSceneAsync(SceneType::HomeScene, /*IsNext=*/false);
    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsCoverShowing(); }, 400));
    EXPECT_EQ(TutorialManager::CurrentTutorHand.Resolve(), nullptr) << "no hand over home";
    // The lesson counts as done although its press never came, so step two is not due again when
    // the player returns.
    EXPECT_EQ(StoredStep(), 3);
    EXPECT_FALSE(TutorialManager::IsTutorial);
}

TEST_F(TutorialStepsTest, TheLessonWaitsAsLongAsThePlayerStaysOnTheStartBoard) {
    MakeHost();
    SetTutorialStep(2);
    Boot();
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 800));
    // Game time, not real time. The step must hold without a time limit, and no hand may be made
    // before the level starts.
    StepSeconds(90.0f);  // Start is never pressed
    EXPECT_EQ(RunningStep(), 2) << "a player reading the start board is not hurried";
    EXPECT_EQ(StoredStep(), 2);
    EXPECT_EQ(TutorialManager::CurrentTutorHand.Resolve(), nullptr);

    // Leaving from the start board also completes the step, even though its hand was never shown.
    GamePlayManager::LoadSceneAsync(SceneType::HomeScene, /*IsNext=*/false);
    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsCoverShowing(); }, 400));
    EXPECT_EQ(StoredStep(), 3);
    EXPECT_FALSE(TutorialManager::IsTutorial);
}

}  // namespace
}  // namespace kuvo::flow_test

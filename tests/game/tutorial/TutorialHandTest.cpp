/*
 * Drives real pointer taps through the UI event system to see whether the tutorial's hand takes
 * them, passes them on or presses the element itself. The fixture places one button on a screen
 * canvas, the tests put the hand over that button's centre, and the button's own callback counts
 * how often it was really pressed. Canvases are updated after each placement, before a tap or a
 * raycast, because both work on the positions from the last update.
 */
#include "TutorialFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo::testing_tutorial {
namespace {

using engine::EventSystem;

// A screen with one button under the tutorial's layers, as a home screen or a level is.
class TutorialHandTest : public TutorialFixture {
protected:
    // The fixture's scene must exist before the canvas is built in it. The closing canvas update
    // gives the button its world rectangle, which TargetPoint reads.
    void SetUp() override {
        TutorialFixture::SetUp();
        EventSystem::Reset();
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene->GetScene(), "Screen");
        ThemedButton& themed = UIFactory::Button(canvas.GetTransform(), "BtnTarget", "Go", ButtonStyle::Primary,
                                                 [this] { ++targetClicks; });
        UIFactory::Place(static_cast<engine::RectTransform&>(themed.GetTransform()), {0.5f, 0.5f}, {200.0f, 100.0f},
                         {200.0f, 84.0f});
        target = static_cast<engine::RectTransform*>(&themed.GetTransform());
        engine::UISystem::UpdateCanvases();
    }
    void TearDown() override {
        EventSystem::Reset();
        TutorialFixture::TearDown();
    }
    glm::vec2 TargetPoint() const {
        const glm::vec3 c = TutorialHand::CentreOf(*target);
        return {c.x, c.y};
    }
    // Both pointer phases are queued at the same point before the one frame is stepped, so the
    // press and its release form a complete click there.
    void Tap(glm::vec2 at) {
        EventSystem::InjectPointer(0, at, EventSystem::PointerPhase::Down);
        EventSystem::InjectPointer(0, at, EventSystem::PointerPhase::Up);
        scene->StepFrames(1);
    }
    // Takes the first hit as the topmost object. An empty string means nothing was hit, so a
    // comparison with a name fails plainly instead of reading an empty list.
    static std::string TopAt(glm::vec2 at) {
        const std::vector<engine::GameObject*> hits = EventSystem::RaycastAll(at);
        return hits.empty() ? std::string() : hits.front()->GetName();
    }

    engine::RectTransform* target = nullptr;
    int targetClicks = 0;
};

TEST_F(TutorialHandTest, AHandWithACallbackTakesTheTapRunsItAndHides) {
    TutorialManager::IsTutorial = true;
    TutorialHand* hand = TutorialManager::SpawnTutorHand(true);
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->GetGameObject().IsActiveSelf()) << "hidden until it is placed";
    int taps = 0;
    // Placing the hand is what shows it. The callback only counts, so a click that also reached
    // the button underneath would appear in targetClicks.
    hand->Initialized(TutorialHand::CentreOf(*target), [&taps] { ++taps; });
    engine::UISystem::UpdateCanvases();

    EXPECT_EQ(TopAt(TargetPoint()), "HandClick");
    EXPECT_EQ(TopAt({40.0f, 40.0f}), "FadingScreen") << "only the hand can be pressed";
    Tap(TargetPoint());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(targetClicks, 0) << "the step's callback decides what the target does";
    EXPECT_FALSE(hand->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(hand->TakesTaps());
    // One tapping hand serves every step.
    EXPECT_EQ(TutorialManager::SpawnTutorHand(true), hand);
}

TEST_F(TutorialHandTest, AHandWithoutACallbackLetsTapsThroughItsCutOut) {
    TutorialManager::IsTutorial = true;
    TutorialHand* hand = TutorialManager::SpawnTutorHandJoystick(*target, true);
    ASSERT_NE(hand, nullptr);
    // A null callback makes this hand a pointer only: the tap has to land on the button itself.
    hand->Initialized(TutorialHand::CentreOf(*target), nullptr);
    engine::UISystem::UpdateCanvases();

    EXPECT_TRUE(hand->GetGameObject().IsActiveSelf());
    Tap(TargetPoint());
    EXPECT_EQ(targetClicks, 1);
    EXPECT_TRUE(hand->GetGameObject().IsActiveSelf()) << "the joystick hand stays until its step ends";
    Tap({40.0f, 40.0f});
    EXPECT_EQ(TopAt({40.0f, 40.0f}), "FadingScreen");
}

TEST_F(TutorialHandTest, ATapThatCompletesTheStepLeavesTheHandHiddenForTheNextStep) {
    Record().Step = 7;
    SetMaxLevel(5);
    TutorialManager::CheckTutorialEvent();  // one sub-step: the next advance completes it
    TutorialHand* hand = TutorialManager::SpawnTutorHand(true);
    ASSERT_NE(hand, nullptr);
    // The callback completes the running step from inside the hand's own tap. The hand is used
    // again later, so it must come out of this hidden and ready for a new callback.
    hand->Initialized(TutorialHand::CentreOf(*target), [] { Advance(); });
    engine::UISystem::UpdateCanvases();
    Tap(TargetPoint());
    EXPECT_EQ(Record().Step, 8);
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_FALSE(hand->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(TutorialManager::IsFadingShown());
    // The next pointing sub-step places the same hand with its own callback.
    int taps = 0;
    TutorialManager::IsTutorial = true;
    ASSERT_EQ(TutorialManager::SpawnTutorHand(true), hand);
    hand->Initialized(TutorialHand::CentreOf(*target), [&taps] { ++taps; });
    engine::UISystem::UpdateCanvases();
    Tap(TargetPoint());
    EXPECT_EQ(taps, 1);
}

// Two sub-steps that each point at the button and press it for the player.
class PointingStep final : public TutorialStep {
public:
    PointingStep(int step, int maxSubStep, engine::RectTransform& target)
        : TutorialStep(step, maxSubStep), target(&target) {}

protected:
    // Sub-steps 1 and 2 point at the button. Any later number returns false, which tells the base
    // class that nothing was run.
    bool RunSubStep(int subStep) override {
        if (subStep > 2) return false;
        // The callback runs at a later tap, so it holds a handle instead of the raw pointer. If
        // the button has been destroyed by then, Resolve gives null and the press is skipped.
        const engine::Handle<engine::RectTransform> pressed(target);
        PointAt(*target, [pressed] {
            if (engine::RectTransform* t = pressed.Resolve())
                t->GetGameObject().GetComponent<engine::Button>()->Press();
        });
        return true;
    }

private:
    engine::RectTransform* target;
};

TEST_F(TutorialHandTest, APointingSubStepPressesTheElementThenAdvances) {
    // The factory has to be registered before the check below, since the check creates the step
    // that is due.
    TutorialManager::RegisterStep(
        6, [this](int step, int maxSubStep) { return std::make_shared<PointingStep>(step, maxSubStep, *target); });
    Record().Step = 6;
    SetMaxLevel(4);
    TutorialManager::CheckTutorialEvent();
    engine::UISystem::UpdateCanvases();
    Tap({5.0f, 5.0f});
    EXPECT_EQ(targetClicks, 0) << "the fading screen takes taps beside the hand";
    Tap(TargetPoint());
    EXPECT_EQ(targetClicks, 1);
    // The first tap pressed the button and advanced from sub-step 1 to 2, which has already placed
    // the hand again with a fresh callback.
    EXPECT_EQ(TutorialManager::CurrentTutorialStep->SubStep, 2);
    EXPECT_TRUE(TutorialManager::CurrentTutorHand->TakesTaps()) << "sub-step 2 points again";
    engine::UISystem::UpdateCanvases();
    Tap(TargetPoint());
    EXPECT_EQ(targetClicks, 2);
    // The second tap finishes the step, so the saved record moves from 6 to 7 and the tutorial
    // stops running.
    EXPECT_EQ(Stored().Step, 7);
    EXPECT_FALSE(TutorialManager::IsTutorial);
}

}  // namespace
}  // namespace kuvo::testing_tutorial

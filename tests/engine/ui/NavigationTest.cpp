// Keyboard and controller navigation of the canvases: moving the selection by direction among
// the controls a finger could press, pressing the selected one, the held-axis repeat and the
// highlight that follows the popup on top.
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Navigation.h"
#include "tests/engine/ui/UIFixture.h"

#include <map>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Each test builds its controls on one shared canvas, injects input through the static EventSystem
// calls, runs a frame and compares the name of the selected object. Clicks are counted by button
// name.
class NavigationTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = &MakeCanvas("Canvas");
    }
    void TearDown() override {
        // The provider outlives the test body, while the one set in the scope test captures a
        // local by reference. It has to be cleared here, before anything asks for the scope again.
        EventSystem::SetNavigationScopeProvider(nullptr);
        clickListeners.clear();
        UIFixture::TearDown();
    }

    Button& MakeButton(Transform& parent, const std::string& name, const Rect& area) {
        Image& image = MakeImage(parent, name, area);
        Button& button = image.GetGameObject().AddComponent<Button>();
        // The name is captured by value, so the listener does not depend on the caller's string.
        // Buttons that share a name would share a count. The subscription is stored so that it
        // lasts until TearDown.
        clickListeners.push_back(button.onClick.AddListener([this, name] { ++clicks[name]; }));
        return button;
    }
    // Nothing selected reads as an empty string, which lets tests compare names without a null
    // check.
    std::string Selected() const {
        GameObject* selected = EventSystem::FindSelectedGameObject();
        return selected != nullptr ? selected->GetName() : "";
    }
    // Injecting only supplies the input; the frame run after it lets the selection settle before
    // the test looks at it.
    void Navigate(MoveDirection direction) {
        EventSystem::InjectNavigate(direction);
        Step();
    }
    void Submit() {
        EventSystem::InjectSubmit();
        Step();
    }

    // Three buttons in a row, one above the middle one and one below the left one:
    //            [Top]
    //   [Left]  [Middle]  [Right]
    //   [Low]
    void BuildGrid() {
        Transform& root = canvas->GetTransform();
        // Left is made first, and the tests rely on it being the control that a first step or
        // submit selects.
        MakeButton(root, "Left", {100, 250, 120, 60});
        MakeButton(root, "Middle", {340, 250, 120, 60});
        MakeButton(root, "Right", {580, 250, 120, 60});
        // Top is 20 units off Middle's column (centres at x 420 and 400), so moving Up must accept
        // a control that is not exactly in line.
        MakeButton(root, "Top", {360, 420, 120, 60});
        MakeButton(root, "Low", {100, 100, 120, 60});
        Step();
    }

    Canvas* canvas = nullptr;
    std::map<std::string, int> clicks;
    std::vector<Subscription> clickListeners;
};

TEST_F(NavigationTest, MovesTheSelectionInScreenDirection) {
    BuildGrid();
    Navigate(MoveDirection::Right);
    EXPECT_EQ(Selected(), "Left") << "the first step only selects the first control";
    EXPECT_TRUE(EventSystem::IsNavigating());

    // The rows form one walk: each starts where the previous one ended, so their order matters. A
    // repeated row checks that a move with nothing further that way keeps the selection, as the
    // second Up does on Top.
    const struct {
        MoveDirection Direction;
        const char* Expected;
    } STEPS[] = {
        {MoveDirection::Right, "Middle"},
        {MoveDirection::Up, "Top"},
        {MoveDirection::Up, "Top"},
        {MoveDirection::Down, "Middle"},
        {MoveDirection::Right, "Right"},
        {MoveDirection::Right, "Right"},
        {MoveDirection::Left, "Middle"},
        {MoveDirection::Left, "Left"},
        {MoveDirection::Left, "Left"},
        {MoveDirection::Down, "Low"},
        {MoveDirection::Down, "Low"},
        {MoveDirection::Up, "Left"},
        {MoveDirection::Right, "Middle"},
        {MoveDirection::Up, "Top"},
        // Nothing level with it: the nearest control that way, down and across.
        {MoveDirection::Right, "Right"},
    };
    for (const auto& step : STEPS) {
        // Taken before the move, so a failure names the control the step started from.
        const std::string from = Selected();
        Navigate(step.Direction);
        EXPECT_EQ(Selected(), step.Expected) << "from " << from;
    }
}

// Eight buttons are made and two qualify. Each of the other six is ruled out by a different
// condition, so a failing count points at one of them.
TEST_F(NavigationTest, OnlyControlsAFingerCouldPressAreReached) {
    Transform& root = canvas->GetTransform();
    Button& start = MakeButton(root, "Start", {100, 250, 120, 60});
    MakeButton(root, "Disabled", {250, 250, 120, 60}).SetInteractable(false);
    GameObject& off = MakeBox(root, "Off", {0, 0, 800, 600});
    // The button itself stays interactable; the group on its parent is what rules it out.
    off.AddComponent<CanvasGroup>().interactable = false;
    MakeButton(off.GetTransform(), "InOffGroup", {400, 250, 120, 60});
    MakeButton(root, "Hidden", {550, 250, 60, 60}).GetGameObject().SetActive(false);
    // Starts at x 900, past the right edge of the 800-unit canvas.
    MakeButton(root, "Offscreen", {900, 250, 120, 60});
    MakeButton(root, "Covered", {650, 250, 120, 60});
    // Spans 630 to 790 across and 230 to 330 up, which encloses Covered (650 to 770, 250 to 310).
    // As a later sibling it lies over the button and would take the press.
    MakeImage(root, "Blocker", {630, 230, 160, 100});
    // A popup's dimming layer on a canvas above hides everything but its own buttons.
    Canvas& popup = MakeCanvas("Popup", 10);
    MakeBox(popup.GetTransform(), "Dim", {0, 400, 800, 200}).AddComponent<DimmingLayer>();
    // Made after Dim on the same canvas, so it lies over the layer and stays reachable, while
    // UnderDim is on the canvas below.
    Button& above = MakeButton(popup.GetTransform(), "InPopup", {300, 450, 120, 60});
    MakeButton(root, "UnderDim", {600, 450, 120, 60});
    Step();

    std::vector<Selectable*> candidates;
    // A default scope covers everything; the scope test has to switch that off to narrow it.
    Navigation::FindCandidates(NavigationScope{}, candidates);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], &start);
    EXPECT_EQ(candidates[1], &above);

    EventSystem::SetSelectedGameObject(&start.GetGameObject());
    // From Start's centre (160, 280) to InPopup's (360, 480) is 200 right and 200 up, so a
    // diagonal target is accepted when no closer match exists.
    Navigate(MoveDirection::Right);
    EXPECT_EQ(Selected(), "InPopup") << "nothing to the right but the popup's button, up and across";
    Navigate(MoveDirection::Right);
    EXPECT_EQ(Selected(), "InPopup");
}

TEST_F(NavigationTest, ScopeNarrowsNavigationToOneSubtree) {
    Transform& root = canvas->GetTransform();
    MakeButton(root, "Outside", {100, 250, 120, 60});
    GameObject& popup = MakeBox(root, "Popup", {300, 100, 400, 400});
    // Positions are relative to the popup box at (300, 100), so Cancel begins at x 320. Outside
    // ends at x 220 and would be the next control to the left if the scope did not exclude it.
    MakeButton(popup.GetTransform(), "Cancel", {20, 20, 120, 60});
    Button& ok = MakeButton(popup.GetTransform(), "Ok", {260, 20, 120, 60});
    Step();

    NavigationScope scope;
    scope.Everything = false;
    scope.Root = Handle<GameObject>(&popup);
    scope.FirstSelected = Handle<GameObject>(&ok.GetGameObject());
    // Captured by reference, so resetting the root further down takes effect without setting the
    // provider again.
    EventSystem::SetNavigationScopeProvider([&scope] { return scope; });
    Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "Ok") << "the scope's first selection";
    Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "Cancel");
    Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "Cancel") << "the control outside the scope is never reached";

    // Everything is still false, so an empty root means nothing is eligible, not the whole scene.
    // The old selection is dropped by the next frame, without any input.
    scope.Root.Reset();
    Step();
    EXPECT_EQ(Selected(), "") << "a scope without a root lets nothing be selected";
    Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "");
}

TEST_F(NavigationTest, SubmitPressesTheSelectedButtonOnceAndFirstOnlySelects) {
    BuildGrid();
    Submit();
    EXPECT_EQ(Selected(), "Left");
    EXPECT_EQ(clicks["Left"], 0) << "a submit with nothing selected only selects";
    Submit();
    EXPECT_EQ(clicks["Left"], 1);
    Navigate(MoveDirection::Right);
    Submit();
    EXPECT_EQ(clicks["Middle"], 1);
    EXPECT_EQ(clicks["Left"], 1);

    // A press ends the keyboard's highlight; the pressed control is the selection.
    GameObject* right = GetScene().FindGameObject("Canvas/Right");
    ASSERT_NE(right, nullptr);
    // Uses the button's world rectangle, so the tap keeps hitting it if the grid is rearranged.
    Tap(RectOf(*right).GetWorldRect().Center());
    EXPECT_EQ(clicks["Right"], 1);
    EXPECT_FALSE(EventSystem::IsNavigating());
    EXPECT_FALSE(EventSystem::IsHighlighted(*right));
    Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "Middle") << "navigation goes on from the pressed control";
    EXPECT_TRUE(EventSystem::IsHighlighted(*GetScene().FindGameObject("Canvas/Middle")));
}

TEST_F(NavigationTest, HeldAxisStepsAtOnceThenRepeatsAfterTheDelayInRealTime) {
    Transform& root = canvas->GetTransform();
    // Six buttons fit within the canvas, the last ending at x 770. The test ends on B4, so one
    // spare remains to reveal a step too many.
    for (int i = 0; i < 6; ++i) MakeButton(root, "B" + std::to_string(i), {20.0f + 130.0f * i, 250, 100, 60});
    Step();
    EventSystem::SetSelectedGameObject(GetScene().FindGameObject("Canvas/B0"));
    Time::SetTimeScale(0.0f);  // a paused game's popups still navigate

    // The axis is a held state: it is set once and keeps acting over the following frames until it
    // is set again.
    EventSystem::SetNavigateAxis({1.0f, 0.0f});
    Step();
    EXPECT_EQ(Selected(), "B1");
    // 1/60 s frames: nothing more until the delay has passed, then a step per repeat period.
    const int delayFrames = static_cast<int>(EventSystem::MOVE_REPEAT_DELAY * 60.0) - 2;
    Step(delayFrames);
    EXPECT_EQ(Selected(), "B1");
    Step(4);
    EXPECT_EQ(Selected(), "B2");
    // The cast rounds down, so one frame is added to be sure a full repeat period has passed.
    Step(static_cast<int>(EventSystem::MOVE_REPEAT_RATE * 60.0) + 1);
    EXPECT_EQ(Selected(), "B3");
    EventSystem::SetNavigateAxis({0.2f, 0.1f});  // back inside the dead zone
    Step(60);
    EXPECT_EQ(Selected(), "B3");

    // A tap shorter than a frame still moves once.
    EventSystem::SetNavigateAxis({1.0f, 0.0f});
    EventSystem::SetNavigateAxis({0.0f, 0.0f});
    Step();
    EXPECT_EQ(Selected(), "B4");
    // The scale is static state, so the zero set above is undone here.
    Time::SetTimeScale(1.0f);
}

TEST_F(NavigationTest, HighlightMovesToTheTopPopupWhenItsSelectionIsCovered) {
    Transform& root = canvas->GetTransform();
    Button& home = MakeButton(root, "Home", {100, 250, 120, 60});
    Step();
    // With nothing selected the direction is irrelevant: the step selects Home and turns the
    // highlight on.
    Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Home");
    EXPECT_TRUE(EventSystem::IsHighlighted(home.GetGameObject()));

    Canvas& popup = MakeCanvas("Popup", 10);
    // Covers the whole canvas, Home included. Close is added after it and stays on top.
    MakeBox(popup.GetTransform(), "Dim", {0, 0, 800, 600}).AddComponent<DimmingLayer>();
    MakeButton(popup.GetTransform(), "Close", {500, 400, 100, 60});
    // No input is injected here, so the frame update alone has to notice that Home is covered and
    // move the selection.
    Step();
    EXPECT_EQ(Selected(), "Close") << "the covered selection hands over to the popup on top";

    popup.GetGameObject().SetActive(false);
    Step();
    EXPECT_EQ(Selected(), "Home") << "and comes back when the popup goes";
}

TEST_F(NavigationTest, AFieldBeingTypedIntoKeepsItsKeys) {
    BuildGrid();
    Image& box = MakeImage(canvas->GetTransform(), "Email", {100, 500, 300, 60});
    box.GetGameObject().AddComponent<InputField>();
    // The centre of the Email box (100 to 400 across, 500 to 560 up). The tap both selects the
    // field and starts typing in it.
    Tap({250, 530});
    ASSERT_EQ(Selected(), "Email");
    // If this were obeyed, the selection would leave the field for one of the grid's buttons below
    // it.
    Navigate(MoveDirection::Down);  // an 's' typed into the address
    Submit();
    EXPECT_EQ(Selected(), "Email");
    EXPECT_EQ(clicks["Left"], 0);
}

// The component with the larger size decides: (-0.9, 0.3) goes Left and (0.2, 0.8) goes Up. An
// axis of (0.3, 0.3) is still within the dead zone, and a NaN component gives None even beside a
// full 1.0.
TEST_F(NavigationTest, AxisPointsToItsDominantDirectionOutsideTheDeadZone) {
    const struct {
        glm::vec2 Axis;
        MoveDirection Expected;
    } CASES[] = {
        {{1.0f, 0.0f}, MoveDirection::Right}, {{-0.9f, 0.3f}, MoveDirection::Left}, {{0.2f, 0.8f}, MoveDirection::Up},
        {{0.0f, -1.0f}, MoveDirection::Down}, {{0.3f, 0.3f}, MoveDirection::None},  {{NAN, 1.0f}, MoveDirection::None},
    };
    for (const auto& c : CASES) EXPECT_EQ(Navigation::DirectionOf(c.Axis), c.Expected) << c.Axis.x << "," << c.Axis.y;
}

}  // namespace
}  // namespace engine::test

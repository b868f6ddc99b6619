/*
 * Sends presses, drags and releases at canvas positions and checks which object receives them and
 * how the controls there react. Raycasts settle what lies under a point, by canvas order, sibling
 * order, groups and cut-outs; the pointer calls then carry a press to that object. Visual state
 * such as tints and pressed flags is read after a frame has run, while calls made directly on a
 * control are checked at once. The last test feeds raw SDL events through the same path and resets
 * the shared EventSystem afterwards.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UIFixture.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine::test {

namespace {

// Records the pointer events it gets, as the on-screen stick does.
class PointerProbe final : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    // The event is copied, so a test can read its fields after the handler has returned. Each
    // event overwrites the previous copy, while the log keeps the order of arrival.
    void OnPointerDown(PointerEventData& e) override { log.push_back("down"); last = e; }
    void OnDrag(PointerEventData& e) override { log.push_back("drag"); last = e; }
    void OnPointerUp(PointerEventData& e) override { log.push_back("up"); last = e; }
    std::vector<std::string> log;
    PointerEventData last;
};

}  // namespace

class PointerEvents : public UIFixture {};

TEST_F(PointerEvents, HitTestingTakesTheTopCanvasByOrderNotByCreation) {
    // Made first but given the higher order, so creation order and sorting order disagree and only
    // the right one passes.
    Canvas& top = MakeCanvas("Top", 10);
    Canvas& bottom = MakeCanvas("Bottom", 0);
    Image& high = MakeImage(top.GetTransform(), "High", {100, 100, 100, 100});
    Image& low = MakeImage(bottom.GetTransform(), "Low", {100, 100, 100, 100});
    Image& lowLater = MakeImage(bottom.GetTransform(), "LowLater", {150, 150, 100, 100});

    // The point lies inside all three images: High and Low span 100 to 200, LowLater 150 to 250.
    std::vector<GameObject*> hits = EventSystem::RaycastAll({160.0f, 160.0f});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], &high.GetGameObject());
    EXPECT_EQ(hits[1], &lowLater.GetGameObject()) << "a later sibling draws over an earlier one";
    EXPECT_EQ(hits[2], &low.GetGameObject());

    // Now below Bottom's 0. The raycast follows without a frame between, so the order has to be
    // read at the time of the call.
    top.sortingOrder = -1;
    hits = EventSystem::RaycastAll({160.0f, 160.0f});
    EXPECT_EQ(hits[0], &lowLater.GetGameObject());

    // A nested canvas switched off hides (and stops) everything on it.
    GameObject& nested = GetScene().CreateUIObject("Nested", &bottom.GetTransform());
    // Filling the parent canvas keeps the child's coordinates below the same as canvas
    // coordinates.
    RectOf(nested).Stretch();
    Canvas& nestedCanvas = nested.AddComponent<Canvas>();
    Image& onNested = MakeImage(nested.GetTransform(), "OnNested", {150, 150, 20, 20});
    EXPECT_EQ(EventSystem::RaycastAll({160.0f, 160.0f}).front(), &onNested.GetGameObject());
    // Only the Canvas component is disabled; the object and its image remain active, yet the hit
    // falls back to LowLater.
    nestedCanvas.SetEnabled(false);
    EXPECT_EQ(EventSystem::RaycastAll({160.0f, 160.0f}).front(), &lowLater.GetGameObject());
}

TEST_F(PointerEvents, CanvasGroupThatDoesNotBlockLetsPressesThrough) {
    Canvas& canvas = MakeCanvas();
    Image& back = MakeImage(canvas.GetTransform(), "Back", {0, 0, 400, 400});
    Image& front = MakeImage(canvas.GetTransform(), "Front", {0, 0, 400, 400});
    GameObject& child = MakeBox(front.GetTransform(), "FrontChild", {10, 10, 50, 50});
    child.AddComponent<Image>();
    // The group sits on Front, and its setting has to reach Front's child as well.
    auto& group = front.GetGameObject().AddComponent<CanvasGroup>();
    EXPECT_EQ(EventSystem::RaycastAll({20.0f, 20.0f}).front(), &child);
    group.blocksRaycasts = false;
    const std::vector<GameObject*> hits = EventSystem::RaycastAll({20.0f, 20.0f});
    // One hit proves that both Front and its child were skipped; checking the first hit alone
    // would not show whether either was still listed behind Back.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &back.GetGameObject());
    // Images that are not raycast targets never take a press.
    back.raycastTarget = false;
    EXPECT_TRUE(EventSystem::RaycastAll({20.0f, 20.0f}).empty());
}

TEST_F(PointerEvents, DimmingLayerCutOutLetsTapsReachTheButtonBeneath) {
    Canvas& canvas = MakeCanvas();
    Image& target = MakeImage(canvas.GetTransform(), "Target", {300, 200, 100, 60});
    Button& button = target.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    Subscription clicked = button.onClick.AddListener([&] { ++clicks; });
    Canvas& overlay = MakeCanvas("Tutorial", 5);
    GameObject& dim = GetScene().CreateUIObject("Dim", &overlay.GetTransform());
    RectOf(dim).Stretch();
    dim.AddComponent<DimmingLayer>();
    // Ten units larger than the target on every side. The layer fills its canvas, so these child
    // coordinates are canvas coordinates too.
    GameObject& hole = MakeBox(dim.GetTransform(), "Hole", {290, 190, 120, 80});
    hole.AddComponent<CutOut>();

    Tap({350.0f, 230.0f});
    EXPECT_EQ(clicks, 1) << "the tap goes through the hole";
    Tap({100.0f, 100.0f});
    // Away from the hole the layer itself is the first hit.
    EXPECT_EQ(EventSystem::RaycastAll({100.0f, 100.0f}).front(), &dim);

    // Without the cut-out the layer swallows the tap.
    hole.SetActive(false);
    Tap({350.0f, 230.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, ButtonClicksFromCodeAndFromAPointerOnlyWhileInteractable) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.GetTransform(), "Play", {100, 100, 200, 80});
    Button& button = image.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    Subscription clicked = button.onClick.AddListener([&] { ++clicks; });

    // A press from code clicks straight away, without a frame.
    button.Press();
    EXPECT_EQ(clicks, 1);
    // The press alone must not click: the count is still 1 here and reaches 2 only with the
    // release.
    Down({150.0f, 120.0f});
    Step();
    EXPECT_EQ(button.GetSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(image.GetStateTint(), button.colors.pressedColor);
    // Ten units away from the press in both axes but still on the button, so it counts as a click.
    Up({160.0f, 130.0f});
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image.GetStateTint(), button.colors.normalColor);

    // Released somewhere else: no click.
    Down({150.0f, 120.0f});
    // Far outside the button, which ends at (300, 180).
    Up({500.0f, 500.0f});
    Step();
    EXPECT_EQ(clicks, 2);

    // Blocks the press from code as well as the one from the pointer.
    button.SetInteractable(false);
    button.Press();
    Tap({150.0f, 120.0f});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image.GetStateTint(), button.colors.disabledColor);

    // A canvas group above switches it off too, and the look follows on the next frame.
    button.SetInteractable(true);
    // Put on the canvas's object, so the button is switched off by an ancestor while its own
    // interactable flag is true.
    auto& group = canvas.GetGameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({150.0f, 120.0f});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image.GetStateTint(), button.colors.disabledColor);
}

// Five pointer events go in before a single frame runs, and they must arrive separately and in
// order. The first move, 4 units, is not reported, which leaves two drags in the log.
TEST_F(PointerEvents, PressDragAndReleaseCarryPositionsAndDeltas) {
    Canvas& canvas = MakeCanvas();
    Image& pad = MakeImage(canvas.GetTransform(), "Pad", {0, 0, 300, 300});
    auto& probe = pad.GetGameObject().AddComponent<PointerProbe>();
    Down({100.0f, 100.0f}, 3);
    Move({104.0f, 100.0f}, 3);   // within the drag threshold
    Move({130.0f, 110.0f}, 3);
    Move({400.0f, 110.0f}, 3);   // dragging on outside the pad still reaches it
    Up({400.0f, 120.0f}, 3);
    Step();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_EQ(probe.last.pointerId, 3);
    EXPECT_EQ(probe.last.pressPosition, glm::vec2(100.0f, 100.0f));
    EXPECT_EQ(probe.last.position, glm::vec2(400.0f, 120.0f));
    // Measured from the last move, not from the press: (400, 120) minus (400, 110). The press
    // position stays at (100, 100) throughout.
    EXPECT_EQ(probe.last.delta, glm::vec2(0.0f, 10.0f));
    EXPECT_FALSE(EventSystem::IsPointerDown(3));
}

TEST_F(PointerEvents, DraggingAScrollViewCancelsTheButtonPressedInIt) {
    Canvas& canvas = MakeCanvas();
    Image& view = MakeImage(canvas.GetTransform(), "View", {0, 0, 400, 400});
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    Image& content = MakeImage(view.GetTransform(), "Content", {0, 0, 400, 1000});
    // The content is 1000 units high in a 400-unit view, so there is something to scroll; with
    // horizontal off only vertical drags apply.
    scroll.content = Handle<RectTransform>(&RectOf(content));
    scroll.horizontal = false;
    Image& item = MakeImage(content.GetTransform(), "Item", {0, 0, 400, 100});
    Button& button = item.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    Subscription clicked = button.onClick.AddListener([&] { ++clicks; });

    Down({200.0f, 50.0f});
    Step();
    EXPECT_TRUE(button.IsPressed());
    // The release at y 80 is still on the item, which spans 0 to 100, so the click is lost to the
    // 30-unit drag and not to leaving the button.
    Move({200.0f, 80.0f});
    Up({200.0f, 80.0f});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
    Tap({200.0f, 50.0f});
    EXPECT_EQ(clicks, 1) << "a plain tap on the item still clicks";
}

TEST_F(PointerEvents, TogglesInAGroupActAsRadioButtons) {
    Canvas& canvas = MakeCanvas();
    auto& group = canvas.GetGameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<Image*> checks;
    for (int i = 0; i < 3; ++i) {
        Image& box = MakeImage(canvas.GetTransform(), "Toggle" + std::to_string(i), {i * 100.0f, 0, 90, 90});
        Toggle& toggle = box.GetGameObject().AddComponent<Toggle>();
        Image& check = MakeImage(box.GetTransform(), "Check", {10, 10, 20, 20});
        check.raycastTarget = false;
        toggle.graphic = Handle<Graphic>(&check);
        // Set before joining the group and before any listener exists, so the test starts with
        // exactly one toggle on and nothing heard.
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.SetGroup(&group);
        toggles.push_back(&toggle);
        checks.push_back(&check);
    }
    std::vector<bool> heard;
    // Listens to the first toggle, which is never tapped: the single false it hears comes from the
    // group turning it off when the second one goes on.
    Subscription changed = toggles[0]->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap({150.0f, 50.0f});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(checks[0]->IsEnabled());
    EXPECT_TRUE(checks[1]->IsEnabled());
    EXPECT_EQ(heard, std::vector<bool>{false});
    Tap({150.0f, 50.0f});
    EXPECT_TRUE(toggles[1]->IsOn()) << "the last toggle on stays on";
    // Lifts the rule that one toggle must stay on, so the same tap now leaves the group with none.
    group.allowSwitchOff = true;
    Tap({150.0f, 50.0f});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(PointerEvents, AClickHandlerThatDestroysItsButtonIsSafe) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.GetTransform(), "Close", {0, 0, 100, 100});
    Button& button = image.GetGameObject().AddComponent<Button>();
    GameObject* object = &image.GetGameObject();
    // Destroys the object from inside its own click, while the press is still being handled. The
    // pointer is captured by value.
    Subscription clicked = button.onClick.AddListener([object] { Destroy(object); });
    Tap({50.0f, 50.0f});
    // Gives the destruction a frame to take effect before the raycast looks for the object.
    Step();
    EXPECT_TRUE(EventSystem::RaycastAll({50.0f, 50.0f}).empty());
    // Has no expectation after it: the tap must simply not reach the destroyed button.
    Tap({50.0f, 50.0f});
}

TEST_F(PointerEvents, SliderFollowsPressesAndItsFillShowsTheValue) {
    Canvas& canvas = MakeCanvas();
    Image& track = MakeImage(canvas.GetTransform(), "Track", {100, 100, 200, 20});
    Slider& slider = track.GetGameObject().AddComponent<Slider>();
    GameObject& fill = GetScene().CreateUIObject("Fill", &track.GetTransform());
    RectOf(fill).Stretch();
    slider.fillRect = Handle<RectTransform>(&RectOf(fill));
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    std::vector<float> heard;
    Subscription changed = slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider.SetValue(2.5f);
    EXPECT_EQ(slider.GetValue(), 2.0f) << "whole numbers round half to even";
    // A value of 2 out of 10 on the 200-unit track gives 40.
    EXPECT_NEAR(RectOf(fill).GetWorldRect().Width, 40.0f, 0.01f);
    Down({250.0f, 110.0f});
    Move({290.0f, 110.0f});
    Move({500.0f, 110.0f});
    Up({500.0f, 110.0f});
    Step();
    // The press at x 250 is 150 of 200 along the track, so 7.5, which rounds to 8. At 290 it is
    // 9.5, which rounds to 10. At 500 the value is held at 10, and being unchanged it is not
    // announced again.
    EXPECT_EQ(heard, (std::vector<float>{2.0f, 8.0f, 10.0f}));
    // NaN is ignored and the previous value stays.
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(slider.GetValue(), 10.0f);
    slider.minValue = slider.maxValue = 3.0f;
    EXPECT_EQ(slider.GetNormalizedValue(), 0.0f) << "an empty range divides by nothing";
}

TEST_F(PointerEvents, SdlMouseEventsBecomePointersAndTouchMadeMouseEventsAreDropped) {
    Canvas& canvas = MakeCanvas();
    Image& pad = MakeImage(canvas.GetTransform(), "Pad", {0, 500, 200, 100});
    auto& probe = pad.GetGameObject().AddComponent<PointerProbe>();
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = SDL_TOUCH_MOUSEID;   // made up by SDL from a touch
    event.button.x = 100;
    event.button.y = 50;
    // False tells the caller that the event was not used. The touch also arrives as finger events,
    // so accepting both would press twice.
    EXPECT_FALSE(EventSystem::HandleSdlEvent(event));
    Step();
    EXPECT_TRUE(probe.log.empty());

    // The same event from a real mouse is accepted. Its y of 50 becomes 600 - 50 = 550, which is
    // inside the pad.
    event.button.which = 0;
    EXPECT_TRUE(EventSystem::HandleSdlEvent(event));
    Step();
    ASSERT_EQ(probe.log, std::vector<std::string>{"down"});
    EXPECT_EQ(probe.last.position, glm::vec2(100.0f, 550.0f)) << "SDL's y runs down, the canvas's up";
    EXPECT_EQ(probe.last.pointerId, EventSystem::MOUSE_POINTER_ID);

    // A release for a finger that was never pressed is still accepted. SDL gives finger positions
    // as fractions of the window, not pixels.
    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    finger.tfinger.fingerId = 2;
    EXPECT_TRUE(EventSystem::HandleSdlEvent(finger));
    // The mouse button was never released and the finger event has not had a frame, so this clears
    // what would otherwise remain in the static EventSystem.
    EventSystem::Reset();
}

}  // namespace engine::test

/*
 * Drives the three joystick components and their shared drag maths without a canvas, by calling
 * the pointer handlers directly. Fake images stand in for the background and the knob: the stick
 * receives them through SetImages, and the test keeps plain pointers to see where they were moved
 * and how they were coloured. A frame is stepped before the first press, because the stick takes
 * its resting state at the start. The expected numbers follow one rule: the drag offset is divided
 * by half the background's size, and the result is limited to length 1.
 */
#include "game/actors/input/JoystickMath.h"
#include "game/actors/input/LeftJoystick.h"
#include "game/actors/input/RightJoystick.h"
#include "game/actors/input/SingleJoystick.h"

#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using kuvo::JoystickImage;
using kuvo::JoystickPointer;
using kuvo::SingleJoystick;

namespace {

// An image whose rectangle is centred on its pivot, anchored at the centre of a parent whose
// own centre sits at `parentOrigin` on the screen; scale 1, so local, anchored and screen
// offsets are the same numbers.
class FakeImage final : public JoystickImage {
public:
    FakeImage(glm::vec2 size, glm::vec2 parentOrigin, glm::vec2 anchored = glm::vec2(0.0f))
        : size(size), parentOrigin(parentOrigin), position(anchored, 0.0f) {}

    glm::vec2 GetAnchoredPosition() const override { return {position.x, position.y}; }
    void SetAnchoredPosition(glm::vec2 value) override { position = {value, 0.0f}; }
    void SetLocalPosition(const glm::vec3& value) override { position = value; }
    glm::vec3 GetWorldPosition() const override { return position + glm::vec3(parentOrigin, 0.0f); }
    void SetWorldPosition(const glm::vec3& value) override { position = value - glm::vec3(parentOrigin, 0.0f); }
    // The order is lower left, upper left, upper right, lower right, with y growing upwards. A 200
    // px square centred on (340, 220) starts at (240, 120).
    std::array<glm::vec3, 4> GetWorldCorners() const override {
        const glm::vec3 c = GetWorldPosition();
        const glm::vec3 h(size * 0.5f, 0.0f);
        return {c - h, c + glm::vec3(-h.x, h.y, 0), c + h, c + glm::vec3(h.x, -h.y, 0)};
    }
    glm::vec2 GetSize() const override { return size; }
    glm::vec2 GetParentSize() const override { return {1280.0f, 720.0f}; }
    glm::vec3 GetParentLossyScale() const override { return glm::vec3(1.0f); }
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& out) const override {
        // Measured from this image's own centre. With the parent at (300, 200) and the image at
        // (40, 20), the screen point (440, 220) gives (100, 0).
        out = screen - parentOrigin - glm::vec2(position);
        return true;
    }
    bool ScreenPointToParentLocalPoint(glm::vec2 screen, glm::vec2& out) const override {
        // Measured from the parent's centre, so the image's own position plays no part: the same
        // point (440, 220) gives (140, 20).
        out = screen - parentOrigin;
        return true;
    }
    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& value) override { color = value; }
    void SetActive(bool value) override { active = value; }
    bool HasSprite() const override { return true; }

    glm::vec2 size;
    glm::vec2 parentOrigin;
    glm::vec3 position;
    engine::Color color = engine::Colors::WHITE;
    // Starts as false, so a test that finds it true knows the stick switched the image on.
    bool active = false;
};

constexpr glm::vec2 PARENT{300.0f, 200.0f};           // screen point of the parent's centre
constexpr glm::vec2 BG_START{40.0f, 20.0f};           // the background's authored place
constexpr glm::vec2 BG_SIZE{200.0f, 200.0f};
const engine::Color PRESSED{0.5f, 0.5f, 0.5f, 1.0f};

// A SingleJoystick in its own scene with both fake images, ready to be pressed. The background and
// knob pointers are borrowed: the images are handed to the stick, and the stick lives in `scene`,
// so they must not be used once the scene is gone.
struct StickRig {
    testing_support::TestScene scene;
    SingleJoystick* stick = nullptr;
    FakeImage* background = nullptr;
    FakeImage* knob = nullptr;
    int presses = 0;
    engine::Subscription pressed;

    explicit StickRig(bool fixed) {
        stick = &scene.Add<SingleJoystick>();
        auto bg = std::make_unique<FakeImage>(BG_SIZE, PARENT, BG_START);
        // The knob's parent is the background, so its origin is the background's centre, (340,
        // 220). The number is fixed and doesn't follow a background that moves, so the tests read
        // the knob's anchored position and not its world position.
        auto k = std::make_unique<FakeImage>(glm::vec2(60.0f), PARENT + BG_START);
        // The plain pointers must be taken before std::move empties the owners.
        background = bg.get();
        knob = k.get();
        stick->SetImages(std::move(bg), std::move(k));
        stick->joystickStaysInFixedPosition = fixed;
        stick->knockDownColor = PRESSED;
        // The listener holds `this`, so a rig must stay at the address where it was built.
        pressed = stick->OnTouchControllerDown.AddListener([this] { ++presses; });
        scene.StepFrames(1);   // Start takes the authored place
    }
    // Worked out from the present position, so it stays right after the stick has moved its
    // background.
    glm::vec2 BackgroundCentreOnScreen() const { return PARENT + glm::vec2(background->position); }
};

void ExpectVec(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Half the background is 100 px, so an offset of 50 gives 0.5 and moves the knob by 0.5 * 50 = 25
// px. At the corner, (1, 1) has length 1.414 and is scaled back to (0.707, 0.707). The
// unnormalized value keeps the full length, for example 2.5 at 250 px.
TEST(SingleJoystick, DragMapsThePointerAndClampsTheKnob) {
    const float d = 0.70710677f;
    struct Case {
        const char* name;
        glm::vec2 offset;              // drag point from the background's centre, pixels
        glm::vec2 input;
        float unNormalizedLength;
        glm::vec2 knob;                // size / handle distance (4) at full deflection: 50 px
    };
    const std::vector<Case> cases = {
        {"centre", {0, 0}, {0, 0}, 0.0f, {0, 0}},
        {"half right", {50, 0}, {0.5f, 0}, 0.5f, {25, 0}},
        {"right edge", {100, 0}, {1, 0}, 1.0f, {50, 0}},
        {"beyond the edge", {250, 0}, {1, 0}, 2.5f, {50, 0}},
        {"top edge", {0, 100}, {0, 1}, 1.0f, {0, 50}},
        {"corner", {100, 100}, {d, d}, std::sqrt(2.0f), {50 * d, 50 * d}},
        {"lower left beyond", {-300, -300}, {-d, -d}, 3.0f * std::sqrt(2.0f), {-50 * d, -50 * d}},
    };
    // One rig serves all cases. The stick is fixed, so the background's centre stays where it is,
    // and the release at the end of each case brings the knob back.
    StickRig rig(true);
    for (const Case& c : cases) {
        // A press at the centre gives zero input, so what is measured afterwards comes from the
        // drag alone.
        rig.stick->OnPointerDown({rig.BackgroundCentreOnScreen(), {}});
        rig.stick->OnDrag({rig.BackgroundCentreOnScreen() + c.offset, {}});
        ExpectVec(rig.stick->GetInputDirection(), c.input, c.name);
        EXPECT_NEAR(glm::length(rig.stick->GetUnNormalizedInput()), c.unNormalizedLength, 1e-4f) << c.name;
        EXPECT_LE(glm::length(rig.stick->GetInputDirection()), 1.0f + 1e-6f) << c.name;
        ExpectVec(rig.knob->GetAnchoredPosition(), c.knob, c.name);
        EXPECT_EQ(rig.knob->color, PRESSED) << c.name;
        rig.stick->OnPointerUp({});
    }
}

TEST(SingleJoystick, PressAtTheCentreGivesNoInputAndRaisesOnce) {
    StickRig rig(true);
    rig.stick->OnPointerDown({rig.BackgroundCentreOnScreen(), {}});
    EXPECT_EQ(rig.stick->GetInputDirection(), glm::vec2(0.0f));
    EXPECT_EQ(rig.knob->GetAnchoredPosition(), glm::vec2(0.0f));
    EXPECT_TRUE(rig.background->active);
    EXPECT_EQ(rig.presses, 1);
}

// 80 px down from the centre is -80 / 100 = -0.8. The release zeroes the live direction, while the
// not-reset direction and the unnormalized input keep this last value for code that asks after the
// finger has gone.
TEST(SingleJoystick, ReleaseClearsInputButKeepsTheLastDirection) {
    StickRig rig(true);
    rig.stick->OnPointerDown({rig.BackgroundCentreOnScreen(), {}});
    rig.stick->OnDrag({rig.BackgroundCentreOnScreen() + glm::vec2(0.0f, -80.0f), {}});
    rig.stick->OnPointerUp({});
    EXPECT_EQ(rig.stick->GetInputDirection(), glm::vec2(0.0f));
    EXPECT_EQ(rig.knob->GetAnchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(rig.knob->color, engine::Colors::WHITE);
    ExpectVec(glm::vec2(rig.stick->GetInputDirNotReset()), {0.0f, -0.8f}, "not reset");
    EXPECT_NEAR(rig.stick->GetUnNormalizedInput().y, -0.8f, 1e-5f);
    EXPECT_TRUE(rig.background->active);   // the level flow hides the stick, not the release
}

TEST(SingleJoystick, BackgroundJumpsUnderTheFingerUnlessFixed) {
    struct Case {
        bool fixed;
        glm::vec2 backgroundWhilePressed;
        glm::vec2 input;
    };
    const glm::vec2 press = PARENT + glm::vec2(-200.0f, -150.0f);   // far from the stick
    for (const Case& c : {Case{false, {-200, -150}, {0, 0}}, Case{true, BG_START, {-1, 0}}}) {
        StickRig rig(c.fixed);
        rig.stick->OnPointerDown({press, {}});
        ExpectVec(rig.background->GetAnchoredPosition(), c.backgroundWhilePressed, c.fixed ? "fixed" : "moving");
        // Moving: the press is the new centre. Fixed: the press lies far down-left of the stick.
        if (c.fixed) {
            // From the stick's centre the press is at (-200 - 40, -150 - 20) = (-240, -170), or
            // (-2.4, -1.7) in half sizes. That is well over length 1, so the input must be clamped
            // to exactly 1.
            EXPECT_NEAR(glm::length(rig.stick->GetInputDirection()), 1.0f, 1e-5f);
        } else {
            ExpectVec(rig.stick->GetInputDirection(), c.input, "moving");
        }
        rig.stick->OnPointerUp({press, {}});
        // Both modes end at the authored place: the moving stick has to travel back, and the fixed
        // one must not have left it.
        ExpectVec(rig.background->GetAnchoredPosition(), BG_START, "released");
        EXPECT_EQ(rig.presses, 1);
    }
}

TEST(SingleJoystick, EnableDisableAndSetInputDirection) {
    StickRig rig(true);
    rig.stick->SetInputDirection({0.3f, -0.4f});
    ExpectVec(rig.stick->GetInputDirection(), {0.3f, -0.4f}, "set");
    // The given direction is used as the knob's offset in pixels as it stands, without the 50 px
    // scaling of a drag.
    ExpectVec(rig.knob->GetAnchoredPosition(), {0.3f, -0.4f}, "knob unscaled");
    // Disabling must clear the input, or a stick that was switched off while held would go on
    // steering.
    rig.stick->SetEnabled(false);
    EXPECT_EQ(rig.stick->GetInputDirection(), glm::vec2(0.0f));
}

// A background with no width would mean dividing by zero, and so would a handle distance of 0; a
// negative one would push the knob against the drag. In all four cases the numbers must stay
// finite and the knob must rest at the centre.
TEST(JoystickMath, DegenerateBackgroundsGiveNoInputInsteadOfNaN) {
    struct Case {
        glm::vec2 size;
        float handleDistance;
    };
    for (const Case& c : {Case{{0, 0}, 4}, Case{{0, 100}, 4}, Case{{100, 100}, 0}, Case{{100, 100}, -2}}) {
        const kuvo::JoystickDrag drag = kuvo::ComputeJoystickDrag({30.0f, 40.0f}, c.size, c.handleDistance);
        EXPECT_TRUE(std::isfinite(drag.inputVector.x) && std::isfinite(drag.inputVector.y));
        EXPECT_TRUE(std::isfinite(drag.knobPosition.x) && std::isfinite(drag.knobPosition.y));
        EXPECT_EQ(drag.knobPosition, glm::vec2(0.0f));
    }
}

TEST(RightJoystick, AimsOnlyAfterTheDragHasLastedAndStaysOnTheRightHalf) {
    testing_support::TestScene scene;
    auto& stick = scene.Add<kuvo::RightJoystick>();
    // The parent's origin is (0, 0) here, so anchored and screen positions are the same and the
    // stick starts at x = 1000, in the right half of the 1280 px parent.
    auto bg = std::make_unique<FakeImage>(BG_SIZE, glm::vec2(0.0f), glm::vec2(1000.0f, 300.0f));
    auto knob = std::make_unique<FakeImage>(glm::vec2(60.0f), glm::vec2(1000.0f, 300.0f));
    FakeImage* background = bg.get();
    FakeImage* knobImage = knob.get();
    stick.SetImages(std::move(bg), std::move(knob));
    scene.StepFrames(1);
    // The longest distance is from the centre to a corner of the background: sqrt(100² + 100²) =
    // 141.4 px.
    EXPECT_NEAR(stick.GetMaxAimDistance(), std::sqrt(2.0f) * 100.0f, 1e-3f);

    stick.OnPointerDown({{1000.0f, 300.0f}, {}});
    // DragFor takes the frame time as an argument, so the delay can be tested without waiting.
    // After 0.1 s in total the stick still reports nothing; after 0.2 s it does.
    stick.DragFor({{1090.0f, 300.0f}, {}}, 0.1f);
    EXPECT_EQ(stick.GetInputDirection(), glm::vec2(0.0f));       // too soon
    stick.DragFor({{1090.0f, 300.0f}, {}}, 0.1f);
    // The offset is 90 px, or 0.9 of the half size, yet the direction comes out at full length:
    // this stick reports where to aim, and the knob's distance shows how far.
    ExpectVec(stick.GetInputDirection(), {1.0f, 0.0f}, "after the delay");
    // Knob at 0.9 * 200 / 3 = 60 px; 60 / 141.4 >= 0.25.
    EXPECT_TRUE(stick.CanAim());

    // Past the edge, the background follows the pointer but not into the left half.
    stick.DragFor({{600.0f, 300.0f}, {-2000.0f, 0.0f}}, 0.02f);
    // The left half ends at 1280 / 2 = 640, and the background's width of 200 is added, so it
    // stops at 840 however far left the pointer goes.
    EXPECT_FLOAT_EQ(background->GetWorldPosition().x, 200.0f + 640.0f);
    stick.OnPointerUp({});
    EXPECT_EQ(stick.GetInputDirection(), glm::vec2(0.0f));
    // The time goes back to zero, so the next press has to last through the delay again.
    EXPECT_EQ(stick.GetDragTime(), 0.0f);
    EXPECT_EQ(knobImage->GetAnchoredPosition(), glm::vec2(0.0f));
    ExpectVec(background->GetAnchoredPosition(), {1000.0f, 300.0f}, "back at the start");
    EXPECT_FALSE(stick.CanAim());
}

TEST(LeftJoystick, PressHighlightsDragMapsAndReleaseRestores) {
    testing_support::TestScene scene;   // no camera: the background never follows the pointer
    auto& stick = scene.Add<kuvo::LeftJoystick>();
    auto bg = std::make_unique<FakeImage>(BG_SIZE, PARENT, BG_START);
    auto knob = std::make_unique<FakeImage>(glm::vec2(60.0f), PARENT + BG_START);
    FakeImage* background = bg.get();
    FakeImage* knobImage = knob.get();
    // Set before the images are handed over and the first frame runs, so that the stick can take
    // it as the resting colour. It differs from white, which shows that a release restores the
    // authored colour and not a default.
    background->color = {0.2f, 0.2f, 0.2f, 1.0f};
    stick.highlightColor = PRESSED;
    stick.SetImages(std::move(bg), std::move(knob));
    scene.StepFrames(1);

    const glm::vec2 centre = PARENT + BG_START;
    stick.OnPointerDown({centre + glm::vec2(0.0f, 50.0f), {}});
    // 50 px above the centre is 50 / 100 = 0.5, and it counts from the press itself, before any
    // drag.
    ExpectVec(stick.GetInputDirection(), {0.0f, 0.5f}, "press maps at once");
    EXPECT_EQ(background->color, PRESSED);
    EXPECT_EQ(knobImage->color, PRESSED);
    stick.OnDrag({centre + glm::vec2(-400.0f, 0.0f), {-400.0f, 0.0f}});
    // -400 / 100 = -4 is clamped to -1.
    ExpectVec(stick.GetInputDirection(), {-1.0f, 0.0f}, "beyond the edge");
    ExpectVec(background->GetAnchoredPosition(), BG_START, "no camera, no follow");
    stick.OnPointerUp({});
    EXPECT_EQ(stick.GetInputDirection(), glm::vec2(0.0f));
    ExpectVec(glm::vec2(stick.GetInputDirNotReset()), {-1.0f, 0.0f}, "not reset");
    EXPECT_EQ(background->color, (engine::Color{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(knobImage->color, engine::Colors::WHITE);
}

}  // namespace

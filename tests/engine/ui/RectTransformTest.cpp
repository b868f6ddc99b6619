/*
 * Checks how a rectangle's anchors, pivot, offsets and scale turn into a world rectangle, mostly
 * by laying something out on an 800 by 600 canvas, refitting the canvas to another screen and
 * comparing again. FitToScreen is called directly, so results are read without running a frame.
 * The later tests go the other way, from a screen point or a transform position back to local or
 * anchored coordinates, and check when a size change is announced.
 */
#include "tests/engine/ui/UIFixture.h"

#include <array>

namespace engine::test {

class RectTransformLayout : public UIFixture {};

TEST_F(RectTransformLayout, AnchorsFollowTheParentAsItResizes) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = GetScene().CreateUIObject("Panel", &canvas.GetTransform());
    RectTransform& rect = RectOf(panel);
    rect.Stretch(10.0f, 20.0f, 30.0f, 40.0f);   // left, bottom, right, top
    GameObject& corner = GetScene().CreateUIObject("Corner", &panel.GetTransform());
    RectTransform& badge = RectOf(corner);
    // Both anchors are at the parent's top right corner and so is the pivot, so the badge hangs
    // from that corner at a fixed size. The corner is (770, 560); 5 units in and less the 50 by 25
    // size gives (715, 530).
    badge.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    badge.SetPivot({1.0f, 1.0f});
    badge.SetSizeDelta({50.0f, 25.0f});
    badge.SetAnchoredPosition({-5.0f, -5.0f});

    // The insets come off the canvas: 800 - 10 - 30 = 760 wide and 600 - 20 - 40 = 540 high.
    ExpectRect(rect.GetWorldRect(), {10.0f, 20.0f, 760.0f, 540.0f});
    ExpectRect(badge.GetWorldRect(), {715.0f, 530.0f, 50.0f, 25.0f});
    EXPECT_EQ(rect.GetOffsetMin(), glm::vec2(10.0f, 20.0f));
    // Offsets are measured from the anchors towards positive x and y, so the right and top insets
    // come out negative.
    EXPECT_EQ(rect.GetOffsetMax(), glm::vec2(-30.0f, -40.0f));

    Screen::SetSize(400, 300);
    canvas.FitToScreen(Screen::GetSize());
    ExpectRect(rect.GetWorldRect(), {10.0f, 20.0f, 360.0f, 240.0f});
    ExpectRect(badge.GetWorldRect(), {315.0f, 230.0f, 50.0f, 25.0f});
}

struct ScaleCase {
    const char* Name;
    glm::ivec2 Screen;
    // 0 scales by width and 1 by height.
    float Match;
    float Scale;          // expected canvas pixels per unit
    glm::vec2 Size;       // expected canvas size in units
};

// The scale is the screen's width or height over the reference one, and the canvas size is the
// screen divided by that scale. Matching height on 1280 by 720 gives 720 / 1920 = 0.375, so the
// canvas is 1920 units high and about 3413 wide.
TEST_F(RectTransformLayout, ReferenceResolutionScalesWithTheScreenByWidthOrHeight) {
    const std::array<ScaleCase, 4> cases{{
        {"phone at the reference size", {1080, 1920}, 0.0f, 1.0f, {1080.0f, 1920.0f}},
        {"half-size screen, match width", {540, 960}, 0.0f, 0.5f, {1080.0f, 1920.0f}},
        {"wide screen, match width", {1280, 720}, 0.0f, 1280.0f / 1080.0f, {1080.0f, 720.0f * 1080.0f / 1280.0f}},
        {"wide screen, match height", {1280, 720}, 1.0f, 720.0f / 1920.0f, {1280.0f * 1920.0f / 720.0f, 1920.0f}},
    }};
    Canvas& canvas = MakeCanvas();
    canvas.uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080.0f, 1920.0f};
    GameObject& bar = GetScene().CreateUIObject("Bar", &canvas.GetTransform());
    RectTransform& barRect = RectOf(bar);
    barRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});   // a top bar 100 units high
    barRect.SetPivot({0.5f, 1.0f});
    // The anchors already span the parent's width, so an x of 0 adds nothing to it.
    barRect.SetSizeDelta({0.0f, 100.0f});
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        canvas.matchWidthOrHeight = c.Match;
        canvas.FitToScreen(c.Screen);
        EXPECT_NEAR(canvas.GetScaleFactor(), c.Scale, 1e-4f);
        EXPECT_NEAR(canvas.GetRectTransform()->GetSize().x, c.Size.x, 0.05f);
        EXPECT_NEAR(canvas.GetRectTransform()->GetSize().y, c.Size.y, 0.05f);
        // On screen the bar spans the width and is 100 units (scaled) high at the top.
        ExpectRect(barRect.GetWorldRect(), {0.0f, c.Screen.y - 100.0f * c.Scale, static_cast<float>(c.Screen.x), 100.0f * c.Scale}, 0.05f);
    }
}

TEST_F(RectTransformLayout, ScreenPointToLocalPointHonoursPivotAndScale) {
    Canvas& canvas = MakeCanvas();
    GameObject& stick = MakeBox(canvas.GetTransform(), "Stick", {100.0f, 100.0f, 200.0f, 200.0f});
    RectTransform& rect = RectOf(stick);
    rect.SetPivot({0.5f, 0.5f});
    // With the pivot in the middle this puts the centre at (200, 200), so the box covers 100 to
    // 300. The point (250, 180) is then (50, -20) from the pivot.
    rect.SetAnchoredPosition({200.0f, 200.0f});
    glm::vec2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {250.0f, 180.0f}, nullptr, local));
    EXPECT_NEAR(local.x, 50.0f, 1e-3f);
    EXPECT_NEAR(local.y, -20.0f, 1e-3f);

    // Scaling about the pivot stretches the box to 0 to 400 on screen. The same point is now half
    // as far in local units, 25, and (390, 390) falls inside.
    rect.SetLocalScale(2.0f);
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {250.0f, 180.0f}, nullptr, local));
    EXPECT_NEAR(local.x, 25.0f, 1e-3f);
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(rect, {390.0f, 390.0f}));

    // Scaled to nothing there is no local point: the call says so instead of dividing by zero.
    rect.SetLocalScale(glm::vec3(0.0f, 1.0f, 1.0f));
    // Marker values that show a failed call leaves the output untouched.
    local = {7.0f, 7.0f};
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {250.0f, 180.0f}, nullptr, local));
    EXPECT_EQ(local, glm::vec2(7.0f, 7.0f));
}

TEST_F(RectTransformLayout, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    GameObject& knob = GetScene().CreateUIObject("Knob", &canvas.GetTransform());
    RectTransform& rect = RectOf(knob);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // The bottom left corner is at (-400, -300) in that space, so this point is 100 units from the
    // anchor in both axes.
    rect.SetLocalPosition({-300.0f, -200.0f, 0.0f});   // canvas local space: centre at the origin
    EXPECT_NEAR(rect.GetAnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rect.GetAnchoredPosition().y, 100.0f, 1e-3f);
    Screen::SetSize(1000, 600);
    canvas.FitToScreen(Screen::GetSize());
    // Still 100 from the bottom-left anchor after the canvas grew.
    EXPECT_NEAR(rect.GetPosition().x, 100.0f, 1e-3f);
}

TEST_F(RectTransformLayout, SizeChangesAreAnnounced) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = GetScene().CreateUIObject("Panel", &canvas.GetTransform());
    RectTransform& rect = RectOf(panel);
    rect.Stretch();
    int heard = 0;
    // Added after Stretch, so the resize that Stretch itself causes is not counted.
    Subscription resized = rect.AddDimensionsListener([&] { ++heard; });
    Screen::SetSize(640, 480);
    canvas.FitToScreen(Screen::GetSize());
    // Width and height both changed, yet the listener is called once, and before FitToScreen
    // returns.
    EXPECT_EQ(heard, 1);
    rect.SetAnchoredPosition({5.0f, 5.0f});   // a move is not a resize
    EXPECT_EQ(heard, 1);
}

}  // namespace engine::test

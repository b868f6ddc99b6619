/*
 * Runs the layout helpers of UtilityManager on real UI objects and reads back where they end up.
 * UpdateCanvas starts a routine that rebuilds the given rectangles in turn: the first at once, and
 * each again a frame later, when the next one gets its first rebuild. The inset setters write the
 * offsets of a rectangle, and SnapToPosition lays out the canvases and returns the position that
 * brings a child to the top. The screen is fixed at 800 x 600 because expected sizes are derived
 * from it.
 */
#include "game/core/utility/UtilityManager.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace kuvo {
namespace {

using engine::RectTransform;

class UtilityCanvas : public ::testing::Test {
protected:
    // A column of two 100 x 40 items. Panels made without a canvas are laid out only by the
    // rebuilds under test, never by the frame.
    struct Column {
        RectTransform* Panel = nullptr;
        engine::VerticalLayoutGroup* Group = nullptr;
        std::vector<RectTransform*> Items;
        // Tells whether a layout has run: 0 while both items still lie on the same spot, and item
        // height plus spacing afterwards, such as 40 + 20 = 60.
        float Gap() const { return Items[0]->GetLocalPosition().y - Items[1]->GetLocalPosition().y; }
    };

    void SetUp() override { engine::Screen::SetSize(800, 600); }
    // The screen size is shared by all tests in the process, so it is put back.
    void TearDown() override { engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT); }

    // The cast holds only for objects made by CreateUIObject; a plain scene object has no
    // RectTransform.
    static RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

    Column MakeColumn(const std::string& name, engine::Transform* parent = nullptr) {
        Column column;
        engine::GameObject& panel = scene.GetScene().CreateUIObject(name, parent);
        column.Panel = &RectOf(panel);
        column.Panel->SetSizeDelta({200.0f, 200.0f});
        column.Group = &panel.AddComponent<engine::VerticalLayoutGroup>();
        // With height control and expansion off, the items keep their 40 units and aren't spread
        // over the 200 of the panel, so the gap depends on the spacing alone.
        column.Group->SetChildControlHeight(false);
        column.Group->SetChildForceExpandHeight(false);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& item = scene.GetScene().CreateUIObject(name + "Item" + std::to_string(i), &panel.GetTransform());
            RectOf(item).SetSizeDelta({100.0f, 40.0f});
            column.Items.push_back(&RectOf(item));
        }
        return column;
    }

    RectTransform& MakeCanvas() {
        engine::GameObject& object = scene.GetScene().CreateUIObject("Canvas");
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.uiScaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        // Sized by hand, so that children can be measured before any frame has run.
        canvas.FitToScreen(engine::Screen::GetSize());
        return RectOf(object);
    }

    testing_support::TestScene scene;
};

TEST_F(UtilityCanvas, RebuildPassLaysOutEachRectangleNowAndAgainAFrameLater) {
    Column a = MakeColumn("A");
    Column b = MakeColumn("B");
    ASSERT_FLOAT_EQ(b.Gap(), 0.0f);   // never laid out yet

    // The null in the middle is skipped and costs no frame, which the end of the routine below
    // confirms.
    RectTransform* const rects[] = {a.Panel, nullptr, b.Panel};
    const engine::RoutineId pass = UtilityManager::UpdateCanvas(rects);
    UtilityManager* manager = UtilityManager::SceneSingleton<UtilityManager>::Instance();
    ASSERT_NE(manager, nullptr);   // made on the active scene for the pass
    EXPECT_FLOAT_EQ(a.Gap(), 40.0f);
    EXPECT_FLOAT_EQ(b.Gap(), 0.0f);   // its turn comes a frame later

    // Changing the spacing between the two rebuilds makes the second one visible; without it the
    // gap would stay at 40.
    a.Group->SetSpacing(20.0f);
    scene.StepFrames(1);
    EXPECT_FLOAT_EQ(a.Gap(), 60.0f);  // the second rebuild of the first rectangle
    EXPECT_FLOAT_EQ(b.Gap(), 40.0f);
    // The second rebuild of b is still due.
    EXPECT_TRUE(manager->IsRoutineRunning(pass));

    b.Group->SetSpacing(10.0f);
    scene.StepFrames(1);
    EXPECT_FLOAT_EQ(b.Gap(), 50.0f);
    EXPECT_FALSE(manager->IsRoutineRunning(pass));   // two rectangles, two frames
}

TEST_F(UtilityCanvas, OneRectangleIsLaidOutTwice) {
    Column a = MakeColumn("A");
    const engine::RoutineId pass = UtilityManager::UpdateCanvas(a.Panel);
    EXPECT_FLOAT_EQ(a.Gap(), 40.0f);
    a.Group->SetSpacing(5.0f);
    scene.StepFrames(1);
    EXPECT_FLOAT_EQ(a.Gap(), 45.0f);
    EXPECT_FALSE(UtilityManager::Instance()->IsRoutineRunning(pass));

    // With nothing to rebuild no routine starts, and the returned id has the value 0. The cast
    // picks the overload for a single rectangle.
    EXPECT_EQ(UtilityManager::UpdateCanvas(static_cast<RectTransform*>(nullptr)).Value, 0u);
    EXPECT_EQ(UtilityManager::UpdateCanvas(std::span<RectTransform* const>()).Value, 0u);
}

TEST_F(UtilityCanvas, RectangleDestroyedBeforeItsTurnIsSkipped) {
    Column a = MakeColumn("A");
    Column b = MakeColumn("B");
    Column c = MakeColumn("C");
    RectTransform* const rects[] = {a.Panel, b.Panel, c.Panel};
    const engine::RoutineId pass = UtilityManager::UpdateCanvas(rects);
    // The first frame rebuilds a again and b for the first time, and c is gone by its end. In the
    // second frame b gets its second rebuild, and the pass must then finish instead of turning to
    // c.
    engine::Destroy(&c.Panel->GetGameObject());   // gone at the end of this frame
    scene.StepFrames(2);
    // Without the skip the pass would still wait on the third rectangle.
    EXPECT_FALSE(UtilityManager::Instance()->IsRoutineRunning(pass));
}

TEST_F(UtilityCanvas, InsetSettersMoveTheOffsets) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& box = RectOf(scene.GetScene().CreateUIObject("Box", &canvas));
    // Once stretched over the canvas, the box has offsets that are its distances from the canvas
    // edges.
    box.Stretch();

    UtilityManager::SetPadding(box, 10.0f, 20.0f, 30.0f, 40.0f);   // left, top, right, bottom
    // The lower corner holds left and bottom. The upper corner holds right and top with the sign
    // turned, since those insets point inwards.
    EXPECT_EQ(box.GetOffsetMin(), glm::vec2(10.0f, 40.0f));
    EXPECT_EQ(box.GetOffsetMax(), glm::vec2(-30.0f, -20.0f));
    const engine::Rect padded = box.GetWorldRect();
    EXPECT_FLOAT_EQ(padded.X, 10.0f);
    EXPECT_FLOAT_EQ(padded.Y, 40.0f);
    // 800 - 10 - 30 = 760, and the height below is 600 - 20 - 40 = 540.
    EXPECT_FLOAT_EQ(padded.Width, 760.0f);
    EXPECT_FLOAT_EQ(padded.Height, 540.0f);

    // Changes x alone; the 40 and -20 set by the padding must survive.
    UtilityManager::SetHorizontalSize(box, 5.0f, 15.0f);
    EXPECT_EQ(box.GetOffsetMin(), glm::vec2(5.0f, 40.0f));
    EXPECT_EQ(box.GetOffsetMax(), glm::vec2(-15.0f, -20.0f));

    UtilityManager::SetVerticleSize(box, 7.0f, 9.0f);   // top, bottom
    // The bottom inset goes to the lower corner and the top one to the upper, while x keeps the 5
    // and -15 from the call before.
    EXPECT_EQ(box.GetOffsetMin(), glm::vec2(5.0f, 9.0f));
    EXPECT_EQ(box.GetOffsetMax(), glm::vec2(-15.0f, -7.0f));

    UtilityManager::SetContentRect(box);
    EXPECT_EQ(box.GetOffsetMin(), glm::vec2(0.0f));
    EXPECT_EQ(box.GetOffsetMax(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(box.GetWorldRect().Width, 800.0f);

    engine::GameObject& plain = scene.AddObject("NotUI");
    // A transform that isn't a canvas rectangle is accepted by the call and answered with a
    // warning.
    testing_support::ExpectLog expect(engine::LogLevel::Warning, "no canvas rectangle");
    UtilityManager::SetContentRect(plain.GetTransform());
}

TEST_F(UtilityCanvas, SnapToPositionLaysOutFirstAndBringsTheChildToTheTop) {
    RectTransform& canvas = MakeCanvas();
    engine::GameObject& view = scene.GetScene().CreateUIObject("Scroll", &canvas);
    RectOf(view).SetSizeDelta({300.0f, 200.0f});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    RectTransform& viewport = RectOf(scene.GetScene().CreateUIObject("Viewport", &view.GetTransform()));
    // Gives the viewport a y of its own, so that a result which left it out would be wrong.
    viewport.SetAnchoredPosition({0.0f, -25.0f});
    Column list = MakeColumn("List", &viewport);
    scroll.content = list.Panel;

    // Without a viewport the scroll view's own rectangle stands in.
    const glm::vec2 ownSnap = UtilityManager::SnapToPosition(scroll, *list.Items[1]);
    EXPECT_FLOAT_EQ(list.Gap(), 40.0f);   // all canvases were laid out before reading positions
    EXPECT_FLOAT_EQ(ownSnap.x, 0.0f);
    // The result is the negated sum of the viewport's and the child's local y. No viewport is set
    // yet, so the scroll view's own y takes its place.
    EXPECT_FLOAT_EQ(ownSnap.y, -(RectOf(view).GetLocalPosition().y + list.Items[1]->GetLocalPosition().y));

    scroll.viewport = &viewport;
    const glm::vec2 snap = UtilityManager::SnapToPosition(scroll, *list.Items[1]);
    EXPECT_FLOAT_EQ(snap.x, 0.0f);
    // A child at y -60, for example, would give -(-25 - 60) = 85.
    EXPECT_FLOAT_EQ(snap.y, -(-25.0f + list.Items[1]->GetLocalPosition().y));
}

}  // namespace
}  // namespace kuvo

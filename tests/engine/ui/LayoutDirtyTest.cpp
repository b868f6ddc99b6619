// The canvases lay out only what changed: every kind of change reaches the next frame's
// layout (or the next hit test) without a forced rebuild, and a canvas at rest is left alone.
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {

// Changes are made through the components' own setters, and frames or hit tests then have to pick
// them up. Forcing a rebuild in a test here would hide a change that fails to mark its layout.
class CanvasLayout : public UIFixture {
protected:
    // A row at the canvas's bottom-left that keeps its children's 50-unit widths, 10 apart:
    // pictures A and C, and B, a plain rectangle (nothing on it hears it change).
    struct Row {
        Canvas* Owner = nullptr;
        HorizontalLayoutGroup* Group = nullptr;
        std::vector<RectTransform*> Items;  // A, B, C
        // The index is the order of creation and stays the same when siblings are reordered. The
        // pointers are plain, so an item must not be used once it has been destroyed.
        RectTransform& Item(int i) const { return *Items[static_cast<size_t>(i)]; }
    };
    // Spacing and widths put A, B and C at x = 0, 60 and 120. A canvas of its own is made even
    // when a parent is passed; Owner is then that empty canvas, not the one the row sits on.
    Row MakeRow(Transform* parent = nullptr) {
        Row row;
        row.Owner = &MakeCanvas();
        GameObject& panel = MakeBox(parent != nullptr ? *parent : row.Owner->GetTransform(), "Row", {0, 0, 800, 100});
        row.Group = &panel.AddComponent<HorizontalLayoutGroup>();
        row.Group->SetChildControlWidth(false);
        row.Group->SetChildForceExpandWidth(false);
        row.Group->SetSpacing(10.0f);
        row.Items.push_back(MakeImage(panel.GetTransform(), "A", {0, 0, 50, 30}).GetRectTransform());
        // With no picture on it, B takes its place in the row but isn't found by a hit test.
        row.Items.push_back(&RectOf(MakeBox(panel.GetTransform(), "B", {0, 0, 50, 30})));
        row.Items.push_back(MakeImage(panel.GetTransform(), "C", {0, 0, 50, 30}).GetRectTransform());
        return row;
    }
    static float X(const RectTransform& rect) { return rect.GetWorldRect().X; }
};

TEST_F(CanvasLayout, EveryKindOfChangeIsLaidOutByTheFrame) {
    struct Case {
        const char* Name;
        std::function<void(Row&)> Change;
        std::vector<float> Expected;  // world x of A, B, C (NaN: not checked)
    };
    const float skip = std::nanf("");
    const RectOffset inset{5.0f, 0.0f, 0.0f, 0.0f};
    // The expected places follow from widths of 50 and gaps of 10. With A resized to 80, B starts
    // at 80 + 10 = 90 and C at 90 + 50 + 10 = 150. With B gone, C moves up to 60. In reverse order
    // C comes first at 0, B stays at 60 and A ends at 120.
    const std::vector<Case> cases{
        {"a child switched off", [](Row& r) { r.Item(1).GetGameObject().SetActive(false); }, {0, skip, 60}},
        {"a child destroyed", [](Row& r) { Destroy(&r.Item(1).GetGameObject()); }, {0, skip, 60}},
        {"a child moved to the front", [](Row& r) { r.Item(2).SetAsFirstSibling(); }, {60, 120, 0}},
        {"a child taken elsewhere", [](Row& r) { r.Item(0).SetParent(&r.Owner->GetTransform()); }, {skip, 0, 60}},
        {"a child resized", [](Row& r) { r.Item(0).SetSizeDelta(glm::vec2(80, 30)); }, {0, 90, 150}},
        {"a child moved away", [](Row& r) { r.Item(1).SetAnchoredPosition(glm::vec2(500, 40)); }, {0, 60, 120}},
        {"a child left out of the layout",
         [](Row& r) { r.Item(1).GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true); },
         {0, skip, 60}},
        {"the spacing", [](Row& r) { r.Group->SetSpacing(20.0f); }, {0, 70, 140}},
        {"the order", [](Row& r) { r.Group->SetReverseArrangement(true); }, {120, 60, 0}},
        {"the padding", [inset](Row& r) { r.Group->SetPadding(inset); }, {5, 65, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Row row = MakeRow();
        Step();
        // Checks the starting layout first: C belongs at 2 * (50 + 10) = 120. Without this, a row
        // that was never laid out could be blamed on the change.
        ASSERT_EQ(X(row.Item(2)), 120.0f);
        c.Change(row);
        Step(2);  // a destroyed child goes at the end of the first frame
        for (int i = 0; i < 3; ++i) {
            const float expected = c.Expected[static_cast<size_t>(i)];
            // NaN equals nothing, itself included, so it needs isnan. Skipping here also keeps the
            // loop from touching B after it was destroyed.
            if (std::isnan(expected)) continue;
            EXPECT_NEAR(X(row.Item(i)), expected, 0.01f) << "item " << i;
        }
        // The canvas and its row go before the next case, with a frame to carry out the
        // destruction, so cases don't pile up on one another.
        Destroy(&row.Owner->GetGameObject());
        Step();
    }
}

TEST_F(CanvasLayout, OnlyTheChangedRowIsLaidOutAndOnlyOnce) {
    Canvas& canvas = MakeCanvas();
    std::vector<Text*> labels;
    for (int r = 0; r < 2; ++r) {
        GameObject& row = MakeBox(canvas.GetTransform(), "Row", {0, 100.0f * r, 800, 40});
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        // Without forced expansion a label is as wide as its text, so a longer text has to push
        // its neighbours along.
        group.SetChildForceExpandWidth(false);
        for (int i = 0; i < 3; ++i) {
            Text& label = GetScene().CreateUIObject("Label", &row.GetTransform()).AddComponent<Text>();
            label.SetFontSize(20.0f);
            label.SetText("Level " + std::to_string(i + 1));
            // Labels 0 to 2 end up in the first row and 3 to 5 in the second.
            labels.push_back(&label);
        }
    }
    Step(2);
    // A running total for the whole program, so the checks below look at how far it moves from
    // here.
    const long settled = LayoutRebuilder::GetRebuildCount();
    Step(5);
    EXPECT_EQ(LayoutRebuilder::GetRebuildCount(), settled) << "a canvas at rest is not laid out";

    const float narrow = RectOf(*labels[0]).GetSize().x;
    const float nextX = X(RectOf(*labels[1]));
    labels[0]->SetText("Level 1 of the forest");
    labels[0]->SetText("Level 1 of the forest");  // the same text again changes nothing more
    // Label 4 is the middle one of the second row. If this call counted as a change, the second
    // row would be laid out too and the total would rise by 2.
    labels[4]->SetText("Level 2");                // nor does a text it already shows
    Step();
    EXPECT_EQ(LayoutRebuilder::GetRebuildCount(), settled + 1) << "one row, once";
    EXPECT_GT(RectOf(*labels[0]).GetSize().x, narrow * 1.5f);
    // The neighbour moves by exactly as much as the first label grew.
    EXPECT_NEAR(X(RectOf(*labels[1])), nextX + RectOf(*labels[0]).GetSize().x - narrow, 0.01f);
    // A layout writes sizes and positions to its children, and those writes look much like a
    // change. If they queued the row again, the count would go on rising in these frames.
    Step(3);
    EXPECT_EQ(LayoutRebuilder::GetRebuildCount(), settled + 1) << "its own writes don't queue it again";
}

TEST_F(CanvasLayout, HitTestingSeesAChangeMadeEarlierInTheFrame) {
    Row row = MakeRow();
    Step();
    // x = 145 is the middle of C, which spans 120 to 170.
    EXPECT_EQ(EventSystem::RaycastAll({145.0f, 15.0f}).front(), &row.Item(2).GetGameObject());
    // x = 85 is the middle of B, which has no picture to hit. That makes the spot a good probe:
    // only C moving there can give a hit.
    EXPECT_TRUE(EventSystem::RaycastAll({85.0f, 15.0f}).empty());
    row.Item(1).GetGameObject().SetActive(false);
    // No frame in between: C has moved into B's old place.
    const std::vector<GameObject*> hits = EventSystem::RaycastAll({85.0f, 15.0f});
    // Stops the test when nothing was hit, since front() on an empty vector is undefined.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), &row.Item(2).GetGameObject());
}

TEST_F(CanvasLayout, ATreeChangedWhileHiddenOrBuiltOffTheCanvasIsLaidOutWhenItShows) {
    // Hidden: the row sits in a plain panel that is switched off while the row changes.
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeBox(canvas.GetTransform(), "Panel", {0, 0, 800, 100});
    Row hidden = MakeRow(&panel.GetTransform());
    Step();
    panel.SetActive(false);
    hidden.Group->SetSpacing(30.0f);
    hidden.Item(0).SetSizeDelta({70, 30});
    // Frames pass while the row is hidden, so the changes have to be remembered until it shows and
    // not dropped along the way.
    Step(2);
    panel.SetActive(true);
    Step();
    // C comes after A (70), a gap, B (50) and another gap, at 180. The old layout would have left
    // it at 120.
    EXPECT_NEAR(X(hidden.Item(2)), 70 + 30 + 50 + 30, 0.01f);

    // Off the canvas: a popup's tree is built on its own and then put on the canvas.
    GameObject& popup = GetScene().CreateUIObject("Popup");
    RectOf(popup).SetSizeDelta({800, 100});
    GameObject& list = GetScene().CreateUIObject("List", &popup.GetTransform());
    RectOf(list).Stretch();
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.SetChildControlHeight(false);
    column.SetChildForceExpandHeight(false);
    RectOf(GetScene().CreateUIObject("First", &list.GetTransform())).SetSizeDelta({50, 30});
    RectTransform& second = RectOf(GetScene().CreateUIObject("Second", &list.GetTransform()));
    second.SetSizeDelta({50, 30});
    Step(2);
    // Remembered so that the check below can tell a position given by the layout from the one the
    // object had all along.
    const float before = second.GetLocalPosition().y;
    popup.GetTransform().SetParent(&canvas.GetTransform(), false);
    Step();
    EXPECT_NE(second.GetLocalPosition().y, before);
    // The first child is 30 high and there is no spacing, so the top of the second lies 30 below
    // the top of the list.
    EXPECT_NEAR(second.GetWorldRect().YMax(), RectOf(list).GetWorldRect().YMax() - 30.0f, 0.01f)
        << "second from the top";
}

TEST_F(CanvasLayout, ScrollingAFittedListMovesItWithoutLayingItOutAgain) {
    Canvas& canvas = MakeCanvas();
    Image& view = MakeImage(canvas.GetTransform(), "View", {0, 0, 400, 400});
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    GameObject& body = GetScene().CreateUIObject("Content", &view.GetTransform());
    RectTransform& content = RectOf(body);
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // Pinned at its top edge, the content grows downwards as rows are added.
    content.SetPivot({0.5f, 1.0f});
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetChildControlHeight(false);
    column.SetChildForceExpandHeight(false);
    body.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll.content = Handle<RectTransform>(&content);
    for (int i = 0; i < 10; ++i) {
        RectOf(GetScene().CreateUIObject("Row", &body.GetTransform())).SetSizeDelta({400, 100});
    }
    Step();
    // Ten rows of 100 each, with no spacing.
    EXPECT_NEAR(content.GetSize().y, 1000.0f, 0.01f);
    RectOf(GetScene().CreateUIObject("Row", &body.GetTransform())).SetSizeDelta({400, 100});
    Step();
    EXPECT_NEAR(content.GetSize().y, 1100.0f, 0.01f) << "the fitter follows a row added";

    const long settled = LayoutRebuilder::GetRebuildCount();
    // 0 is the bottom of the list. The content is 1100 high and the view 400, so it has to move up
    // by 1100 - 400 = 700.
    scroll.SetVerticalNormalizedPosition(0.0f);
    Step(5);
    EXPECT_NEAR(content.GetAnchoredPosition().y, 700.0f, 0.01f);
    // Moving the content changes no size inside it, so scrolling must not cost a layout.
    EXPECT_EQ(LayoutRebuilder::GetRebuildCount(), settled);
}

TEST(CanvasSorting, ANestedCanvasThatStartsSortingOnItsOwnIsSortedAgain) {
    testing_support::TestScene scene;
    // The picture fills its canvas, so a hit test at a single point is enough to tell which canvas
    // is in front.
    auto makeCanvas = [&](Transform* parent, int order) -> Canvas& {
        GameObject& object = scene.GetScene().CreateUIObject("Canvas", parent);
        static_cast<RectTransform&>(object.GetTransform()).Stretch();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas.sortingOrder = order;
        GameObject& picture = scene.GetScene().CreateUIObject("Picture", &object.GetTransform());
        static_cast<RectTransform&>(picture.GetTransform()).Stretch();
        picture.AddComponent<Image>();
        return canvas;
    };
    Canvas& low = makeCanvas(nullptr, 0);
    Canvas& high = makeCanvas(nullptr, 3);
    Canvas& nested = makeCanvas(&low.GetTransform(), 5);
    scene.StepFrames(1);
    EXPECT_EQ(Canvas::GetSortedCanvases().size(), 2u) << "the nested canvas draws with its parent";
    // The nested canvas has the highest order, 5, but it doesn't count while the canvas sorts with
    // its parent. The one with order 3 is therefore in front.
    EXPECT_TRUE(EventSystem::RaycastAll({10.0f, 10.0f}).front()->GetTransform().IsChildOf(high.GetTransform()));

    // No frame is stepped from here on: the sorted list and the hit test have to notice the switch
    // by themselves.
    nested.overrideSorting = true;
    EXPECT_EQ(Canvas::GetSortedCanvases().back(), &nested);
    EXPECT_TRUE(EventSystem::RaycastAll({10.0f, 10.0f}).front()->GetTransform().IsChildOf(nested.GetTransform()));
    // Detached first and then switched back, the canvas must stay in the list because it is a root
    // now, not because it overrides: low, high and nested make 3.
    nested.GetTransform().SetParent(nullptr);
    nested.overrideSorting = false;
    EXPECT_EQ(Canvas::GetSortedCanvases().size(), 3u) << "a root canvas sorts on its own";
}

}  // namespace engine::test

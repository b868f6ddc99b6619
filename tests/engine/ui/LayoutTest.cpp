/*
 * Checks the rectangles that layout groups, grids and fitters give their children against sums
 * worked out by hand. Most tests get a panel and its children from MakeGroup, change the settings,
 * call Rebuild and compare world rectangles; Resize instead changes the screen and lets a frame do
 * the layout. The sums assume a canvas of 800 x 600 units at the start, with y going up, so rows
 * and columns that begin at the top have the highest y.
 */
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

#include <cmath>
#include <vector>

namespace engine::test {

class LayoutGroups : public UIFixture {
protected:
    // A panel filling the canvas, with `count` children of 50 x 30 units.
    template <typename Group> Group& MakeGroup(int count, std::vector<RectTransform*>& children) {
        Canvas& canvas = MakeCanvas();
        GameObject& panel = GetScene().CreateUIObject("Panel", &canvas.GetTransform());
        // The panel follows the canvas's size, which is how a resized screen reaches the group.
        RectOf(panel).Stretch();
        Group& group = panel.AddComponent<Group>();
        for (int i = 0; i < count; ++i) {
            GameObject& child = GetScene().CreateUIObject("Item" + std::to_string(i), &panel.GetTransform());
            RectOf(child).SetSizeDelta({50.0f, 30.0f});
            children.push_back(&RectOf(child));
        }
        // Rebuild starts from the canvas kept here, so MakeGroup has to come before it.
        root = canvas.GetRectTransform();
        return group;
    }
    // Lays the tree out at once, without a frame. It dereferences root, which is null until
    // MakeGroup has run.
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(*root); }
    void Resize(int w, int h) {
        Screen::SetSize(w, h);
        Step();   // the frame fits the canvas and lays it out again
    }
    RectTransform* root = nullptr;
};

TEST_F(LayoutGroups, HorizontalRowSharesTheWidthAndFollowsTheCanvas) {
    std::vector<RectTransform*> items;
    auto& row = MakeGroup<HorizontalLayoutGroup>(3, items);
    row.SetPadding({10.0f, 20.0f, 5.0f, 15.0f});   // left, right, top, bottom
    row.SetSpacing(5.0f);
    Rebuild();
    // 800 - 30 padding - 10 spacing = 760 over three flexible children.
    const float w = 760.0f / 3.0f;
    // The bottom padding gives y = 15, and the height is 600 - 5 - 15 = 580. The third child
    // starts after two widths and two gaps, at about 526.7.
    ExpectRect(items[0]->GetWorldRect(), {10.0f, 15.0f, w, 580.0f}, 0.05f);
    ExpectRect(items[2]->GetWorldRect(), {10.0f + 2 * (w + 5.0f), 15.0f, w, 580.0f}, 0.05f);

    Resize(400, 300);
    // 400 - 30 padding - 10 spacing leaves 360 for the three, or 120 each. The height becomes 300
    // - 20 = 280.
    const float narrow = 360.0f / 3.0f;
    ExpectRect(items[1]->GetWorldRect(), {10.0f + narrow + 5.0f, 15.0f, narrow, 280.0f}, 0.05f);
}

TEST_F(LayoutGroups, VerticalColumnWithoutExpandingUsesPreferredSizesAndAlignment) {
    std::vector<RectTransform*> items;
    auto& column = MakeGroup<VerticalLayoutGroup>(2, items);
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);
    column.SetChildAlignment(TextAnchor::UpperCenter);
    column.SetSpacing(10.0f);
    auto& first = items[0]->GetGameObject().AddComponent<LayoutElement>();
    first.SetPreferredWidth(200.0f);
    first.SetPreferredHeight(100.0f);
    auto& second = items[1]->GetGameObject().AddComponent<LayoutElement>();
    second.SetPreferredWidth(100.0f);
    second.SetPreferredHeight(50.0f);
    Rebuild();
    // Centred, the first starts at (800 - 200) / 2 = 300, and its bottom is at 600 - 100 = 500.
    // The second lies 10 lower: 500 - 10 - 50 = 440.
    ExpectRect(items[0]->GetWorldRect(), {300.0f, 500.0f, 200.0f, 100.0f});
    ExpectRect(items[1]->GetWorldRect(), {350.0f, 440.0f, 100.0f, 50.0f});
}

TEST_F(LayoutGroups, TooLittleRoomShrinksChildrenDownToTheirMinimum) {
    std::vector<RectTransform*> items;
    auto& row = MakeGroup<HorizontalLayoutGroup>(2, items);
    // Forced expansion would hand out spare room as well; without it, only the minimum and
    // preferred widths decide.
    row.SetChildForceExpandWidth(false);
    for (RectTransform* item : items) {
        auto& element = item->GetGameObject().AddComponent<LayoutElement>();
        element.SetMinWidth(300.0f);
        element.SetPreferredWidth(500.0f);
    }
    Rebuild();
    // 800 lies between the minimum total (600) and the preferred one (1000): halfway.
    EXPECT_NEAR(items[0]->GetSize().x, 400.0f, 0.01f);
    // 500 is less than the two minimums together, so both children stay at 300. The second starts
    // at 300 and runs 100 units past the panel's edge.
    Resize(500, 300);
    EXPECT_NEAR(items[0]->GetSize().x, 300.0f, 0.01f) << "never below the minimum";
    EXPECT_NEAR(items[1]->GetWorldRect().X, 300.0f, 0.01f);
}

TEST_F(LayoutGroups, SlicedImageAsksForItsBordersAsTheyAreDrawn) {
    std::vector<RectTransform*> items;
    MakeGroup<HorizontalLayoutGroup>(1, items);
    Image& image = items[0]->GetGameObject().AddComponent<Image>();
    // Only the borders matter for these sizes, so the sprite can do without a texture. They add up
    // to 24 + 24 = 48 across and 8 + 8 = 16 upwards.
    image.SetSprite(Sprite::FromTexture(nullptr).WithBorder({24.0f, 8.0f, 24.0f, 8.0f}));
    image.SetType(Image::Type::Sliced);
    EXPECT_FLOAT_EQ(image.GetMinSize(0), 48.0f);
    // A picture made at twice the size is drawn with borders half as wide, and needs half the room.
    image.pixelsPerUnitMultiplier = 2.0f;
    EXPECT_FLOAT_EQ(image.GetMinSize(0), 24.0f);
    // Axis 1 is the height: 16 units of border, halved by the multiplier.
    EXPECT_FLOAT_EQ(image.GetMinSize(1), 8.0f);
    EXPECT_FLOAT_EQ(image.GetPreferredSize(0), 24.0f);
}

TEST_F(LayoutGroups, IgnoredAndInactiveChildrenTakeNoPlace) {
    std::vector<RectTransform*> items;
    auto& row = MakeGroup<HorizontalLayoutGroup>(3, items);
    // The group only places the children and leaves their own width of 50 alone.
    row.SetChildControlWidth(false);
    row.SetChildForceExpandWidth(false);
    items[0]->GetGameObject().SetActive(false);
    items[1]->GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    items[1]->SetAnchoredPosition({123.0f, 0.0f});
    Rebuild();
    // Had either of the first two kept a place, the third would start at 50 or further.
    EXPECT_NEAR(items[2]->GetWorldRect().X, 0.0f, 0.01f);
    // The group must not write to a child it ignores, so the position set by hand is still there.
    EXPECT_NEAR(items[1]->GetAnchoredPosition().x, 123.0f, 0.01f);
}

TEST_F(LayoutGroups, GridFillsRowsOfFixedCellsAndReflowsWhenTheCanvasChanges) {
    std::vector<RectTransform*> items;
    auto& grid = MakeGroup<GridLayoutGroup>(7, items);
    grid.SetCellSize({100.0f, 50.0f});
    grid.SetSpacing({10.0f, 20.0f});
    grid.SetPadding({5.0f, 5.0f, 5.0f, 5.0f});
    Rebuild();
    // (800 - 10 + 10) / 110 = 7 columns: all in the first row.
    ExpectRect(items[6]->GetWorldRect(), {5.0f + 6 * 110.0f, 600.0f - 5.0f - 50.0f, 100.0f, 50.0f});
    // (340 - 10 + 10) / 110 is just over 3. One spacing is added back because the last column has
    // no gap after it. Rows are 50 + 20 = 70 apart.
    Resize(340, 400);
    // Three columns now: item 6 starts the third row.
    ExpectRect(items[6]->GetWorldRect(), {5.0f, 400.0f - 5.0f - 2 * 70.0f - 50.0f, 100.0f, 50.0f});
    ExpectRect(items[5]->GetWorldRect(), {5.0f + 2 * 110.0f, 400.0f - 5.0f - 70.0f - 50.0f, 100.0f, 50.0f});

    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(2);
    // Filling from the right puts item 0 in the second of the two columns, at x = 5 + 110. The
    // columns themselves still start at the left padding, not at the panel's right edge.
    grid.SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Rebuild();
    ExpectRect(items[0]->GetWorldRect(), {5.0f + 110.0f, 400.0f - 55.0f, 100.0f, 50.0f});
    // Seven items in two columns need four rows: 10 of padding, 4 * 50 of cells and 3 * 20 of gaps
    // make 270.
    EXPECT_NEAR(grid.GetPreferredSize(1), 10.0f + 4 * 50.0f + 3 * 20.0f, 0.01f);
}

TEST_F(LayoutGroups, GridWithEmptyCellsDoesNotDivideByZero) {
    std::vector<RectTransform*> items;
    auto& grid = MakeGroup<GridLayoutGroup>(3, items);
    // Cell and spacing together are what the width is divided by to get the column count, and here
    // that sum is 0.
    grid.SetCellSize({0.0f, 0.0f});
    grid.SetSpacing({0.0f, 0.0f});
    Rebuild();
    for (RectTransform* item : items) {
        const Rect r = item->GetWorldRect();
        // Where the items end up is left open; the check is only that no infinity or NaN gets into
        // their rectangles.
        EXPECT_TRUE(std::isfinite(r.X) && std::isfinite(r.Y));
    }
}

TEST_F(LayoutGroups, ContentSizeFitterGrowsWithItsChildren) {
    std::vector<RectTransform*> items;
    auto& column = MakeGroup<VerticalLayoutGroup>(4, items);
    column.SetChildControlHeight(false);
    column.SetChildForceExpandHeight(false);
    column.SetSpacing(2.0f);
    RectTransform& panel = RectOf(column);
    // MakeGroup stretched the panel over the whole canvas. Anchored to the top edge alone, its
    // height no longer depends on the canvas and the fitter can set it.
    panel.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    panel.SetPivot({0.5f, 1.0f});
    auto& fitter = panel.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Rebuild();
    // Four children of 30 and three gaps of 2 make 126; with a fifth child below it becomes 150 +
    // 8 = 158.
    EXPECT_NEAR(panel.GetSize().y, 4 * 30.0f + 3 * 2.0f, 0.01f);
    GameObject& extra = GetScene().CreateUIObject("Extra", &panel);
    RectOf(extra).SetSizeDelta({50.0f, 30.0f});
    Rebuild();
    EXPECT_NEAR(panel.GetSize().y, 5 * 30.0f + 4 * 2.0f, 0.01f);
    // The newest child comes last, so its bottom edge is the panel's bottom edge, at 600 - 158 =
    // 442.
    EXPECT_NEAR(RectOf(extra).GetWorldRect().Y, 600.0f - panel.GetSize().y, 0.01f);
}

TEST_F(LayoutGroups, WrappedTextGrowsItsFittedPanelWhenTheScreenNarrows) {
    std::vector<RectTransform*> items;
    auto& column = MakeGroup<VerticalLayoutGroup>(0, items);
    column.SetChildForceExpandHeight(false);
    RectTransform& panel = RectOf(column);
    panel.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    panel.SetPivot({0.5f, 1.0f});
    panel.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject& label = GetScene().CreateUIObject("Message", &panel);
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(20.0f);
    text.SetText("Collect every fruit on the map before the time runs out to earn three stars");
    Rebuild();
    const float wide = panel.GetSize().y;
    EXPECT_GT(wide, 15.0f);
    // The column gives the label its full width, and that width is what the text then wraps to.
    EXPECT_NEAR(RectOf(label).GetSize().x, 800.0f, 0.01f);
    // A quarter of the width needs several times the lines. The label's new width has to be known
    // before its height, and the panel's height follows from that.
    Resize(200, 600);
    EXPECT_GT(panel.GetSize().y, wide * 3.0f) << "the text wraps onto more lines";
    // As the only child, with no padding around it, the label is as high as the panel.
    EXPECT_NEAR(RectOf(label).GetSize().y, panel.GetSize().y, 0.01f);
}

TEST_F(LayoutGroups, LabelSizedToItsTextStaysOnOneLineAtEveryCanvasScale) {
    Canvas& canvas = MakeCanvas();
    GameObject& row = GetScene().CreateUIObject("Row", &canvas.GetTransform());
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    // With no expansion on either axis, the label gets the width its text asks for and nothing to
    // spare, so the smallest error in measuring would wrap it.
    group.SetChildForceExpandHeight(false);
    row.AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject& label = GetScene().CreateUIObject("Label", &row.GetTransform());
    Text& text = label.AddComponent<Text>();
    text.SetFontStyle(FontStyle::Bold);
    for (const char* words : {"Level 12", "Level Complete!", "x20", "1,250", "Next", "Eat 30 carrots"}) {
        text.SetText(words);
        for (float size : {22.0f, 38.0f, 56.0f}) {
            text.SetFontSize(size);
            // Phones draw the canvas at odd scales; glyph advances at size × scale aren't exactly
            // scale × the advances at size.
            for (float scale : {0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 2.625f}) {
                canvas.constantScaleFactor = scale;
                // The canvas has to take on the new scale before the rebuild, because the label's
                // width is measured for that scale.
                canvas.FitToScreen(Screen::GetSize());
                LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas.GetRectTransform());
                const Rect drawn = RectOf(label).GetWorldRect();
                // Lays the text out again at the canvas's scale, inside the rectangle the label
                // really got. If that rectangle is even slightly too narrow, the last word drops
                // to a second line.
                const TextLayout layout = LayoutText(text.BuildRuns(scale), text.MakeSettings(), drawn.Size());
                EXPECT_EQ(layout.LineCount, 1) << words << " at " << size << " on a canvas scaled " << scale;
                // A single long word may have nowhere to break, so one line alone doesn't prove
                // that it fits; its width is checked as well.
                EXPECT_LE(layout.Size.x, drawn.Width) << words << " at " << size << " on a canvas scaled " << scale;
            }
        }
    }
}

}  // namespace engine::test

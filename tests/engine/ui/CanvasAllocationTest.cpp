// A canvas at rest allocates nothing: its frames (update, layout, the canvas hooks), its
// queueing for drawing and the drawing itself reuse what the first frames made.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/alloc/AllocationCounter.h"

#include <string>

namespace engine::test {
namespace {

using testing_support::AllocationCounter;

// A small home screen: a top bar of labels, a scroll view of rows (fitted content, each row a
// picture and two labels), a grid of icons and a faded badge.
class HomeCanvas {
public:
    explicit HomeCanvas(Scene& scene) : scene(scene) {}

    // The canvas is built once and nothing in it is changed afterwards, which is what lets the
    // tests expect zero allocations from it. Anything added here that changes by itself from frame
    // to frame would break both of them.
    void Build() {
        GameObject& root = scene.CreateUIObject("Canvas");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.referenceResolution = {1080.0f, 1920.0f};
        canvas.matchWidthOrHeight = 0.5f;

        RectTransform& bar = Child(root.GetTransform(), "TopBar");
        // Anchored along the whole top edge with its pivot there too, the bar takes the canvas's
        // width (a size delta of 0) and hangs 120 units down from the top.
        bar.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        bar.SetPivot({0.5f, 1.0f});
        bar.SetSizeDelta({0.0f, 120.0f});
        auto& barRow = bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        barRow.SetSpacing(12.0f);
        barRow.SetPadding({20.0f, 20.0f, 10.0f, 10.0f});
        // One label carries markup and two are plain, so both kinds of text are at rest here.
        for (const char* label : {"<b>1,250</b> coins", "Energy 5/5", "Level 12"}) {
            Child(bar, "Label").GetGameObject().AddComponent<Text>().SetText(label);
        }

        Image& view = Child(root.GetTransform(), "View").GetGameObject().AddComponent<Image>();
        RectTransform& viewRect = *view.GetRectTransform();
        viewRect.Stretch(40.0f, 400.0f, 40.0f, 160.0f);
        view.GetGameObject().AddComponent<RectMask2D>();
        RectTransform& content = Child(viewRect, "Content");
        content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content.SetPivot({0.5f, 1.0f});
        auto& column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
        column.SetChildForceExpandHeight(false);
        column.SetSpacing(8.0f);
        // The content's width comes from its anchors, but its height comes from the fitter, which
        // follows the preferred height of the 20 rows.
        content.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
        scroll.content = Handle<RectTransform>(&content);
        scroll.horizontal = false;
        for (int i = 0; i < 20; ++i) {
            RectTransform& row = Child(content, "Row");
            row.GetGameObject().AddComponent<HorizontalLayoutGroup>().SetSpacing(6.0f);
            Image& picture = Child(row, "Picture").GetGameObject().AddComponent<Image>();
            // Even rows get a radial fill and odd rows a plain picture, so both shapes are queued
            // in the same frame.
            picture.SetType(i % 2 == 0 ? Image::Type::Filled : Image::Type::Simple);
            picture.fillMethod = FillMethod::Radial360;
            picture.SetFillAmount(0.4f);
            Child(row, "Name").GetGameObject().AddComponent<Text>().SetText("Mission " + std::to_string(i + 1));
            Text& reward = Child(row, "Reward").GetGameObject().AddComponent<Text>();
            reward.SetText("+" + std::to_string(10 * i) + " <color=#FFD700>stars</color>");
            reward.SetAlignment(TextAnchor::MiddleRight);
        }

        RectTransform& icons = Child(root.GetTransform(), "Icons");
        icons.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        icons.SetPivot({0.5f, 0.0f});
        icons.SetSizeDelta({0.0f, 360.0f});
        auto& grid = icons.GetGameObject().AddComponent<GridLayoutGroup>();
        grid.SetCellSize({160.0f, 160.0f});
        grid.SetSpacing({16.0f, 16.0f});
        for (int i = 0; i < 12; ++i)
            Child(icons, "Icon").GetGameObject().AddComponent<Image>().SetColor({1, 0.5f, 0, 1});

        RectTransform& badge = Child(root.GetTransform(), "Badge");
        badge.SetSizeDelta({100.0f, 100.0f});
        // Half faded rather than fully: a group at alpha 0 draws nothing, and the badge would then
        // drop out of the drawing.
        badge.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
        badge.GetGameObject().AddComponent<Image>();
    }

private:
    // The cast is unchecked and relies on CreateUIObject giving its objects a RectTransform for a
    // transform.
    RectTransform& Child(Transform& parent, const std::string& name) {
        return static_cast<RectTransform&>(scene.CreateUIObject(name, &parent).GetTransform());
    }
    // Only a reference, so the scene must outlive the builder. The tests use the builder as a
    // temporary, and what it made lives on in the scene.
    Scene& scene;
};

class CanvasAtRest : public UIFixture {};

TEST_F(CanvasAtRest, FramesOfAStaticCanvasAllocateNothingAndLayNothingOut) {
    // If allocations weren't being counted, the zero expected below would prove nothing.
    ASSERT_TRUE(AllocationCounter::IsCounting());
    HomeCanvas(GetScene()).Build();
    Step(3);  // first layouts, text measuring, lists growing to size
    // The rebuild count is a running total, so it is compared with its value after the warm-up
    // rather than with zero.
    const long rebuilds = LayoutRebuilder::GetRebuildCount();
    AllocationCounter counter;
    Step(30);
    EXPECT_EQ(counter.GetCount(), 0);
    EXPECT_EQ(LayoutRebuilder::GetRebuildCount(), rebuilds);
}

class CanvasQueueAtRest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skipped set-up leaves the scene null. TearDown still runs then, and resetting an empty
        // pointer does no harm.
        if (IsSkipped()) return;
        Screen::SetSize(WIDTH, HEIGHT);
        EventSystem::Reset();
        scene = std::make_unique<testing_support::TestScene>();
    }
    void TearDown() override {
        // The scene goes first, while everything RenderFixture set up is still there for its
        // objects to let go of.
        scene.reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        RenderFixture::TearDown();
    }
    void Queue() {
        UISystem::UpdateCanvases();
        UISystem::DrawCanvases(Canvas());
    }
    std::unique_ptr<testing_support::TestScene> scene;
};

TEST_F(CanvasQueueAtRest, QueueingAndDrawingAStaticCanvasAllocatesNothing) {
    ASSERT_TRUE(AllocationCounter::IsCounting());
    HomeCanvas(scene->GetScene()).Build();
    for (int i = 0; i < 3; ++i) {
        Queue();  // bakes glyphs, makes the labels' layouts, grows the vertex lists and buffers
        Render();
    }
    for (int i = 0; i < 5; ++i) {
        // A new counter for each frame keeps one frame's allocations out of the next one's count,
        // so the message names the right frame.
        AllocationCounter counter;
        Queue();
        // A canvas that queued nothing would also allocate nothing, so the zero only counts if
        // there are vertices.
        EXPECT_GT(Canvas().GetQueuedVertexCount(), 0);
        // Read before Render, to tell an allocation made while queueing from one made while
        // drawing.
        const long queueing = counter.GetCount();
        Render();
        EXPECT_EQ(queueing, 0) << "frame " << i;
        // The counter has run since before Queue, so an allocation made while queueing fails this
        // line as well as the one above.
        EXPECT_EQ(counter.GetCount(), 0) << "frame " << i << ", drawing";
    }
}

}  // namespace
}  // namespace engine::test

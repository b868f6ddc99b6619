/*
 * Checks a vertical scroll view through both its direct setters and simulated pointer input. Every
 * test calls Build, which points scroll and content at fresh objects in the fixture's scene, then
 * changes something and reads the content's anchored y. That y is the distance scrolled up from
 * the top, while the normalised position runs the other way, from 1 at the top to 0 at the bottom.
 * Drags, springs and change reports need stepped frames, whereas positions set directly are read
 * back at once.
 */
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UIFixture.h"

#include <cmath>

namespace engine::test {

class ScrollView : public UIFixture {
protected:
    // A 400 x 400 viewport at the bottom-left with a content 1000 units high, top aligned.
    void Build(float contentHeight = 1000.0f) {
        Canvas& canvas = MakeCanvas();
        Image& view = MakeImage(canvas.GetTransform(), "View", {0, 0, 400, 400});
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        GameObject& body = GetScene().CreateUIObject("Content", &view.GetTransform());
        content = &RectOf(body);
        // Both anchors lie on the viewport's top edge, so a size delta of 0 in x makes the content
        // as wide as the view. With the pivot on the content's top edge too, anchored y 0 means
        // top aligned and a positive y means scrolled up.
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, contentHeight});
        content->SetAnchoredPosition({0.0f, 0.0f});
        scroll->content = Handle<RectTransform>(content);
    }
    // Both stay null until Build runs, and a second Build moves them on to the new view.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollView, NormalizedPositionRunsFromBottomToTop) {
    Build();
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-4f) << "top of the content showing";
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 600.0f, 1e-3f);
    // The hidden part is 1000 - 400 = 600 units, so a position of 0.25 puts the content at (1 -
    // 0.25) * 600 = 450.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 450.0f, 1e-3f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.25f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(std::nanf(""));
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.25f, 1e-4f) << "garbage is ignored";
}

TEST_F(ScrollView, ContentThatFitsHasNothingToScrollAndNoDivisionByZero) {
    // The three heights give a scroll range of 400 - 400 = 0, then -300 and -400, so neither a
    // zero nor a negative range may end up as a divisor that spoils the position.
    for (const float height : {400.0f, 100.0f, 0.0f}) {
        SCOPED_TRACE(height);
        Build(height);
        const float position = scroll->GetVerticalNormalizedPosition();
        EXPECT_TRUE(std::isfinite(position));
        EXPECT_TRUE(position == 0.0f || position == 1.0f);
        scroll->SetVerticalNormalizedPosition(0.5f);
        EXPECT_TRUE(std::isfinite(content->GetAnchoredPosition().y));
        Step(2);
        EXPECT_TRUE(std::isfinite(content->GetAnchoredPosition().y));
    }
}

TEST_F(ScrollView, DragMovesTheContentAndInertiaCarriesItOn) {
    Build();
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Down({200.0f, 100.0f});
    Step();
    // Five moves of 30 units, one per frame, give the view a steady speed to measure. The content
    // follows the pointer one to one, hence 150 after the last move.
    for (int i = 1; i <= 5; ++i) {
        Move({200.0f, 100.0f + 30.0f * i});
        Step();
    }
    EXPECT_NEAR(content->GetAnchoredPosition().y, 150.0f, 1e-3f);
    Up({200.0f, 250.0f});
    Step();
    const float released = content->GetAnchoredPosition().y;
    EXPECT_GT(scroll->GetVelocity().y, 100.0f);
    Step(10);
    EXPECT_GT(content->GetAnchoredPosition().y, released + 10.0f) << "keeps gliding after release";
    // Only 450 units are left below the end at 600, so ten seconds of frames are plenty for the
    // glide to run out or hit the clamp. The velocity has to reach exactly 0, not just a small
    // value.
    Step(600);
    EXPECT_EQ(scroll->GetVelocity().y, 0.0f) << "and comes to rest";
    EXPECT_LE(content->GetAnchoredPosition().y, 600.0f + 1e-3f) << "never past the end when clamped";
}

TEST_F(ScrollView, ElasticViewSpringsBackAfterBeingPulledPastTheTop) {
    Build();
    // With inertia off, the way back to the top after release is the spring's work alone and not a
    // leftover of the drag speed.
    scroll->inertia = false;
    Down({200.0f, 300.0f});
    Step();
    Move({200.0f, 100.0f});   // pulls the content down, past its top
    Step();
    const float pulled = content->GetAnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f) << "pulling past the edge resists";
    Up({200.0f, 100.0f});
    Step(120);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollView, ValueChangesAreReported) {
    Build();
    std::vector<glm::vec2> heard;
    Subscription scrolled = scroll->onValueChanged.AddListener([&](glm::vec2 v) { heard.push_back(v); });
    // A frame passes before the first check so that a report caused by the initial layout would be
    // caught here.
    Step();
    EXPECT_TRUE(heard.empty()) << "the starting place is no change";
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].y, 0.5f, 1e-4f);
}

}  // namespace engine::test

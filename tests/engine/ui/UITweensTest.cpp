/*
 * Runs tweens on rects, images, texts and canvas groups and checks them halfway, after their end,
 * and when their target is destroyed. Nothing moves until frames are stepped, at 60 to the second,
 * so each check follows from the number of frames and the tween's duration.
 */
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {

class UITweening : public UIFixture {};

TEST_F(UITweening, TweensReachRectsImagesTextsAndGroups) {
    Canvas& canvas = MakeCanvas();
    Image& bar = MakeImage(canvas.GetTransform(), "Bar", {0, 0, 100, 20});
    bar.SetType(Image::Type::Filled);
    bar.SetFillAmount(0.0f);
    RectTransform& rect = RectOf(bar);
    auto& group = canvas.GetGameObject().AddComponent<CanvasGroup>();
    GameObject& labelObject = MakeBox(canvas.GetTransform(), "Label", {0, 50, 100, 20});
    Text& label = labelObject.AddComponent<Text>();

    UITweens::AnchorPos(rect, {200.0f, 100.0f}, 0.5f).SetEase(Ease::Linear);
    UITweens::FillAmount(bar, 1.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::Fade(label, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::Scale(rect, 2.0f, 0.5f);
    Step(15);   // a quarter of a second
    // The tolerances allow for being about one frame off: in 30 frames x moves 200 / 30 = 6.7
    // units a frame and the fill 0.033.
    EXPECT_NEAR(rect.GetAnchoredPosition().x, 100.0f, 8.0f);
    EXPECT_NEAR(bar.GetFillAmount(), 0.5f, 0.05f);
    EXPECT_NEAR(group.GetAlpha(), 0.5f, 0.05f);
    Step(30);
    // 45 frames are well past the half second, and the comparisons are exact because a finished
    // tween must land on its end value. World x stays 200 at double scale since the box has its
    // pivot at its left edge.
    EXPECT_EQ(rect.GetAnchoredPosition(), glm::vec2(200.0f, 100.0f));
    EXPECT_EQ(rect.GetWorldRect().X, 200.0f);
    EXPECT_EQ(rect.GetLocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(bar.GetFillAmount(), 1.0f);
    EXPECT_EQ(group.GetAlpha(), 0.0f);
    EXPECT_EQ(label.GetAlpha(), 0.0f);
}

TEST_F(UITweening, ATweenOfADestroyedImageEndsQuietly) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas.GetTransform(), "Flash", {0, 0, 10, 10});
    UITweens::ColorTo(image, {1, 0, 0, 1}, 1.0f);
    Step();
    Destroy(&image.GetGameObject());
    // Runs past the tween's full second, so it would have written to the image many times had it
    // not noticed the loss.
    Step(70);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace engine::test

/*
 * Steps a scene frame by frame and checks which picture a sprite animation shows on a
 * SpriteRenderer, an Image or both. Activating the object starts the animation, which puts up the
 * first picture at once. Each target then runs on its own clock and misses a picture whose turn
 * comes while it is disabled; disabling the animation stops both.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/behaviours/SpriteAnimation.h"

#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace {

struct Case { bool loop; const char* afterLastFrame; };

// Frames of 0.05 s, looked at 1/60 s frames well inside each frame's span.
void RunAnimation(const Case& c) {
    testing_support::TestScene scene;
    engine::GameObject& object = scene.AddObject("Flower");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    // Kept inactive during setup, so the pictures, the frame time and the loop flag are in place
    // before the animation starts.
    object.SetActive(false);
    auto& animation = object.AddComponent<kuvo::SpriteAnimation>();
    animation.sprites = {engine::Sprite::FromEmoji("🌱"), engine::Sprite::FromEmoji("🌿"), engine::Sprite::FromEmoji("🌸")};
    animation.frameTime = 0.05f;
    animation.loop = c.loop;
    object.SetActive(true);
    EXPECT_EQ(renderer.GetSprite().GetSource(), "🌱");
    // Picture n, counted from 0, is due at n * 0.05 s, so the second one spans 0.05 to 0.1 s.
    scene.StepFrames(4);    // 0.067 s
    EXPECT_EQ(renderer.GetSprite().GetSource(), "🌿");
    renderer.SetEnabled(false);
    scene.StepFrames(3);    // 0.117 s: the third frame's time came while the renderer was off
    EXPECT_EQ(renderer.GetSprite().GetSource(), "🌿");
    renderer.SetEnabled(true);
    scene.StepFrames(3);    // 0.167 s: past the last frame
    EXPECT_EQ(renderer.GetSprite().GetSource(), c.afterLastFrame) << "loop " << c.loop;
}

}  // namespace

TEST(SpriteAnimation, ShowsFramesInOrderAndLoopsOnlyWhenAsked) {
    // At 0.15 s the looping run starts over with the first picture. The other run still shows the
    // second, as the third one's turn passed while the renderer was off.
    RunAnimation({true, "🌱"});
    RunAnimation({false, "🌿"});
}

// With no pictures there is nothing to wait for between passes, so an unguarded loop would hang
// the test instead of failing it.
TEST(SpriteAnimation, EmptyFrameListLeavesThePictureAndDoesNotSpin) {
    testing_support::TestScene scene;
    engine::GameObject& object = scene.AddObject("Empty");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji("🍎"));
    object.AddComponent<kuvo::SpriteAnimation>();   // no frames: must not spin
    scene.StepFrames(3);
    EXPECT_EQ(renderer.GetSprite().GetSource(), "🍎");
}

TEST(SpriteAnimation, AnimatesAUIImageAndASpriteEachOnItsOwnRoutine) {
    testing_support::TestScene scene;
    engine::GameObject& object = scene.GetScene().CreateUIObject("Badge");
    object.SetActive(false);
    auto& image = object.AddComponent<engine::Image>();
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    // The loop flag is left alone here, and the pictures still go round, so looping is the
    // default.
    auto& animation = object.AddComponent<kuvo::SpriteAnimation>();
    animation.sprites = {engine::Sprite::FromEmoji("⭐"), engine::Sprite::FromEmoji("🌟")};
    animation.frameTime = 0.05f;
    object.SetActive(true);
    EXPECT_EQ(image.GetSprite().GetSource(), "⭐");
    EXPECT_EQ(renderer.GetSprite().GetSource(), "⭐");

    image.SetEnabled(false);   // the image's frames wait; the sprite's go on
    scene.StepFrames(4);
    EXPECT_EQ(image.GetSprite().GetSource(), "⭐");
    EXPECT_EQ(renderer.GetSprite().GetSource(), "🌟");
    image.SetEnabled(true);
    scene.StepFrames(3);       // 0.117 s: both looped back to the first frame
    EXPECT_EQ(image.GetSprite().GetSource(), "⭐");
    EXPECT_EQ(renderer.GetSprite().GetSource(), "⭐");

    animation.SetEnabled(false);   // stops both
    // These steps reach 0.183 s, when a running animation would show the second picture again, so
    // seeing the first proves the stop.
    scene.StepFrames(4);
    EXPECT_EQ(image.GetSprite().GetSource(), "⭐");
    EXPECT_EQ(renderer.GetSprite().GetSource(), "⭐");
}

/*
 * Covers sprite fading, child lookup by name, cached waits and two behaviours driven by the clock.
 * The fixture owns a loaded scene in which the tests build objects. Tests step TweenManager and
 * Time by hand, so no real time has to pass; both hold static state that must be cleared
 * afterwards.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/behaviours/Rotator.h"
#include "game/core/behaviours/TargetFrameRateLimiter.h"
#include "game/core/extensions/ExtensionMethods.h"
#include "game/core/extensions/FadeExtensions.h"
#include "game/core/extensions/WaitFor.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace {

class FoundationSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<engine::Scene>("GameScene");
        scene->MarkLoaded();
    }
    void TearDown() override {
        // Tweens go first because they act on sprites that the scene owns, and the zero-length
        // update runs while those still exist. The clock is reset since tests change its scale and
        // target rate.
        engine::TweenManager::KillAll();
        engine::TweenManager::Update(0.0f, 0.0f);
        scene.reset();
        engine::Time::Reset();
    }
    engine::GameObject& Make(const char* name, engine::GameObject* parent = nullptr) {
        return scene->CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace

TEST_F(FoundationSceneTest, FadeKeepsTheColourAndFadeAllWalksTheWholeHierarchy) {
    EXPECT_EQ(kuvo::FadeExtensions::Fade(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), 0.25f), glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
    engine::GameObject& root = Make("Root");
    engine::GameObject& plain = Make("Plain", &root);
    engine::GameObject& deep = Make("Deep", &plain);
    auto& rootSprite = root.AddComponent<engine::SpriteRenderer>();
    auto& deepSprite = deep.AddComponent<engine::SpriteRenderer>();
    plain.SetActive(false);   // inactive children are faded too
    kuvo::FadeExtensions::FadeAll(root, 0.3f);
    EXPECT_FLOAT_EQ(rootSprite.GetAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(deepSprite.GetAlpha(), 0.3f);
}

TEST_F(FoundationSceneTest, DOFadeReplacesRunningFadesAndWaitsItsDelay) {
    engine::GameObject& root = Make("Root");
    engine::GameObject& child = Make("Child", &root);
    auto& rootSprite = root.AddComponent<engine::SpriteRenderer>();
    auto& childSprite = child.AddComponent<engine::SpriteRenderer>();
    kuvo::FadeExtensions::DOFade(root, 0.0f, 1.0f, 0.0f);
    engine::TweenManager::Update(0.5f, 0.5f);
    const float halfway = rootSprite.GetAlpha();
    EXPECT_LT(halfway, 1.0f);

    kuvo::FadeExtensions::DOFade(root, 1.0f, 0.5f, 0.25f);   // the first fade is killed, not completed
    // One tween for each of the two sprites; four would mean the earlier fades were still running.
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 2);
    // The first 0.25 s only uses up the delay, so the alpha stays where the killed fade left it.
    // The next 0.5 s covers the whole duration.
    engine::TweenManager::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(rootSprite.GetAlpha(), halfway);
    engine::TweenManager::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(rootSprite.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(childSprite.GetAlpha(), 1.0f);
}

TEST_F(FoundationSceneTest, FindExPrefersTheExactPathOverADeeperSubstringMatch) {
    engine::GameObject& root = Make("Pool");
    // Holder is created before Tile, so a depth-first substring search would meet TileParked
    // first; the exact path has to be tried before it.
    engine::GameObject& deepHolder = Make("Holder", &root);
    engine::GameObject& deepMatch = Make("TileParked", &deepHolder);
    engine::GameObject& exact = Make("Tile", &root);
    Make("Leaf", &exact);
    using kuvo::ExtensionMethods::FindEx;
    EXPECT_EQ(FindEx(root.GetTransform(), "Tile"), &exact.GetTransform());
    EXPECT_EQ(FindEx(root.GetTransform(), "Tile/Leaf"), exact.GetTransform().Find("Leaf"));
    EXPECT_EQ(FindEx(root.GetTransform(), "Parked"), &deepMatch.GetTransform());
    EXPECT_EQ(FindEx(root.GetTransform(), "Po"), &root.GetTransform());   // itself first
    EXPECT_EQ(FindEx(root.GetTransform(), "tile"), nullptr);              // case-sensitive
}

TEST(WaitFor, ShortWaitsBecomeOneFrameAndEqualLengthsShareOneWait) {
    struct Case { int target; float seconds; bool nextFrame; };
    // At 60 frames a second a frame lasts about 0.0167 s, so 0.016 becomes one frame and 0.02
    // stays a timed wait. With a target of -1, neither 0 nor 0.001 is turned into a frame.
    const Case cases[] = {
        {60, 0.016f, true}, {60, 0.01f, true}, {60, 0.02f, false}, {60, 1.0f, false},
        {-1, 0.0f, false}, {-1, 0.001f, false},
    };
    for (const Case& c : cases) {
        engine::Time::SetTargetFrameRate(c.target);
        EXPECT_EQ(kuvo::WaitFor::Seconds(c.seconds).IsNextFrame(), c.nextFrame) << c.target << " " << c.seconds;
    }
    engine::Time::SetTargetFrameRate(60);
    EXPECT_EQ(kuvo::WaitFor::Seconds(1.0f).Get(), kuvo::WaitFor::Seconds(1.0f).Get());
    EXPECT_NE(kuvo::WaitFor::Seconds(0.5f).Get(), kuvo::WaitFor::Seconds(1.0f).Get());
    EXPECT_FLOAT_EQ(kuvo::WaitFor::Seconds(0.5f).Get()->Seconds, 0.5f);
    engine::Time::Reset();
}

TEST(WaitFor, NotANumberWaitsOneFrameAndCachesNothing) {
    for (int target : {60, -1}) {
        engine::Time::SetTargetFrameRate(target);
        // NaN never equals itself, so a cache looked up by length could gain an entry on each
        // call. Other tests may have filled the cache already, so the count is compared with its
        // start, not with zero.
        const int cached = kuvo::WaitFor::CachedCount();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(kuvo::WaitFor::Seconds(std::nanf("")).IsNextFrame()) << target;
        EXPECT_EQ(kuvo::WaitFor::CachedCount(), cached) << target;
    }
    engine::Time::Reset();
}

TEST_F(FoundationSceneTest, RotatorTurnsByScaledTime) {
    engine::GameObject& spinner = Make("Spinner");
    auto& rotator = spinner.AddComponent<kuvo::Rotator>();
    rotator.rotateVector = glm::vec3(0.0f, 1.0f, 0.0f);
    engine::Time::BeginFrame(0.25f);
    rotator.Update();
    // A component of 1 over 0.25 s gives 50 degrees, which is 200 degrees per second. With a time
    // scale of 0 the second frame adds nothing.
    EXPECT_NEAR(spinner.GetTransform().GetEulerAngles().y, 50.0f, 1e-3f);
    engine::Time::SetTimeScale(0.0f);
    engine::Time::BeginFrame(0.25f);
    rotator.Update();
    EXPECT_NEAR(spinner.GetTransform().GetEulerAngles().y, 50.0f, 1e-3f);
}

TEST_F(FoundationSceneTest, FrameRateLimiterNudgesTheTargetFromOneFrame) {
    struct Case { float frame; int expectedTarget; int measured; };
    // Rates are cut to whole numbers: 1 / 0.012 = 83.3 gives 83 and 1 / 0.017 = 58.8 gives 58. A
    // rate of 40 lowers the target from 60 to 50, 83 raises it to 70, 58 leaves it alone, and a
    // zero-length frame measures 0 and changes nothing.
    const Case cases[] = {{0.025f, 50, 40}, {0.012f, 70, 83}, {0.017f, 60, 58}, {0.0f, 60, 0}};
    for (const Case& c : cases) {
        engine::GameObject& holder = Make("Limiter");
        auto& limiter = holder.AddComponent<kuvo::TargetFrameRateLimiter>();
        limiter.check = true;
        limiter.checkInterval = 0.0f;   // check on this very frame
        // The cases share one clock, so each new limiter has to begin from 60 again: the second
        // expects 70 although the first left 50.
        limiter.Start();
        engine::Time::BeginFrame(c.frame);
        limiter.Update();
        EXPECT_EQ(engine::Time::TargetFrameRate(), c.expectedTarget) << c.frame;
        EXPECT_EQ(limiter.currentFrameRate, c.measured) << c.frame;
    }
    engine::GameObject& quiet = Make("Quiet");
    auto& off = quiet.AddComponent<kuvo::TargetFrameRateLimiter>();
    off.Start();
    engine::Time::BeginFrame(0.025f);
    off.Update();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

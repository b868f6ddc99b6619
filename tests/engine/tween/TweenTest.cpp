/*
 * Advances the tween manager by hand in fixed steps and checks the values, callbacks and lifetimes
 * of single tweens, sequences and paths. The manager is static, so the fixture clears it on both
 * sides of a test; many setters capture a test's local variables by reference and must not run
 * after it. Step feeds the manager directly, while the time scale test goes through the
 * application's frame step. Expected numbers follow from the steps: the elapsed time, divided by
 * the duration, gives the position on the curve.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Eight steps make one second, so Step(4) brings a one-second tween to its middle.
constexpr float DT = 0.125f;   // exact in binary, so loop and slot edges land exactly

// A component with an opacity, standing in for a sprite renderer.
class AlphaBox final : public Component, public IAlphaTarget {
public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }
    float alpha = 1.0f;
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TweenManager::KillAll();
        // A killed tween is inactive at once but is dropped by a later update; a step of length
        // zero does that without moving time.
        TweenManager::Update(0.0f, 0.0f);
        scene = std::make_unique<Scene>("TweenScene");
        scene->MarkLoaded();
    }
    void TearDown() override {
        TweenManager::KillAll();
        TweenManager::Update(0.0f, 0.0f);
        // The scene goes after the tweens, since they may still point at its transforms.
        scene.reset();
        // The time scale is global and would otherwise leak from the test that changes it into the
        // next.
        Time::SetTimeScale(1.0f);
    }
    static void Step(int frames = 1, float dt = DT) {
        // Both times are equal here, so scaled and unscaled tweens advance alike and the global
        // time scale plays no part.
        for (int i = 0; i < frames; ++i) TweenManager::Update(dt, dt);
    }
    GameObject& Make(const std::string& name) { return scene->CreateGameObject(name); }

    std::unique_ptr<Scene> scene;
};

}  // namespace

TEST_F(TweenTest, ValueTweenFollowsItsEaseAndEndsExactlyOnItsValue) {
    float value = 0.0f;
    std::vector<std::string> events;
    // The getter supplies the start value, 0 here, so half of the second gives 5.
    Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnStart([&] { events.push_back("start"); })
        .OnComplete([&] { events.push_back("complete"); })
        .OnKill([&] { events.push_back("kill"); });
    Step(4);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Step(4);
    EXPECT_FLOAT_EQ(value, 10.0f);
    // Extra steps after the end show that no callback fires twice. A tween that ends by itself
    // reports its kill too, after its completion.
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tween& tween = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    EXPECT_EQ(tween.GetEase(), Ease::OutQuad);
    Step(4);
    // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    float value = 0.0f;
    int updates = 0;
    Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 2.0f, 1.0f)
        .SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });
    // 0.375 s is still inside the delay of 0.5 s, so not even an update callback may run.
    Step(3);
    EXPECT_EQ(updates, 0);
    value = 1.0f;   // changed while the tween waits
    Step(1);        // the delay ends exactly: the tween starts from 1 at position 0
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(updates, 1);
    Step(4);
    // Half of the way from 1 to 2. Had the start value been read at creation, when it was 0, this
    // would be 1.
    EXPECT_NEAR(value, 1.5f, 1e-4f);
}

TEST_F(TweenTest, RestartAndYoyoLoopsWithStepCallbacks) {
    float restart = 0.0f, yoyo = 0.0f;
    int restartSteps = 0, yoyoSteps = 0;
    bool restartDone = false, yoyoDone = false;
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { restart = v; }).SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++restartSteps; }).OnComplete([&] { restartDone = true; });
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { yoyo = v; }).SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++yoyoSteps; }).OnComplete([&] { yoyoDone = true; });
    Step(11);   // 1.375 s
    // After 1.375 s both are 0.375 s into their second loop: the restarting one counts up again
    // from 0, the yoyo runs back from 1 to 0.625.
    EXPECT_NEAR(restart, 0.375f, 1e-4f);
    EXPECT_NEAR(yoyo, 0.625f, 1e-4f);
    EXPECT_EQ(restartSteps, 1);
    EXPECT_EQ(yoyoSteps, 1);
    Step(5);    // 2.0 s: the yoyo is back at its start and done
    EXPECT_FLOAT_EQ(yoyo, 0.0f);
    EXPECT_TRUE(yoyoDone);
    EXPECT_EQ(yoyoSteps, 2);
    EXPECT_FALSE(restartDone);
    // 24 steps are 3 s, the end of the third loop. The value stays at 1 and does not wrap round to
    // 0.
    Step(8);
    EXPECT_FLOAT_EQ(restart, 1.0f);
    EXPECT_EQ(restartSteps, 3);
    EXPECT_TRUE(restartDone);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilledAndCannotComplete) {
    float value = 0.0f;
    int steps = 0;
    bool completed = false;
    Tween& tween = Tweens::Float(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                       .SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { completed = true; });
    // The handle can be asked about the tween after its removal, when the plain reference would
    // dangle.
    const TweenHandle handle = tween.GetHandle();
    Step(42);   // 5.25 s
    // 5.25 s hold ten whole loops of 0.5 s and half of the eleventh, hence the value 0.5 below.
    EXPECT_EQ(steps, 10);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_TRUE(handle.IsActive());
    // Completion is asked for, but an endless tween has no end to jump to, so it is just killed.
    handle.Kill(true);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(handle.IsActive());
    // The handle is inactive straight after the kill; it resolves to null once an update has
    // dropped the tween.
    Step();
    EXPECT_EQ(handle.Resolve(), nullptr);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    bool aCompleted = false, aKilled = false, bCompleted = false;
    Tweens::Scale(a.GetTransform(), 3.0f, 1.0f).SetEase(Ease::Linear)
        .OnComplete([&] { aCompleted = true; }).OnKill([&] { aKilled = true; });
    Tweens::Move(b.GetTransform(), glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear)
        .OnComplete([&] { bCompleted = true; });
    Step(4);
    EXPECT_TRUE(TweenManager::IsTweening(a.GetTransform()));
    // The return value counts the tweens killed. Without the second argument the target stays
    // halfway from scale 1 to 3.
    EXPECT_EQ(TweenManager::KillByTarget(a.GetTransform()), 1);
    EXPECT_FALSE(aCompleted);
    EXPECT_TRUE(aKilled);
    EXPECT_NEAR(a.GetTransform().GetLocalScale().x, 2.0f, 1e-4f);   // left where it was
    // With true the tween jumps from its middle to its end value and reports completion before it
    // goes.
    EXPECT_EQ(TweenManager::KillByTarget(b.GetTransform(), true), 1);
    EXPECT_TRUE(bCompleted);
    EXPECT_FLOAT_EQ(b.GetTransform().GetPosition().x, 10.0f);
    EXPECT_FALSE(TweenManager::IsTweening(a.GetTransform()));
    EXPECT_EQ(TweenManager::KillByTarget(a.GetTransform()), 0);
}

TEST_F(TweenTest, KillAllStopsEverythingAndCallbacksMayKillOrCreate) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { x = v; });
    Tween& killer = Tweens::Float(0.0f, 1.0f, 0.25f, [&](float v) { y = v; });
    // This runs inside the manager's own update, so the manager has to cope with tweens being
    // killed and added while it works through them.
    killer.OnComplete([&] {
        TweenManager::KillAll();
        Tweens::Float(0.0f, 5.0f, 0.125f, [&](float v) { z = v; }).SetEase(Ease::Linear);
    });
    Step(2);
    // The killer finishes on the second step of 0.125 s. The value is taken after that step, so it
    // doesn't matter which of the two tweens was updated first.
    const float frozen = x;
    Step(3);
    EXPECT_FLOAT_EQ(x, frozen);
    EXPECT_FLOAT_EQ(z, 5.0f);   // made inside the callback, played on the next steps
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenOnADestroyedTargetEndsQuietly) {
    GameObject& box = Make("Box");
    Transform& transform = box.GetTransform();
    bool anyCallback = false;
    // The update callback sets no flag, because it may rightly run in the two steps before the
    // target is destroyed.
    Tweens::Scale(transform, 2.0f, 1.0f).OnUpdate([&] {}).OnComplete([&] { anyCallback = true; })
        .OnKill([&] { anyCallback = true; });
    Step(2);
    DestroyImmediate(&box);
    // 2.5 s go well past the one-second duration, so a tween that was still alive would have
    // completed and set the flag.
    Step(20);
    EXPECT_FALSE(anyCallback);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, FadeAndPropertyTweensActOnTheirLiveTarget) {
    GameObject& sprite = Make("Sprite");
    AlphaBox& box = sprite.AddComponent<AlphaBox>();
    Tweens::Fade(box, 0.0f, 0.5f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_NEAR(box.alpha, 0.5f, 1e-4f);
    Step(2);
    EXPECT_FLOAT_EQ(box.alpha, 0.0f);

    // Getter and setter receive the component as an argument instead of capturing it. The
    // component is also the target, which is why KillByTarget finds this tween below.
    Tweens::ToProperty(box, [](AlphaBox& b) { return b.alpha; }, [](AlphaBox& b, const float& v) { b.alpha = v; },
                       1.0f, 0.25f).SetEase(Ease::Linear);
    Step(1);
    // The fade left the opacity at 0, and 0.125 s of 0.25 s brings it halfway to 1.
    EXPECT_NEAR(box.alpha, 0.5f, 1e-4f);
    EXPECT_EQ(TweenManager::KillByTarget(box), 1);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroWhileUnscaledOnesPlay) {
    float scaled = 0.0f, unscaled = 0.0f;
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaledTime(true);
    Time::SetTimeScale(0.0f);
    // Application::Step applies the time scale, which Step in the fixture passes by.
    for (int i = 0; i < 4; ++i) Application::Step(DT);   // the frame loop's tween stage
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    Time::SetTimeScale(2.0f);
    Application::Step(DT);
    // At scale 2 a step of 0.125 s counts as 0.25 s, while the unscaled tween goes from 0.5 to
    // 0.625.
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.625f, 1e-4f);
}

TEST_F(TweenTest, KillBySceneKillsOnlyThatScenesTweens) {
    Scene other("OtherScene");
    other.MarkLoaded();
    GameObject& here = Make("Here");
    GameObject& there = other.CreateGameObject("There");
    Tweens::Scale(here.GetTransform(), 2.0f, 1.0f);
    Tweens::Scale(there.GetTransform(), 2.0f, 1.0f);
    float free = 0.0f;
    // A tween without a target has no object to take a scene from, so its owner is set by hand.
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { free = v; }).SetOwnerScene(scene.get());
    Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {}).SetOwnerScene(&other);

    // The two are the scale tween on an object of this scene and the free tween assigned to it.
    EXPECT_EQ(TweenManager::KillByScene(*scene), 2);
    EXPECT_FALSE(TweenManager::IsTweening(here.GetTransform()));
    EXPECT_TRUE(TweenManager::IsTweening(there.GetTransform()));
    EXPECT_EQ(TweenManager::ActiveCount(), 2);
    // The scene declared in this test dies before TearDown runs, so the tweens on it have to be
    // stopped here.
    TweenManager::KillAll();
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalsAndCallbacks) {
    GameObject& go = Make("Seq");
    Transform& t = go.GetTransform();
    std::vector<std::string> calls;
    float flash = 0.0f;
    Sequence& seq = Tweens::NewSequence();
    // Resulting timeline: first move 0 to 1 s, joined scale 0 to 0.5 s, interval to 1.5 s,
    // callback at 1.5 s, second move 1.5 to 2.5 s. The inserted tween runs from 0.25 to 0.5 s and
    // does not lengthen the whole.
    seq.Append(Tweens::Move(t, glm::vec3(1.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("after interval"); })
        .Append(Tweens::Move(t, glm::vec3(1.0f, 1.0f, 0.0f), 1.0f).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::Float(0.0f, 1.0f, 0.25f, [&](float v) { flash = v; }).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { calls.push_back("at start"); });
    seq.OnComplete([&] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);   // nested tweens belong to the sequence

    Step(3);   // 0.375 s
    // At 0.375 s the move is 0.375 along, the scale is three quarters from 1 to 2, and the flash
    // is 0.125 s into its 0.25 s.
    EXPECT_NEAR(t.GetPosition().x, 0.375f, 1e-4f);
    EXPECT_NEAR(t.GetLocalScale().x, 1.75f, 1e-4f);
    EXPECT_NEAR(flash, 0.5f, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"at start"}));
    Step(9);   // 1.5 s: the interval is over
    EXPECT_NEAR(t.GetPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.GetPosition().y, 0.0f, 1e-4f);
    // A callback placed exactly at 1.5 s has run by then, while the second move has yet to leave
    // its start.
    EXPECT_EQ(calls.size(), 2u);
    Step(4);   // 2.0 s: halfway up, starting from where the first move ended
    EXPECT_NEAR(t.GetPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(t.GetPosition().x, 1.0f, 1e-4f);
    Step(4);
    EXPECT_NEAR(t.GetPosition().y, 1.0f, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"at start", "after interval", "done"}));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopingSequenceRestartsFromTheFirstLoopsStartValues) {
    GameObject& go = Make("Pulse");
    Transform& t = go.GetTransform();
    int callbacks = 0;
    Sequence& seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(t, 0.5f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { ++callbacks; });
    seq.SetLoops(2, LoopType::Restart);
    Step(7);    // 0.875 s: shrinking from 2 towards 0.5
    // 0.375 s into the shrink is three quarters of it: 2 - 1.5 * 0.75 = 0.875.
    EXPECT_NEAR(t.GetLocalScale().x, 0.875f, 1e-4f);
    EXPECT_EQ(callbacks, 1);
    Step(2);    // 0.125 s into the second loop: growing again from 1
    // A quarter of the way from 1 to 2. Reading the start anew, at the 0.5 where the first loop
    // ended, would give 0.875 instead.
    EXPECT_NEAR(t.GetLocalScale().x, 1.25f, 1e-4f);
    // The callback at time 0 fires again when the second loop begins.
    EXPECT_EQ(callbacks, 2);
    Step(7);
    EXPECT_NEAR(t.GetLocalScale().x, 0.5f, 1e-4f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoSequencePlaysBackToItsStart) {
    GameObject& go = Make("Bob");
    Transform& t = go.GetTransform();
    Sequence& seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMove(t, glm::vec3(0.0f, 1.0f, 0.0f), 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(t, 3.0f, 0.5f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Yoyo);
    Step(11);   // 0.375 s back: three quarters of the scale undone
    // 0.375 s back from the end is 0.625 s on the timeline, a quarter into the scale tween: 1 + 2
    // * 0.25 = 1.5. The move, which comes earlier, is not yet being undone.
    EXPECT_NEAR(t.GetLocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(t.GetLocalPosition().y, 1.0f, 1e-4f);
    Step(5);
    EXPECT_NEAR(t.GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.GetLocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, SequenceSkipsANestedTweenWhoseTargetDiedAndRefusesLateChanges) {
    GameObject& keep = Make("Keep");
    GameObject& gone = Make("Gone");
    Sequence& seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(gone.GetTransform(), 2.0f, 0.5f))
        .Join(Tweens::Scale(keep.GetTransform(), 2.0f, 0.5f).SetEase(Ease::Linear));
    const TweenHandle handle = seq.GetHandle();
    Step(2);
    {
        // The sequence has been stepped, so its timeline is fixed: the append logs an error,
        // leaves the item count at 2 and the refused tween outside.
        testing_support::ExpectLog expect(LogLevel::Error, "already started");
        Tween& late = Tweens::Float(0.0f, 1.0f, 0.25f, nullptr);
        seq.Append(late);
        EXPECT_FALSE(late.IsInSequence());
        EXPECT_EQ(seq.ItemCount(), 2);
    }
    // One nested target dies halfway. The other tween must still reach its end, and the sequence
    // must finish with it.
    DestroyImmediate(&gone);
    Step(2);
    EXPECT_FLOAT_EQ(keep.GetTransform().GetLocalScale().x, 2.0f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(handle.Resolve(), nullptr);
}

TEST_F(TweenTest, DelayedCallAndCompletingAFreshTweenJumpsToTheEnd) {
    int called = 0;
    // Three steps make 0.375 s exactly, so the call is due on the third and not before.
    Tweens::DelayedCall(0.375f, [&] { ++called; });
    Step(2);
    EXPECT_EQ(called, 0);
    Step(1);
    EXPECT_EQ(called, 1);

    GameObject& go = Make("Jump");
    Tweens::Scale(go.GetTransform(), 4.0f, 1.0f).SetDelay(1.0f);
    // The tween is still in its delay and has never been updated; completing it must skip the wait
    // and apply the end value.
    EXPECT_EQ(TweenManager::KillByTarget(go.GetTransform(), true), 1);
    EXPECT_FLOAT_EQ(go.GetTransform().GetLocalScale().x, 4.0f);
}

TEST_F(TweenTest, PathTweenPassesThroughItsWaypointsAtAnEvenSpeed) {
    GameObject& icon = Make("EatIcon");
    Transform& t = icon.GetTransform();
    t.SetPosition(glm::vec3(300.0f, 100.0f, 0.0f));
    const glm::vec3 mid(200.0f, 300.0f, 0.0f);
    const glm::vec3 end(50.0f, 900.0f, 0.0f);
    // The first waypoint equals the current position, so the first step starts without a jump.
    PathTween& path = Tweens::Path(t, {glm::vec3(300.0f, 100.0f, 0.0f), mid, end}, 1.0f);
    path.SetEase(Ease::Linear);
    float closestToMid = 1e9f;
    glm::vec3 previous = t.GetPosition();
    float longestStep = 0.0f, shortestStep = 1e9f;
    for (int i = 0; i < 200; ++i) {
        // 1/200 has no exact binary form, so the summed time may miss one second by a hair; the
        // end position is therefore compared with a tolerance.
        TweenManager::Update(1.0f / 200.0f, 1.0f / 200.0f);
        const glm::vec3 now = t.GetPosition();
        closestToMid = std::min(closestToMid, glm::length(now - mid));
        const float step = glm::length(now - previous);
        longestStep = std::max(longestStep, step);
        shortestStep = std::min(shortestStep, step);
        previous = now;
    }
    // Straight lines through the waypoints measure about 842 units, or 4.2 per step, so the
    // nearest sample should be about 2.1 away at most; the limit leaves room for a longer curve.
    EXPECT_LT(closestToMid, 3.0f);
    EXPECT_NEAR(t.GetPosition().x, end.x, 1e-3f);
    EXPECT_NEAR(t.GetPosition().y, end.y, 1e-3f);
    // The two legs are about 224 and 618 units long. Giving each leg half of the time would make
    // steps on the second about 2.8 times as long, which this limit rejects.
    EXPECT_LT(longestStep, shortestStep * 1.5f);   // even speed along the curve
}

TEST_F(TweenTest, PausedTweenHoldsItsValueAndStillEndsWithItsTarget) {
    GameObject& go = Make("Paused");
    Tween& tween = Tweens::Scale(go.GetTransform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    const TweenHandle handle = tween.GetHandle();
    Step(4);
    tween.Pause();
    Step(4);
    // Half a second was played and half a second paused, so the scale stays at 1.5; two more steps
    // after Play bring it to 1.75.
    EXPECT_NEAR(go.GetTransform().GetLocalScale().x, 1.5f, 1e-4f);
    handle.Resolve()->Play();
    Step(2);
    EXPECT_NEAR(go.GetTransform().GetLocalScale().x, 1.75f, 1e-4f);
    handle.Resolve()->Pause();
    DestroyImmediate(&go);
    // A paused tween makes no progress, but an update must still notice that its target is gone
    // and end it.
    Step();
    EXPECT_FALSE(handle.IsActive());
}

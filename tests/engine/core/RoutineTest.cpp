/*
 * Checks on which frame a coroutine resumes and what ends it early. A test starts a routine on an
 * owner component, steps the scene, and reads the frame numbers that the routine marked in a
 * Trace. Cleanup, a local inside the routine, shows that the coroutine's own variables were
 * destroyed. Routines keep references to the test's locals, so those must outlive the routine or
 * the routine must be stopped first.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using testing_support::ExpectLog;
using testing_support::TestScene;

namespace {

struct Owner : Component {};

// Frame numbers at which the routine passed each of its steps.
struct Trace {
    std::vector<int64_t> frames;
    bool cleanedUp = false;
    void Mark() { frames.push_back(Time::FrameCount()); }
};

struct Cleanup {
    Trace* trace;
    ~Cleanup() { trace->cleanedUp = true; }
};

Routine NextFrameRoutine(Trace& t) {
    Cleanup guard{&t};
    t.Mark();
    co_await NextFrame();
    t.Mark();
    co_await NextFrame();
    t.Mark();
}

Routine SecondsRoutine(Trace& t, float seconds, bool realtime) {
    t.Mark();
    if (realtime) co_await WaitForSecondsRealtime(seconds);
    else co_await WaitForSeconds(seconds);
    t.Mark();
}

class RoutineTest : public ::testing::Test {
protected:
    TestScene scene;   // frames of 1/60 s
    // Declared after the scene because its initializer uses it; members are initialized in
    // declaration order.
    Owner& owner = scene.Add<Owner>();
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOnceAFrame) {
    scene.StepFrames(1);   // frame 1
    Trace t;
    owner.StartRoutine(NextFrameRoutine(t));
    // The first mark comes from StartRoutine itself, before any further step. The two waits then
    // give frames 2 and 3, and the remaining frames add nothing.
    EXPECT_EQ(t.frames, (std::vector<int64_t>{1}));
    scene.StepFrames(1);
    EXPECT_EQ(t.frames, (std::vector<int64_t>{1, 2}));
    scene.StepFrames(5);
    EXPECT_EQ(t.frames, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(t.cleanedUp);
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, ScaledAndRealtimeSecondsResumeOnTheRightFrame) {
    struct Case { float timeScale; bool realtime; std::vector<int64_t> expected; };
    const std::vector<Case> cases = {
        {1.0f, false, {0, 30}},    // 0.5 s at 60 frames a second
        {0.5f, false, {0, 60}},    // half speed: twice the frames
        {0.0f, false, {0}},        // paused: never
        {0.0f, true, {0, 30}},     // real time ignores the pause
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        Trace t;
        // The frame count keeps running from case to case, so the marks are made relative to the
        // start of their own case.
        const int64_t start = Time::FrameCount();
        const RoutineId id = owner.StartRoutine(SecondsRoutine(t, 0.5f, c.realtime));
        scene.StepFrames(120);
        for (auto& f : t.frames) f -= start;
        EXPECT_EQ(t.frames, c.expected) << "scale " << c.timeScale << " realtime " << c.realtime;
        // In the paused case the routine is still waiting and holds a reference to this
        // iteration's Trace, so it has to be stopped before that goes away.
        owner.StopRoutine(id);
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, NextFrameStillResumesAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    Trace t;
    owner.StartRoutine(NextFrameRoutine(t));
    scene.StepFrames(2);
    EXPECT_EQ(t.frames.size(), 3u);
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
    enum class How { Disable, Deactivate, Destroy, StopAll };
    for (How how : {How::Disable, How::Deactivate, How::Destroy, How::StopAll}) {
        Owner& o = scene.AddObject("Victim").AddComponent<Owner>();
        Trace t;
        const RoutineId id = o.StartRoutine(NextFrameRoutine(t));
        EXPECT_TRUE(o.IsRoutineRunning(id));
        switch (how) {
            case How::Disable: o.SetEnabled(false); break;
            case How::Deactivate: o.GetGameObject().SetActive(false); break;
            case How::Destroy: Destroy(&o.GetGameObject()); break;
            case How::StopAll: o.StopAllRoutines(); break;
        }
        scene.StepFrames(3);
        // The one mark is from the start. Destroy removes the object only at the end of the frame,
        // yet the routine doesn't resume in that frame either.
        EXPECT_EQ(t.frames.size(), 1u) << "case " << static_cast<int>(how);
        EXPECT_TRUE(t.cleanedUp) << "locals are destroyed with the stopped routine";
        // Asked through Routines and not through the owner, which no longer exists in the Destroy
        // case.
        EXPECT_FALSE(Routines::IsRunning(id));
    }
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentWarnsAndDoesNothing) {
    owner.SetEnabled(false);
    Trace t;
    ExpectLog expect(LogLevel::Warning, "Routine not started");
    const RoutineId id = owner.StartRoutine(NextFrameRoutine(t));
    // An id of 0 means that nothing was started. The body didn't run even as far as its first
    // mark.
    EXPECT_EQ(id.Value, 0u);
    EXPECT_TRUE(t.frames.empty());
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
    int counter = 0;
    Trace t;
    // Data comes in as parameters because a coroutine keeps those in its frame, while captures
    // would stay behind in the lambda object.
    auto routine = [](Trace& tr, int& n) -> Routine {
        co_await WaitUntil([&n] { return n >= 3; });
        tr.Mark();
        co_await WaitWhile([&n] { return n < 5; });
        tr.Mark();
        co_await WaitUntil([] { return true; });   // already true: goes straight on
        tr.Mark();
    };
    owner.StartRoutine(routine(t, counter));
    // The counter is raised before each step, so it equals the frame number: the first wait ends
    // at 3 and the second at 5. The third costs no frame, which gives another 5.
    for (int i = 0; i < 6; ++i) { ++counter; scene.StepFrames(1); }
    ASSERT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(t.frames[0], 3);
    EXPECT_EQ(t.frames[1], 5);
    EXPECT_EQ(t.frames[2], 5);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
    struct Late : Component {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
    };
    std::vector<std::string> log;
    scene.AddObject("Late").AddComponent<Late>().log = &log;
    scene.StepFrames(1);
    auto routine = [](std::vector<std::string>& l) -> Routine {
        co_await NextFrame();
        l.push_back("after update");
        co_await EndOfFrame();
        l.push_back("end of frame");
        co_await EndOfFrame();
        l.push_back("next end of frame");
    };
    owner.StartRoutine(routine(log));
    // Drops the "late" of the first step, so the log covers just the two frames that follow.
    log.clear();
    scene.StepFrames(2);
    // NextFrame resumes between Update and LateUpdate, EndOfFrame after LateUpdate. A second
    // EndOfFrame at that point waits for the next frame instead of going straight on.
    EXPECT_EQ(log, (std::vector<std::string>{"after update", "late", "end of frame", "late", "next end of frame"}));
}

Routine Inner(Trace& t) {
    co_await NextFrame();
    t.Mark();
}

Task<int> Sum(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

TEST_F(RoutineTest, AwaitsOtherRoutinesAndTasks) {
    Trace t;
    int total = 0;
    auto outer = [](Trace& tr, int& out) -> Routine {
        co_await Inner(tr);
        tr.Mark();
        out = co_await Sum(2, 3);
        out += co_await Sum(out, 1);
        tr.Mark();
    };
    owner.StartRoutine(outer(t, total));
    scene.StepFrames(4);
    // When Inner ends in frame 1, the outer routine goes on in the same frame, hence two marks of
    // 1. The two sums take a frame each, so the last mark is at 3.
    EXPECT_EQ(t.frames, (std::vector<int64_t>{1, 1, 3}));
    EXPECT_EQ(total, 11);   // 2 + 3, then 5 + (5 + 1)

    int received = 0;
    StartTask<int>(owner, Sum(20, 22), [&](int v) { received = v; });
    EXPECT_EQ(received, 0);
    scene.StepFrames(1);
    EXPECT_EQ(received, 42);
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsTheWholeRoutine) {
    Trace t;
    auto thrower = []() -> Task<int> {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    auto outer = [](Trace& tr, auto makeChild) -> Routine {
        Cleanup guard{&tr};
        // The child throws one frame later, while this routine is waiting for it. The wait doesn't
        // return a value, but the guard is still destroyed.
        int v = co_await makeChild();
        tr.Mark();   // never reached
        (void)v;
    };
    ExpectLog expect(LogLevel::Error, "boom");
    owner.StartRoutine(outer(t, thrower));
    scene.StepFrames(3);
    EXPECT_TRUE(t.frames.empty());
    EXPECT_TRUE(t.cleanedUp);
    EXPECT_EQ(Routines::Count(), 0);
}

// A running coroutine can't be destroyed under its own feet, so stopping takes effect when it next
// waits: one mark, then cleanup.
TEST_F(RoutineTest, ARoutineThatDisablesItsOwnerEndsAtItsNextWait) {
    Trace t;
    auto selfStop = [](Trace& tr, Owner& o) -> Routine {
        Cleanup guard{&tr};
        co_await NextFrame();
        o.SetEnabled(false);
        tr.Mark();              // still runs: the code is on the stack
        co_await NextFrame();
        tr.Mark();              // never
    };
    owner.StartRoutine(selfStop(t, owner));
    scene.StepFrames(3);
    EXPECT_EQ(t.frames.size(), 1u);
    EXPECT_TRUE(t.cleanedUp);
}

TEST_F(RoutineTest, InvokeCallsLaterAndIsCancelledWithItsOwner) {
    int calls = 0;
    owner.Invoke([&] { ++calls; }, 0.1f);
    // 0.1 s is six frames of 1/60 s, so five steps are too few and the sixth makes the call.
    scene.StepFrames(5);
    EXPECT_EQ(calls, 0);
    scene.StepFrames(1);
    EXPECT_EQ(calls, 1);
    owner.Invoke([&] { ++calls; }, 0.1f);
    // Deactivated before the second call is due, which drops it for good: ten more frames leave
    // the count at 1.
    owner.GetGameObject().SetActive(false);
    scene.StepFrames(10);
    EXPECT_EQ(calls, 1);
}

}  // namespace

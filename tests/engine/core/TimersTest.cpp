/*
 * Drives the countdown and stopwatch timers by hand through Tick, with no scene or clock, and
 * checks the time they report and the events they raise. Time moves only between a start and a
 * stop, and not during a pause.
 */
#include "engine/core/Timers.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(CountdownTimer, RunsOnlyAfterStartAndStopsOnceAtZero) {
    CountdownTimer timer(1.0f);
    int starts = 0;
    int stops = 0;
    Subscription started = timer.OnTimerStart.AddListener([&] { ++starts; });
    Subscription stopped = timer.OnTimerStop.AddListener([&] { ++stops; });

    timer.Tick(0.5f);
    EXPECT_FLOAT_EQ(timer.GetTime(), 1.0f) << "a timer that was never started doesn't move";
    timer.Start();
    timer.Start();   // restarting a running timer resets the time without a second start event
    EXPECT_EQ(starts, 1);
    timer.Tick(0.4f);
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.6f);
    EXPECT_NEAR(timer.Progress(), 0.6f, 1e-6f);
    // The time goes from 0.6 back up to 1.0, and the tick of 1.0 then uses it up and stops the
    // timer.
    timer.AddTime(0.4f);
    timer.Tick(1.0f);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(stops, 1);
    timer.Tick(1.0f);
    timer.AddTime(5.0f);   // ignored once stopped
    EXPECT_EQ(stops, 1);
    EXPECT_LE(timer.GetTime(), 0.0f);
}

TEST(CountdownTimer, ZeroLengthCountdownStopsOnItsFirstTick) {
    CountdownTimer timer(0.0f);
    int stops = 0;
    Subscription stopped = timer.OnTimerStop.AddListener([&] { ++stops; });
    timer.Start();
    // With a length of zero, progress must come out as 0 and not as the result of dividing zero by
    // zero.
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f);
    timer.Tick(0.016f);
    EXPECT_EQ(stops, 1);
}

TEST(CountdownTimer, StopCallbackMayRestartTheTimer) {
    CountdownTimer timer(0.5f);
    int stops = 0;
    // Counts first and restarts only on the first stop, so the second one ends the run.
    Subscription stopped = timer.OnTimerStop.AddListener([&] { if (++stops == 1) timer.Start(); });
    timer.Start();
    timer.Tick(0.5f);
    EXPECT_TRUE(timer.IsRunning());
    timer.Tick(0.5f);
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(StopwatchTimer, CountsUpWhileRunningAndNotPaused) {
    StopwatchTimer watch;
    watch.Tick(1.0f);
    watch.Start();
    watch.Tick(0.25f);
    watch.Pause();
    watch.Tick(1.0f);
    watch.Resume();
    watch.Tick(0.25f);
    EXPECT_FLOAT_EQ(watch.GetTime(), 0.5f);
    watch.Stop();
    watch.Tick(1.0f);
    EXPECT_FLOAT_EQ(watch.GetTime(), 0.5f);
}

}  // namespace

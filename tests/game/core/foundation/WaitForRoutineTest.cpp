#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/core/extensions/WaitFor.h"

#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace {

// Records the frame on which each wait of a list ended.
class Waiter final : public engine::Component {
public:
    void Begin(std::vector<float> waits) { StartRoutine(WaitRoutine(std::move(waits))); }
    std::vector<int64_t> resumedOn;
private:
    engine::Routine WaitRoutine(std::vector<float> waits) {
        for (float seconds : waits) {
            co_await kuvo::WaitFor::Seconds(seconds);
            resumedOn.push_back(engine::Time::FrameCount());
        }
    }
};

}  // namespace

TEST(WaitForRoutine, ShortWaitsResumeNextFrameAndLongerOnesAfterTheirTime) {
    testing_support::TestScene scene;   // fixed 1/60 s frames
    engine::Time::SetTargetFrameRate(60);
    Waiter& waiter = scene.Add<Waiter>();
    scene.StepFrames(1);
    const int64_t start = engine::Time::FrameCount();
    waiter.Begin({0.01f, 0.05f});
    scene.StepFrames(6);
    ASSERT_EQ(waiter.resumedOn.size(), 2u);
    EXPECT_EQ(waiter.resumedOn[0], start + 1);          // one frame, not 0.01 s
    EXPECT_EQ(waiter.resumedOn[1] - waiter.resumedOn[0], 3);   // 0.05 s = three 1/60 s frames
    engine::Time::SetTargetFrameRate(-1);
}

/*
 * Confirms that broken engine rules stop the program with a readable message, and that error text
 * is logged at the error level. A death test runs its statement in a child process and matches
 * what that prints, so a scene the statement needs is built inside the macro's block.
 */
#include "engine/core/Check.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <coroutine>

using namespace engine;
using testing_support::TestScene;

namespace {

class CheckDeathTest : public ::testing::Test {
protected:
    // This style starts the test program afresh for the child instead of only forking, which
    // matters when other threads may be running.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

class Waiter final : public Component {
public:
    // Suspends on a foreign awaitable, which the routine table could never resume.
    static Routine ForeignWaitRoutine() { co_await std::suspend_always{}; }
};

}  // namespace

TEST_F(CheckDeathTest, AFailedCheckLogsItsMessageAndPlaceAtTheErrorLevelAndAborts) {
    EXPECT_DEATH(ENGINE_CHECK(1 + 1 == 3, "arithmetic broke"),
                 R"(\[error\] Error: check failed: arithmetic broke \(1 \+ 1 == 3\) at .*CheckTest\.cpp:[0-9]+)");
}

TEST_F(CheckDeathTest, APassingCheckEvaluatesItsConditionOnce) {
    int evaluations = 0;
    // A macro that expanded its condition twice would raise the counter to 2.
    ENGINE_CHECK(++evaluations == 1, "evaluated once");
    EXPECT_EQ(evaluations, 1);
}

TEST_F(CheckDeathTest, DereferencingADeadHandleStops) {
    EXPECT_DEATH((void)*Handle<GameObject>(), "a handle whose object is gone");
    EXPECT_DEATH(
        {
            TestScene scene;
            GameObject& object = scene.AddObject("Gone");
            const Handle<GameObject> handle(object);
            DestroyImmediate(&object);
            (void)handle->GetName();
        },
        "a handle whose object is gone");
}

TEST_F(CheckDeathTest, ARoutineSuspendedOnAForeignAwaitableStops) {
    EXPECT_DEATH(
        {
            TestScene scene;
            scene.Add<Waiter>().StartRoutine(Waiter::ForeignWaitRoutine());
        },
        "not one of the engine's waits");
}

TEST(DebugLevels, ErrorLinesAreLoggedAtTheErrorLevelWhicheverCallWritesThem) {
    testing_support::ExpectLog log;
    Debug::LogWarning("Error: the record file can't be written");
    Debug::Log("Error: the level list can't be read");
    Debug::LogWarning("Can't find template \"Ghost\"");
    // The "Error: " prefix decides the level, not the function called, so the first two lines both
    // count.
    EXPECT_EQ(log.Count(LogLevel::Error, "Error: "), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can't find"), 1);
}

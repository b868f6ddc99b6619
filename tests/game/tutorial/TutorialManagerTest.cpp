/*
 * Checks which tutorial step starts for a given saved step and highest level, and what is saved,
 * sent and shown when steps end. Each test writes the record and the level first, then calls the
 * manager's check, which reads both and starts at most one step. The fixture's recording steps log
 * each sub-step they run as "step.sub-step" in `ran`, so the tests can tell a start from a
 * repeated start. Game state such as skipping, start-up and the current level reaches the manager
 * through hooks that the tests replace with lambdas.
 */
#include "TutorialFixture.h"

#include "engine/core/GameObject.h"
#include "tests/support/ExpectLog.h"

namespace kuvo::testing_tutorial {
namespace {

// One row of the start table: the saved state that goes in and what a single check must make of
// it.
struct DueCase {
    const char* Name;
    int SavedStep;
    int MaxLevel;
    bool RecordCompleted;
    bool Skip;
    int ExpectedStep;        // 0: none starts
    bool ExpectedCompleted;  // the completed flag is saved
    int ExpectedEvents;      // "TutorialCompleted" sent
};

// Joins the tutorial fixture with the table's parameter, so each row gets its own fixture and its
// own record.
class TutorialDueStep : public TutorialFixture, public ::testing::WithParamInterface<DueCase> {};

TEST_P(TutorialDueStep, StartsTheStepAuthoredForTheSavedStepAndTheHighestLevel) {
    const DueCase& c = GetParam();
    // Event counting starts before the check, so that an event sent during the check is not
    // missed.
    CountOnceEvents();
    Record().Step = c.SavedStep;
    Record().IsTutorialCompleted = c.RecordCompleted;
    SetMaxLevel(c.MaxLevel);
    // The skip flag is copied into the hook, because the hook only has to give the row's fixed
    // answer.
    TutorialManager::SetGameFlowHooks({.IsSkipTutorial = [skip = c.Skip] { return skip; }});

    TutorialManager::CheckTutorialEvent();

    EXPECT_EQ(RunningStep(), c.ExpectedStep);
    EXPECT_EQ(TutorialManager::IsTutorial, c.ExpectedStep != 0);
    EXPECT_EQ(TutorialManager::IsFadingShown(), c.ExpectedStep != 0);
    // A start runs exactly the first sub-step: step 6 leaves the single entry "6.1".
    if (c.ExpectedStep != 0) { EXPECT_EQ(ran, (std::vector<std::string>{fmt::format("{}.1", c.ExpectedStep)})); }
    EXPECT_EQ(Stored().IsTutorialCompleted, c.ExpectedCompleted);
    EXPECT_EQ(std::count(onceEvents.begin(), onceEvents.end(), "TutorialCompleted"), c.ExpectedEvents);
    // The manager's removal is looked for one frame later, not straight after the check.
    scene->StepFrames(1);
    // The manager goes with the tutorial's end, with everything it shows.
    EXPECT_EQ(TutorialManager::Instance() == nullptr, c.ExpectedCompleted);
}

// A step starts only when its level matches. Saved step 6 starts at level 4, but at level 5 it has
// been missed and nothing starts. The completed record holds step 3 at level 2, which would
// otherwise start, so that row shows the flag winning over the match. No row expects the
// completion event, since finding the tutorial completed or skipped saves the flag without sending
// it. Row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TutorialDueStep,
                         ::testing::Values(DueCase{"NewGame", 1, 1, false, false, 1, false, 0},
                                           DueCase{"AfterTheIntro", 2, 1, false, false, 2, false, 0},
                                           DueCase{"CraftingBeforeLevelOneIsWon", 3, 1, false, false, 0, false, 0},
                                           DueCase{"CraftingAfterLevelOne", 3, 2, false, false, 3, false, 0},
                                           DueCase{"MissionsAtLevelFour", 6, 4, false, false, 6, false, 0},
                                           DueCase{"MissionsMissedAtLevelFive", 6, 5, false, false, 0, false, 0},
                                           DueCase{"LastStepAtItsLevel", 11, 12, false, false, 11, false, 0},
                                           DueCase{"PastTheLastStep", 12, 13, false, false, 0, false, 0},
                                           DueCase{"CompletedRecord", 3, 2, true, false, 0, true, 0},
                                           DueCase{"SkippedTutorial", 1, 1, false, true, 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TutorialFixture, ACheckWhileAStepRunsChangesNothing) {
    TutorialManager::CheckTutorialEvent();
    // Keeping the shared pointer lets the test compare identity: a restarted step would be a
    // different object even with the same number.
    const auto running = TutorialManager::CurrentTutorialStep;
    TutorialManager::CheckTutorialEvent();
    EXPECT_EQ(TutorialManager::CurrentTutorialStep, running);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(TutorialFixture, ADueStepWithoutAClassLetsThePlayerGoOnAndKeepsTheSavedStep) {
    // After the reset no step has a class. The setting is loaded again because it tells the check
    // that step 3 is due at level 2.
    TutorialManager::ResetForTests();
    TutorialManager::UseSetting(TutorialSetting::Load(GAME_CONTENT_DIR));
    Record().Step = 3;
    SetMaxLevel(2);
    testing_support::ExpectLog log;
    TutorialManager::CheckTutorialEvent();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Tutorial step 3 is due but has no class yet"));
    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_FALSE(TutorialManager::IsFadingShown());
    EXPECT_EQ(Record().Step, 3);
    // The saved step was left at 3, so registering its class is enough for the next check to start
    // it.
    RegisterRecordingStep(3);
    TutorialManager::CheckTutorialEvent();
    EXPECT_EQ(RunningStep(), 3);
}

TEST_F(TutorialFixture, QueriesReadTheRecordTheRunningStepAndTheCourse) {
    int level = 2;
    bool skip = false;
    // These hooks capture by reference, so changing `level` or `skip` later changes the manager's
    // answers without setting the hooks again.
    TutorialManager::SetGameFlowHooks(
        {.IsSkipTutorial = [&skip] { return skip; }, .CurrentLevel = [&level] { return level; }});
    Record().Step = 3;
    SetMaxLevel(2);
    EXPECT_TRUE(TutorialManager::IsTutorialLevel());
    EXPECT_FALSE(TutorialManager::IsTutorialStep(3)) << "between steps";
    TutorialManager::CheckTutorialEvent();
    EXPECT_TRUE(TutorialManager::IsTutorialStep(3));
    EXPECT_FALSE(TutorialManager::IsTutorialStep(4));

    struct Pair {
        int Step, Level;
        bool BackHome;
    };
    // Both numbers have to match. Step 3 counts at level 2 but not at level 3, and step 4 does not
    // count at level 2. Step 3 stays the running step throughout, so the answer follows the record
    // and not the running step.
    for (const Pair p : {Pair{3, 2, true}, Pair{6, 4, true}, Pair{8, 6, true}, Pair{10, 11, true}, Pair{3, 3, false},
                         Pair{4, 2, false}, Pair{11, 12, false}}) {
        Record().Step = p.Step;
        level = p.Level;
        EXPECT_EQ(TutorialManager::IsBackHome(), p.BackHome) << p.Step << "," << p.Level;
    }

    Record().Step = 3;
    skip = true;
    EXPECT_TRUE(TutorialManager::IsTutorialCompleted()) << "skipped from launch, whatever the record holds";
    EXPECT_FALSE(TutorialManager::IsTutorialLevel());
}

TEST_F(TutorialFixture, TheLastStepsCompletionEndsTheTutorialOnce) {
    CountOnceEvents();
    Record().Step = 11;
    SetMaxLevel(12);
    TutorialManager::CheckTutorialEvent();
    ASSERT_EQ(RunningStep(), 11);
    // Advances until the tutorial ends, with a limit of five so that a step that never completes
    // fails the test instead of hanging it.
    for (int i = 0; i < 5 && TutorialManager::IsTutorial; ++i) Advance();

    EXPECT_FALSE(TutorialManager::IsTutorial);
    EXPECT_EQ(Stored().Step, 12);
    EXPECT_TRUE(Stored().IsTutorialCompleted);
    EXPECT_EQ(onceEvents, (std::vector<std::string>{"TutorialCompleted"}));
    scene->StepFrames(1);
    EXPECT_EQ(TutorialManager::Instance(), nullptr);
    EXPECT_EQ(TutorialManager::CurrentTutorHand.Resolve(), nullptr);
    // Later checks find it completed: the flag is saved again, no second event.
    TutorialManager::CheckTutorialEvent();
    EXPECT_EQ(onceEvents.size(), 1u);
    EXPECT_FALSE(TutorialManager::IsTutorialLevel());
}

TEST_F(TutorialFixture, ACompletedStepHandsOverHalfASecondLater) {
    Record().Step = 3;
    SetMaxLevel(2);
    TutorialManager::CheckTutorialEvent();
    for (int i = 0; i < 3; ++i) Advance();  // sub-steps 2 to 4
    // The fourth advance completes the step inside CheckNextTutorial. The record moves to 4 at
    // once, but no step runs until the wait is over.
    TutorialManager::CheckNextTutorial([] { Advance(); });
    EXPECT_EQ(Record().Step, 4);
    EXPECT_EQ(RunningStep(), 0);
    // The two waits lie on either side of the half second: at 0.4 s nothing runs, at 0.6 s step 4
    // does.
    Wait(0.4f);
    EXPECT_EQ(RunningStep(), 0);
    Wait(0.2f);
    EXPECT_EQ(RunningStep(), 4) << "step four shares step three's level";
    EXPECT_EQ(ran.back(), "4.1");
}

TEST_F(TutorialFixture, AStepStartedDuringTheHandOverWaitIsLeftRunning) {
    Record().Step = 3;
    SetMaxLevel(2);
    TutorialManager::CheckTutorialEvent();
    for (int i = 0; i < 3; ++i) Advance();
    TutorialManager::CheckNextTutorial([] { Advance(); });
    // This check starts step 4 while the hand-over is still waiting. When the wait ends, it must
    // find that step running and not start another, or "4.1" would be logged twice.
    TutorialManager::CheckTutorialEvent();  // a home arrival in between
    const auto started = TutorialManager::CurrentTutorialStep;
    ASSERT_NE(started, nullptr);
    Wait(0.6f);
    EXPECT_EQ(TutorialManager::CurrentTutorialStep, started);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "4.1"), 1);
}

// One row for the launch: either the intro step starts or level 1 does, never both.
struct StartCase {
    const char* Name;
    int SavedStep;
    bool Skip;
    bool StepOneHasAClass;
    int ExpectedStep;         // 0: none
    bool ExpectedLevelStart;  // level 1 started directly
};

class TutorialStart : public TutorialFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TutorialStart, WaitsForStartUpThenStartsTheIntroOrLevelOne) {
    const StartCase& c = GetParam();
    // The reset removes the step classes, so step 1 has none when the launch looks for it.
    if (!c.StepOneHasAClass) {
        TutorialManager::ResetForTests();
        TutorialManager::UseSetting(TutorialSetting::Load(GAME_CONTENT_DIR));
    }
    Record().Step = c.SavedStep;
    bool initialized = false;
    std::vector<int> started;
    // The start-up flag and the list of started levels are captured by reference. The test can
    // then flip the flag between the waits and read the list afterwards.
    TutorialManager::SetGameFlowHooks({.IsGameInitialized = [&initialized] { return initialized; },
                                       .StartLevel = [&started](int level) { started.push_back(level); },
                                       .IsSkipTutorial = [skip = c.Skip] { return skip; }});
    TutorialManager::StartTutorial();
    Wait(0.5f);
    EXPECT_EQ(RunningStep(), 0);
    EXPECT_TRUE(started.empty()) << "nothing before start-up has finished";
    initialized = true;
    // StartTutorial is not called again: the first call is still waiting and has to notice the
    // flag within 0.2 s.
    Wait(0.2f);
    EXPECT_EQ(RunningStep(), c.ExpectedStep);
    EXPECT_EQ(started, c.ExpectedLevelStart ? std::vector<int>{1} : std::vector<int>{});
}

// A skipped tutorial and a missing intro class both lead straight to level 1, so a new player is
// not left without anything to play.
INSTANTIATE_TEST_SUITE_P(Table, TutorialStart,
                         ::testing::Values(StartCase{"NewGame", 1, false, true, 1, false},
                                           StartCase{"Skipped", 1, true, true, 0, true},
                                           StartCase{"IntroNotBuiltYet", 1, false, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace kuvo::testing_tutorial

/*
 * Runs tutorial steps whose routines only record that they ran, to pin down how sub-steps advance,
 * finish, restart and show their stories. Initialize runs the first routine at once and each
 * NextStep moves to the following one, adding names such as "3.2" to `ran`. The advance past the
 * last routine finishes the step, saves the next step number and clears the manager's static
 * state. Tests that build a step by hand therefore set IsTutorial and CurrentTutorialStep before
 * calling Initialize. The last test covers the timed wait on its own.
 */
#include "TutorialFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialContentBox.h"

namespace kuvo::testing_tutorial {
namespace {

// A step of three routines run by hand, for the sub-step rules alone.
TutorialStepSetting Entry(int maxSubStep, bool isSkip, int subSteps = 3) {
    TutorialStepSetting entry;
    entry.Step = 3;
    entry.LevelID = 2;
    entry.MaxSubStep = maxSubStep;
    entry.isSkip = isSkip;
    // The added entries are defaults, which carry no story. The list may be shorter than the
    // number of routines.
    entry.ListSubStep.resize(static_cast<size_t>(subSteps));
    return entry;
}

struct SubStepCase {
    const char* Name;
    int MaxSubStep;
    bool IsSkip;
    int Advances;
    std::vector<std::string> ExpectedRoutines;
    bool ExpectedFinished;
};

// TutorialFixture already brings in the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class TutorialStepSubSteps : public TutorialFixture, public ::testing::WithParamInterface<SubStepCase> {};

TEST_P(TutorialStepSubSteps, SubStepNRunsRoutineNAndTheAdvancePastTheLastCompletes) {
    const SubStepCase& c = GetParam();
    // Changed in memory only, so the stored record still says step 1. A stored 4 later on can only
    // come from the step's own completion.
    Record().Step = 3;
    TutorialManager::IsTutorial = true;
    auto step = std::make_shared<RecordingStep>(3, c.MaxSubStep, 3, ran);
    // The local shared_ptr keeps the step alive after completion clears the manager's pointer, so
    // IsFinished can still be read.
    TutorialManager::CurrentTutorialStep = step;
    step->Initialize(Entry(c.MaxSubStep, c.IsSkip));
    for (int i = 0; i < c.Advances; ++i) step->NextStep();

    EXPECT_EQ(ran, c.ExpectedRoutines);
    EXPECT_EQ(step->IsFinished, c.ExpectedFinished);
    // The saved step moves on once, however many advances come after the end.
    EXPECT_EQ(Stored().Step, c.ExpectedFinished ? 4 : 1);
    EXPECT_EQ(TutorialManager::IsTutorial, !c.ExpectedFinished);
    EXPECT_EQ(TutorialManager::CurrentTutorialStep == nullptr, c.ExpectedFinished);
}

// With three routines the third advance finishes the step, since Initialize already ran the first.
// A MaxSubStep of 2 cuts nothing short, while isSkip ends the step on the first advance.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialStepSubSteps,
    ::testing::Values(SubStepCase{"FirstRoutineAtOnce", 4, false, 0, {"3.1"}, false},
                      SubStepCase{"MidStep", 4, false, 2, {"3.1", "3.2", "3.3"}, false},
                      SubStepCase{"PastTheLastRoutine", 4, false, 3, {"3.1", "3.2", "3.3"}, true},
                      SubStepCase{"AdvancesAfterTheEnd", 4, false, 6, {"3.1", "3.2", "3.3"}, true},
                      SubStepCase{"SmallerMaxStillRunsEveryRoutine", 2, false, 3, {"3.1", "3.2", "3.3"}, true},
                      SubStepCase{"SkipEndsAtTheFirstAdvance", 4, true, 1, {"3.1"}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TutorialFixture, ARestartInTheMiddleOfAStepStartsItAgainFromItsFirstSubStep) {
    Record().Step = 3;  // as step two's completion left it
    Record().Save();
    SetMaxLevel(2);
    TutorialManager::CheckTutorialEvent();
    Advance();
    Advance();
    ASSERT_EQ(ran.back(), "3.3");

    // The game is closed: a new run reads the record back and finds the step due again.
    Record() = Stored();
    EXPECT_EQ(Record().Step, 3);
    EXPECT_EQ(Record().SubStep, 1);
    // Statics outlive the pretended restart, so they are put back by hand to what a new process
    // would start with.
    TutorialManager::CurrentTutorialStep.reset();
    TutorialManager::IsTutorial = false;
    ran.clear();
    TutorialManager::CheckTutorialEvent();
    EXPECT_EQ(ran, (std::vector<std::string>{"3.1"}));
    ASSERT_NE(TutorialManager::CurrentTutorialStep, nullptr);
    EXPECT_EQ(TutorialManager::CurrentTutorialStep->SubStep, 1);
}

TEST_F(TutorialFixture, AStoryShowsAtItsSpotUntilTheNextAdvance) {
    // Two authored entries for three routines, so that sub-step 3 runs with no entry behind it.
    TutorialStepSetting entry = Entry(4, false, 2);
    // Sub-steps count from 1 and the list from 0, so index 1 is sub-step 2.
    entry.ListSubStep[1] = {true, StorySpot::Bottom, "Tap the shard!", ""};
    TutorialManager::IsTutorial = true;
    auto step = std::make_shared<RecordingStep>(3, 4, 3, ran);
    TutorialManager::CurrentTutorialStep = step;
    step->Initialize(entry);
    step->SetTutorialStory();
    EXPECT_EQ(TutorialManager::CurrentContentBox.Resolve(), nullptr) << "sub-step 1 has no story";

    step->NextStep();
    step->SetTutorialStory();
    engine::GameObject* box = TutorialManager::CurrentContentBox.Resolve();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTransform().GetParent()->GetGameObject().GetName(), "StorySpotBottom");
    EXPECT_EQ(box->GetComponent<TutorialContentBox>()->ContentText->GetText(), "Tap the shard!");

    step->NextStep();  // sub-step 3: past the authored list
    EXPECT_EQ(step->CurrentSubStep, nullptr);
    // No frame has run since NextStep, so the box is hidden by the advance itself.
    EXPECT_FALSE(box->IsActiveSelf());
    step->SetTutorialStory();
    EXPECT_EQ(TutorialManager::CurrentContentBox.Resolve(), nullptr);
}

TEST_F(TutorialFixture, AWaitThatCanNeverEndGivesUp) {
    std::vector<bool> answers;
    // A static function rather than a capturing lambda, because a coroutine lambda's captures die
    // with the lambda object while the routine is still suspended. The condition is taken by value
    // and so lives in the coroutine's frame. `out` stays a reference, so the vector must outlive
    // the routine.
    struct Runner {
        static engine::Routine Run(std::vector<bool>& out, std::function<bool()> condition) {
            out.push_back(co_await TutorialStep::PollUntil(std::move(condition), 0.1f, 1.0f));
        }
    };
    bool ready = false;
    manager->StartRoutine(Runner::Run(answers, [&ready] { return ready; }));
    manager->StartRoutine(Runner::Run(answers, [] { return false; }));
    Wait(0.5f);
    ready = true;
    // By 0.7 s the first wait has seen `ready` turn true at 0.5 s, while the second is still
    // pending. By 1.7 s the second is past its 1.0 limit and has answered false.
    Wait(0.2f);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    Wait(1.0f);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace kuvo::testing_tutorial

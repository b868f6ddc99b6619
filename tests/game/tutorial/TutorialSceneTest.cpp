/*
 * Plays the intro story frame by frame and samples panel opacity, the Skip button and the number
 * of step advances at chosen times. Time is counted from the moment Skip first appears, so the
 * samples do not depend on how many frames the opening fade takes. The story ends by advancing the
 * running tutorial step, so that step is put in place before the story is built. Each way of
 * ending or leaving the story is then checked for extra advances.
 */
#include "TutorialFixture.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialScene.h"

#include <algorithm>

namespace kuvo::testing_tutorial {
namespace {

// The intro story over a running step that counts its advances and never completes, so that
// any second advance would show.
class TutorialSceneTest : public TutorialFixture {
protected:
    // The loading hook must be set before Build, because the story closes the loading window as it
    // starts. The fading screen is shown first, so that a test can see the story hide it.
    void SetUp() override {
        TutorialFixture::SetUp();
        TutorialManager::SetGameFlowHooks({.CloseLoading = [this] { ++loadingClosed; }});
        TutorialManager::ShowFading();
        TutorialManager::IsTutorial = true;
        TutorialStepSetting entry;
        entry.Step = 1;
        entry.MaxSubStep = 99;
        entry.ListSubStep.resize(1);
        step = std::make_shared<RecordingStep>(1, 99, 98, ran);
        TutorialManager::CurrentTutorialStep = step;
        step->Initialize(entry);
        story = &TutorialScene::Build(scene->GetScene());
    }
    // The step starts at sub-step 1, so a SubStep of 2 means one advance.
    int Advances() const { return step->SubStep - 1; }
    float Panel(int n) const { return (n == 1 ? story->GroupContent1 : story->GroupContent2)->GetAlpha(); }
    bool SkipShown() const { return story->SkipButton->GetGameObject().IsActiveInHierarchy(); }
    // Steps frame by frame until `seconds` of game time after the timeline began, noting each
    // panel's highest opacity on the way.
    void RunTo(float seconds) {
        // The clock carries on from the previous call, so a time already passed steps no frames. A
        // run can overshoot its target by up to one frame, about 0.017 s, so the samples keep some
        // distance from each change.
        while (clock < seconds) {
            scene->StepFrames(1);
            // The flag stays set once Skip has been seen, so the clock keeps running after the
            // button is hidden again.
            if (SkipShown() && !started) started = true;
            if (started) clock += 1.0f / 60.0f;
            highest[0] = std::max(highest[0], Panel(1));
            highest[1] = std::max(highest[1], Panel(2));
        }
    }

    std::shared_ptr<TutorialStep> step;
    TutorialScene* story = nullptr;
    int loadingClosed = 0;
    bool started = false;
    float clock = 0.0f;  // game seconds since the timeline began (the fade-in's end)
    float highest[2] = {0.0f, 0.0f};
};

TEST_F(TutorialSceneTest, TheTimelineShowsEachPanelInTurnThenEndsTheStoryOnce) {
    EXPECT_EQ(loadingClosed, 1) << "the story closes the loading window when it starts";
    EXPECT_FALSE(SkipShown());
    // Twenty frames are a third of a second, still within the half-second fade-in.
    scene->StepFrames(20);
    EXPECT_FALSE(SkipShown()) << "the Skip button shows once the story has faded in";

    struct Sample {
        float At;
        float Panel1;
        float Panel2;
        int Advances;
    };
    // The samples bracket each change: panel one is hidden at 1.4 s and full at 2.1 s, and the
    // single advance falls between 16.4 s and 16.6 s.
    for (const Sample s : {Sample{1.4f, 0.0f, 0.0f, 0}, Sample{2.1f, 1.0f, 0.0f, 0}, Sample{7.4f, 1.0f, 0.0f, 0},
                           Sample{8.1f, 0.0f, 0.0f, 0}, Sample{9.4f, 0.0f, 0.0f, 0}, Sample{10.1f, 0.0f, 1.0f, 0},
                           Sample{15.4f, 0.0f, 1.0f, 0}, Sample{16.1f, 0.0f, 0.0f, 0}, Sample{16.4f, 0.0f, 0.0f, 0},
                           Sample{16.6f, 0.0f, 0.0f, 1}}) {
        RunTo(s.At);
        EXPECT_NEAR(Panel(1), s.Panel1, 1e-4f) << s.At;
        EXPECT_NEAR(Panel(2), s.Panel2, 1e-4f) << s.At;
        EXPECT_EQ(Advances(), s.Advances) << s.At;
    }
    EXPECT_FALSE(TutorialManager::IsFadingShown()) << "the story hides the tutorial's fading screen";
    EXPECT_TRUE(story->IsEnded);
    RunTo(20.1f);
    const engine::RectTransform& slash = *story->SlashRect;
    EXPECT_NEAR(slash.GetAnchorMin().x, 0.8f, 1e-4f);
    EXPECT_NEAR(slash.GetAnchorMax().x, 0.8f, 1e-4f);
    EXPECT_NEAR(slash.GetPivot().x, 0.8f, 1e-4f);
    story->EndStory();
    EXPECT_EQ(Advances(), 1) << "a Skip after the end changes nothing";
}

TEST_F(TutorialSceneTest, SkipDuringPanelOneEndsTheStoryAndPanelTwoNeverShows) {
    RunTo(3.0f);
    EXPECT_NEAR(Panel(1), 1.0f, 1e-4f);
    story->SkipButton->Press();
    // The second press stands for a double tap and must not advance the step again.
    story->SkipButton->Press();
    EXPECT_EQ(Advances(), 1);
    RunTo(20.0f);
    // Checks the highest opacity of the whole run, so even a brief flash of panel two would fail.
    EXPECT_EQ(highest[1], 0.0f);
    EXPECT_EQ(Advances(), 1);
    EXPECT_EQ(story->canvasGroup->GetAlpha(), 0.0f);
}

TEST_F(TutorialSceneTest, LeavingTheSceneStopsEveryTweenOfTheStory) {
    RunTo(2.0f);  // the slash drifts and panel one fades in
    // Without a tween running at this point, the checks after the scene is left would prove
    // nothing.
    ASSERT_TRUE(engine::TweenManager::IsTweening(*story->SlashRect));
    story->GetGameObject().SetActive(false);
    EXPECT_FALSE(engine::TweenManager::IsTweening(*story->SlashRect));
    EXPECT_FALSE(engine::TweenManager::IsTweening(*story->GroupContent1));
    const float slashAt = story->SlashRect->GetAnchorMin().x;
    scene->StepFrames(60);
    EXPECT_EQ(story->SlashRect->GetAnchorMin().x, slashAt);
    // Leaving is not the same as ending: the step must not advance.
    EXPECT_EQ(Advances(), 0);
}

}  // namespace
}  // namespace kuvo::testing_tutorial

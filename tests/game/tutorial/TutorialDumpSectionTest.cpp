/*
 * Compares the tutorial part of the state dump with the tutorial's real state, first at rest and
 * then in the middle of a step. The second half starts step 2, moves it on, puts up a hand and a
 * story, and reads the dump again.
 */
#include "TutorialFixture.h"

#include "engine/core/GameObject.h"
#include "engine/driver/StateDump.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/tutorial/TutorialDumpSection.h"

namespace kuvo::testing_tutorial {
namespace {

TEST_F(TutorialFixture, TheDumpShowsTheSavedStepTheRunningStepTheHandAndTheStory) {
    TutorialDumpSection::Register();
    EXPECT_EQ(engine::StateDump::Build()["tutorial"],
              nlohmann::ordered_json::parse(R"({"step": 1, "subStep": 1, "completed": false, "running": false,
                  "runningStep": null, "fading": false, "hand": null, "story": null})"));

    // The saved record decides which step CheckTutorialEvent starts. It begins at sub-step 1, and
    // one Advance makes it 2 of 3.
    Record().Step = 2;
    TutorialManager::CheckTutorialEvent();
    Advance();
    TutorialHand* hand = TutorialManager::SpawnTutorHand(true);
    ASSERT_NE(hand, nullptr);
    hand->Initialized({300.0f, 200.0f, 0.0f}, [] {});
    TutorialManager::SetTutorialStory(0, "Drag the stick!", "");
    // Brings the canvases up to date before the hand's position is read.
    engine::UISystem::UpdateCanvases();

    const nlohmann::ordered_json dump = engine::StateDump::Build()["tutorial"];
    EXPECT_EQ(dump["running"], true);
    EXPECT_EQ(dump["runningStep"],
              nlohmann::ordered_json::parse(R"({"step": 2, "subStep": 2, "maxSubStep": 3, "finished": false})"));
    EXPECT_EQ(dump["fading"], true);
    EXPECT_EQ(dump["hand"]["kind"], "tap");
    EXPECT_EQ(dump["hand"]["shown"], true);
    EXPECT_EQ(dump["hand"]["takesTaps"], true);
    // Screen pixels from the top-left, as the dump's elements and the driver's taps count them.
    EXPECT_EQ(dump["hand"]["target"]["x"], 300.0f);
    // The hand was given y = 200 from the bottom; on a screen 1000 high the dump would say 800.
    EXPECT_EQ(dump["hand"]["target"]["y"], static_cast<float>(engine::Screen::GetHeight()) - 200.0f);
    EXPECT_EQ(dump["story"], nlohmann::ordered_json::parse(R"({"spot": "Top", "text": "Drag the stick!"})"));
}

}  // namespace
}  // namespace kuvo::testing_tutorial

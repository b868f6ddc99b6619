// A new player's first road through the real program, headless on a fresh data folder: the splash
// and its bar, the intro story (watched to its end in one run, skipped in another), then level 1
// started at once by the tutorial, with no energy taken and no popup on the way, and the hand over
// the stick from the start board's leaving until the first press on the stick.
#include "tests/e2e/support/GameProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using e2e::Json;

struct ScriptRun {
    int ExitCode = -1;
    std::vector<Json> Dumps;  // the "dump -" lines, in order
    std::string Log;
};

// The program to the end of `script` on a fresh data folder.
ScriptRun Play(const std::string& script) {
    const e2e::TempFolder data("fruitbite-road");
    const e2e::GameRun game = e2e::RunGame(data.path, {"--script", e2e::WriteScript(data.path, script).string()});
    ScriptRun run{game.ExitCode, {}, game.Err};
    for (const std::string& line : e2e::Lines(game.Out))
        if (!line.empty()) run.Dumps.push_back(Json::parse(line));
    return run;
}

int Energy(const Json& dump) { return dump["currencies"]["energy"]["amount"]; }

bool AnyPopupShowing(const Json& dump) {
    for (const Json& layer : dump["popups"])
        if (!layer["showing"].empty()) return true;
    return false;
}

// Level 1 as step two leaves it until the player touches the stick: the step runs its second
// sub-step, the saved step is 2.
void ExpectLevelOneOfTheTutorial(const Json& level, int energyBefore) {
    EXPECT_EQ(level["scene"], "GameScene");
    EXPECT_EQ(level["game"]["currentLevel"], 1);
    EXPECT_EQ(level["loadingWindow"], false);
    EXPECT_EQ(level["tutorial"]["step"], 2);
    EXPECT_EQ(level["tutorial"]["running"], true);
    EXPECT_EQ(level["tutorial"]["runningStep"]["step"], 2);
    EXPECT_EQ(level["tutorial"]["runningStep"]["subStep"], 2);
    EXPECT_EQ(Energy(level), energyBefore) << "the tutorial's level takes no energy";
    EXPECT_FALSE(AnyPopupShowing(level)) << "no level-start popup";
}

TEST(FirstRoad, TheSplashThenTheWholeIntroStoryThenLevelOne) {
    const ScriptRun run = Play(
        "wait 9.2\n"
        "dump -\n"
        "wait-scene TutorialScene 10\n"
        "dump -\n"
        "wait 15\n"
        "dump -\n"
        "wait-scene GameScene 20\n"
        "wait 1\n"
        "dump -\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    ASSERT_EQ(run.Dumps.size(), 4u) << run.Log;

    const Json& splash = run.Dumps[0];
    EXPECT_EQ(splash["scene"], "LoadScene") << "the splash and its bar come first";
    EXPECT_EQ(splash["game"]["initialized"], true);

    const Json& story = run.Dumps[1];
    EXPECT_EQ(story["tutorial"]["step"], 1);
    EXPECT_EQ(story["tutorial"]["runningStep"]["step"], 1);
    EXPECT_EQ(story["game"]["currentScene"], "TutorialScene");

    const Json& late = run.Dumps[2];
    EXPECT_EQ(late["scene"], "TutorialScene") << "the story runs for 16.5 s unless skipped";
    EXPECT_EQ(late["tutorial"]["step"], 1);

    ExpectLevelOneOfTheTutorial(run.Dumps[3], Energy(story));
    EXPECT_EQ(run.Log.find("no class yet"), std::string::npos) << run.Log;
}

TEST(FirstRoad, SkippingTheStoryStartsLevelOneAtOnceWithTheHandUntilTheStickIsPressed) {
    const ScriptRun run = Play(
        "wait-scene TutorialScene 20\n"
        "wait 2\n"
        "dump -\n"
        "tap \"Skip\"\n"
        "dump -\n"
        "wait-scene GameScene 10\n"
        "wait 1\n"
        "dump -\n"
        "tap \"Start\"\n"
        "wait 1.5\n"
        "dump -\n"
        "move 0.5 0.5 0.5\n"
        "dump -\n"
        "tap LevelHud/SafeArea/JoystickArea\n"
        "wait 0.2\n"
        "dump -\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    ASSERT_EQ(run.Dumps.size(), 6u) << run.Log;
    const Json& skipped = run.Dumps[1];
    EXPECT_EQ(skipped["tutorial"]["step"], 2) << "the Skip ends step one";
    EXPECT_EQ(skipped["tutorial"]["runningStep"]["step"], 2);
    EXPECT_EQ(skipped["game"]["currentLevel"], 1) << "level 1 is started on the same press";
    const Json& level = run.Dumps[2];
    ExpectLevelOneOfTheTutorial(level, Energy(run.Dumps[0]));
    EXPECT_LT(level["time"].get<double>() - run.Dumps[0]["time"].get<double>(), 6.0)
        << "the level comes without waiting for the rest of the story";
    EXPECT_TRUE(level["tutorial"]["hand"].is_null()) << "no hand while the start board is up";

    const Json& started = run.Dumps[3];
    ASSERT_FALSE(started["tutorial"]["hand"].is_null());
    EXPECT_EQ(started["tutorial"]["hand"]["kind"], "joystick");
    EXPECT_EQ(started["tutorial"]["hand"]["shown"], true);
    EXPECT_EQ(started["tutorial"]["hand"]["takesTaps"], false);
    EXPECT_FALSE(started["tutorial"]["story"].is_null());
    EXPECT_EQ(started["tutorial"]["fading"], false) << "the screen is dimmed for the first second only";
    // A controller's stick moves the character but is no press on the on-screen stick.
    EXPECT_EQ(run.Dumps[4]["tutorial"]["hand"]["shown"], true);
    EXPECT_EQ(run.Dumps[4]["tutorial"]["step"], 2);

    const Json& pressed = run.Dumps[5];
    EXPECT_EQ(pressed["tutorial"]["step"], 3) << "the first press on the stick ends step two";
    EXPECT_EQ(pressed["tutorial"]["running"], false);
    EXPECT_TRUE(pressed["tutorial"]["hand"].is_null() || pressed["tutorial"]["hand"]["shown"] == false);
    EXPECT_TRUE(pressed["tutorial"]["story"].is_null());
    EXPECT_EQ(pressed["scene"], "GameScene") << "level 1 goes on";
}

}  // namespace

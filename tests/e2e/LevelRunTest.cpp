// The real program headless, driven by a script: a new player's first level from its start board
// through its countdown to the loss, with the records after it.
#include "tests/e2e/support/GameProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::Json;

// One script plays the whole level and the dumps are checked afterwards, so a wait that times out
// shows up first as a bad exit code.
TEST(LevelRun, TheFirstLevelRunsFromItsStartBoardToTheEndOfItsCountdown) {
    e2e::TempFolder folder("fruitbite-levelrun");
    const e2e::fs::path data = folder.path / "data";
    // The script is written into this folder before the game runs, so it has to be created first.
    e2e::fs::create_directories(data);
    // The character is never moved, so only the countdown can end the level. The 62 s wait lets it
    // run out, and the offer then gets up to 3 s to appear.
    const e2e::fs::path script = e2e::WriteScript(data, "wait-scene GameScene 30\n"
                                                        "wait 3.5\n"
                                                        "dump -\n"
                                                        "tap \"Start\"\n"
                                                        "wait 1\n"
                                                        "dump -\n"
                                                        "wait 62\n"
                                                        "wait-popup RewardAdTimePopup 3\n"
                                                        "dump -\n"
                                                        "tap \"No Thanks\"\n"
                                                        "wait-popup LevelFailPopup 3\n"
                                                        "dump -\n");
    const e2e::GameRun run = e2e::RunGame(data, {"--script", script.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::vector<Json> dumps;
    for (const std::string& line : e2e::Lines(run.Out))
        if (!line.empty()) dumps.push_back(Json::parse(line));
    // The checks below index up to dumps[3], so a short list must stop the test here.
    ASSERT_EQ(dumps.size(), 4u);
    // With a tutorial step running, the start board and the timings checked below don't apply, so
    // the test is skipped and not failed.
    if (dumps[0]["tutorial"]["running"] == true) GTEST_SKIP() << "the tutorial's first step leads this level";

    const Json& board = dumps[0]["level"];
    EXPECT_EQ(board["number"], 1);
    EXPECT_EQ(board["state"], "start board");
    EXPECT_EQ(board["startBoard"], true);
    EXPECT_EQ(board["targets"][0]["type"], "Carrot");
    EXPECT_EQ(dumps[0]["loadingWindow"], false);

    const Json& playing = dumps[1]["level"];
    EXPECT_EQ(playing["state"], "playing");
    EXPECT_EQ(playing["startBoard"], false);
    EXPECT_TRUE(playing["countdownRunning"].get<bool>());
    // About 1 s of play has passed since the tap on "Start"; the bound leaves room for the frames
    // around it.
    EXPECT_GT(playing["timeLeft"].get<float>(), 58.0f);
    EXPECT_EQ(playing["starsNow"], 3);
    EXPECT_EQ(playing["collect"]["level"], 1);

    // The script can still tap "No Thanks" at time scale 0, so its own waits don't depend on the
    // level's time.
    EXPECT_EQ(dumps[2]["timeScale"], 0.0) << "the extra-time offer holds the level";
    const Json& lost = dumps[3]["level"];
    EXPECT_EQ(lost["state"], "lost") << "the extra time declined";
    // Not tested for exactly zero, because the last frame's step can carry the countdown below it.
    EXPECT_LE(lost["timeLeft"].get<float>(), 0.0f);
    EXPECT_EQ(lost["targets"][0]["left"], 3);
    EXPECT_TRUE(lost["collect"]["enemies"].empty());
    const Json& map = dumps[3]["records"]["MAP_SCROLLING"];
    EXPECT_EQ(map["MaxLevelReached"], 1) << "a loss unlocks nothing";
    // The entry for the first level of the first map, which must exist after a loss but hold no
    // star.
    EXPECT_EQ(map["LstMapDB"][0]["LstLevelDB"][0]["StarReceived"], 0);
    EXPECT_EQ(dumps[3]["audio"]["musicPlaying"], false) << "the level's end stops its music";
}

}  // namespace

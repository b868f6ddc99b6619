// The real program headless, driven by a script: a new player's first level from its start board
// through its countdown to the loss, with the records after it.
#include "SourcePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct TempFolder {
    fs::path path;
    TempFolder() {
        char pattern[] = "/tmp/fruitbite-levelrun-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(LevelRun, TheFirstLevelRunsFromItsStartBoardToTheEndOfItsCountdown) {
    TempFolder folder;
    std::ofstream(folder.path / "script.txt") << "wait-scene GameScene 30\n"
                                                 "wait 3.5\n"
                                                 "dump -\n"
                                                 "tap \"Start\"\n"
                                                 "wait 1\n"
                                                 "dump -\n"
                                                 "wait 62\n"
                                                 "dump -\n";
    const std::string command = std::string(GAME_BINARY) + " --headless --fixed-dt 0.05 --seed 3 --data-dir '" +
                                (folder.path / "data").string() + "' --script '" +
                                (folder.path / "script.txt").string() + "' > '" + (folder.path / "out.txt").string() +
                                "' 2> '" + (folder.path / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream err(folder.path / "err.txt");
    const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << log;
    ASSERT_EQ(WEXITSTATUS(status), 0) << log;
    std::vector<Json> dumps;
    std::ifstream out(folder.path / "out.txt");
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) dumps.push_back(Json::parse(line));
    ASSERT_EQ(dumps.size(), 3u);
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
    EXPECT_GT(playing["timeLeft"].get<float>(), 58.0f);
    EXPECT_EQ(playing["starsNow"], 3);
    EXPECT_EQ(playing["collect"]["level"], 1);

    const Json& lost = dumps[2]["level"];
    EXPECT_EQ(lost["state"], "lost") << "no extra-time popup in the game scene: lost at once";
    EXPECT_LE(lost["timeLeft"].get<float>(), 0.0f);
    EXPECT_EQ(lost["targets"][0]["left"], 3);
    EXPECT_TRUE(lost["collect"]["enemies"].empty());
    const Json& map = dumps[2]["records"]["MAP_SCROLLING"];
    EXPECT_EQ(map["MaxLevelReached"], 1) << "a loss unlocks nothing";
    EXPECT_EQ(map["LstMapDB"][0]["LstLevelDB"][0]["StarReceived"], 0);
    EXPECT_EQ(dumps[2]["audio"]["musicPlaying"], false) << "the level's end stops its music";
}

}  // namespace

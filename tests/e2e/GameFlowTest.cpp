// The real program played headless through the driver: the splash and the bar, home with its
// level map, taps on levels and pages; and a first start, which goes on to play.
#include "SourcePaths.h"

#include "tests/e2e/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::TempFolder;

// What one run left behind. Only TempFolder is taken from e2e by name, so this type doesn't clash
// with e2e::GameRun. ExitCode starts at -1 so that an unset result can't pass for success.
struct GameRun {
    int ExitCode = -1;
    std::vector<Json> Dumps;  // the "dump -" lines, in order
    std::string Log;
};

// Writes the script to a file, runs the program to its end and then reads its two output files.
// All of it sits in `folder`, which must exist, while the data folder below it is not created here
// but only named on the command line.
GameRun PlayScript(const fs::path& folder, const fs::path& content, const std::string& script) {
    std::ofstream(folder / "script.txt") << script;
    // Standard output and the log go to separate files because each non-empty line of out.txt is
    // parsed as JSON, and a log line among them would make the parse throw.
    const std::string command = std::string(GAME_BINARY) +
                                " --headless --fixed-dt 0.05 --seed 3 --clock 2026-03-02T10:00:00" + " --data-dir '" +
                                (folder / "data").string() + "' --content-dir '" + content.string() + "' --script '" +
                                (folder / "script.txt").string() + "' > '" + (folder / "out.txt").string() + "' 2> '" +
                                (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    GameRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(folder / "out.txt");
    // Dumps keep the order of the script's "dump -" commands, so Dumps[2] is the third one. The
    // tests rely on this and check the count before they index.
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) run.Dumps.push_back(Json::parse(line));
    std::ifstream err(folder / "err.txt");
    run.Log.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

// Returns a pointer into `dump`, so it is valid only while that dump lives, and null when the map
// has no point for the level.
const Json* FindPoint(const Json& dump, int level) {
    for (const Json& point : dump["levelMap"]["points"])
        if (point["level"] == level) return &point;
    return nullptr;
}

// The kinds a popup layer of the dump has on screen.
std::vector<std::string> ShowingOn(const Json& dump, const std::string& layer) {
    // A layer that isn't in the dump gives the same empty list as a layer with nothing on screen.
    std::vector<std::string> kinds;
    for (const Json& entry : dump["popups"])
        if (entry["layer"] == layer)
            for (const Json& popup : entry["showing"]) kinds.push_back(popup["kind"]);
    return kinds;
}

// Looks for an element whose whole text equals `text`; a longer text that merely contains it
// doesn't count. value() with a default copes with elements that have no text, where [] on a const
// object requires the key to exist.
bool HasText(const Json& dump, const std::string& text) {
    for (const Json& element : dump["elements"])
        if (element.value("text", "") == text) return true;
    return false;
}

TEST(GameFlow, FromTheSplashHomeAndThroughItsLevelMap) {
    TempFolder folder;
    const fs::path content = folder.path / "content";
    fs::copy(GAME_CONTENT_DIR, content, fs::copy_options::recursive);
    // Replaces the settings in the private copy of the content, so that the run goes from the
    // splash to the home scene and not into the tutorial. The real content stays as it was.
    std::ofstream(content / "game_manager.json") << R"({"skipTutorial": true})";

    // The first dump comes at 9.2 s, two frames of 0.05 s before the splash ends at 9.3 s. The
    // locked level 2 is tapped before level 1 so that its dump shows the selection untouched. The
    // popup must be gone before "Next" is tapped on the map behind it.
    const GameRun run = PlayScript(folder.path, content,
                                   "wait 9.2\n"
                                   "dump -\n"
                                   "wait-scene HomeScene 3\n"
                                   "wait 1.2\n"
                                   "dump -\n"
                                   "tap \"Lv 2\"\n"
                                   "dump -\n"
                                   "tap \"Lv 1\"\n"
                                   "wait-popup LevelPlayPopup 3\n"
                                   "dump -\n"
                                   "tap TopPopupHandler/LevelPlayPopup/Content/SafeArea/Panel/BtnClose\n"
                                   "wait-gone LevelPlayPopup 3\n"
                                   "tap \"Next\"\n"
                                   "wait 1.6\n"
                                   "dump -\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    ASSERT_EQ(run.Dumps.size(), 5u) << run.Log;

    const Json& splash = run.Dumps[0];
    EXPECT_EQ(splash["scene"], "LoadScene") << "the splash and the bar take 9.3 s";
    EXPECT_EQ(splash["game"]["initialized"], true);
    // The active scene is already LoadScene while the game's own currentScene is still empty, so
    // the two fields can't stand in for each other.
    EXPECT_EQ(splash["game"]["currentScene"], "");

    const Json& home = run.Dumps[1];
    EXPECT_EQ(home["game"]["currentScene"], "HomeScene");
    EXPECT_EQ(home["loadingWindow"], false);
    EXPECT_EQ(home["levelMap"]["page"], 1);
    // Has to be an ASSERT, since the next line dereferences the result.
    ASSERT_NE(FindPoint(home, 1), nullptr);
    EXPECT_EQ((*FindPoint(home, 1))["status"], "NormalOpened");
    EXPECT_EQ((*FindPoint(home, 2))["status"], "Locked");

    // Compared with the value in the home dump, not with a fixed number, so the check doesn't
    // depend on which level is selected at the start.
    EXPECT_EQ(run.Dumps[2]["game"]["currentLevel"], home["game"]["currentLevel"]) << "the locked level did nothing";
    EXPECT_EQ(run.Dumps[3]["game"]["currentLevel"], 1);
    EXPECT_EQ(run.Dumps[3]["game"]["currentMap"], 1) << "level 1 is selected for its start popup";
    EXPECT_EQ(ShowingOn(run.Dumps[3], "TopPopupHandler"), std::vector<std::string>{"LevelPlayPopup"});
    EXPECT_TRUE(HasText(run.Dumps[3], "Play")) << "its Play button can be tapped";
    EXPECT_EQ(run.Dumps[4]["levelMap"]["page"], 2);
    // One tap on "Next" moves from page 1 to page 2, where level 11 has its point.
    EXPECT_EQ((*FindPoint(run.Dumps[4], 11))["status"], "Locked");
}

TEST(GameFlow, FromTheMapIntoALevelThroughItsStartPopup) {
    TempFolder folder;
    const fs::path content = folder.path / "content";
    fs::copy(GAME_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "game_manager.json") << R"({"skipTutorial": true})";

    // The two taps on "Play" follow each other with no wait between them, to show that a double
    // press neither starts the level twice nor pays twice.
    const GameRun run = PlayScript(folder.path, content,
                                   "wait-scene HomeScene 15\n"
                                   "wait 1.2\n"
                                   "dump -\n"
                                   "tap \"Lv 1\"\n"
                                   "wait-popup LevelPlayPopup 3\n"
                                   "tap \"Play\"\n"
                                   "tap \"Play\"\n"
                                   "wait-scene GameScene 10\n"
                                   "wait 0.5\n"
                                   "dump -\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    ASSERT_EQ(run.Dumps.size(), 2u) << run.Log;
    // Read before any tap, so the test works for any starting amount: from 30 energy it would
    // expect 29.
    const int before = run.Dumps[0]["currencies"]["energy"]["amount"];
    const Json& level = run.Dumps[1];
    EXPECT_EQ(level["game"]["currentScene"], "GameScene");
    EXPECT_EQ(level["game"]["currentLevel"], 1);
    EXPECT_EQ(level["currencies"]["energy"]["amount"], before - 1) << "Play tapped twice takes one energy";
    EXPECT_TRUE(ShowingOn(level, "TopPopupHandler").empty()) << "the start popup has gone";
}

TEST(GameFlow, AFirstStartGoesOnToPlayAfterTheSplash) {
    TempFolder folder;
    // 14 s are 280 frames of 0.05 s, about 4.7 s past the end of the splash. The content is only
    // read here, so no private copy is needed.
    const GameRun run = PlayScript(folder.path, GAME_CONTENT_DIR, "wait 14\ndump -\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    ASSERT_EQ(run.Dumps.size(), 1u);
    const Json& dump = run.Dumps[0];
    const std::string scene = dump["game"]["currentScene"];
    // The tutorial takes a new player on; without a step to show it starts level 1.
    EXPECT_TRUE(scene == "TutorialScene" || scene == "GameScene") << scene;
    // By now the active scene and the game's own record of it must agree, unlike during the
    // splash.
    EXPECT_EQ(dump["scene"], scene);
    // Where the run stands at 14 s may be either scene, so the level is checked only if it has
    // been reached.
    if (scene == "GameScene") {
        EXPECT_EQ(dump["game"]["currentLevel"], 1);
        EXPECT_EQ(dump["loadingWindow"], false) << "the game scene closed the window once its map stood";
    }
}

}  // namespace

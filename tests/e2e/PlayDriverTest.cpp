// The play driver on the real program: a script through its commands, the lockstep mode driven
// through pipes, and the exit codes and lines of scripts that go wrong.
#include "SourcePaths.h"

#include "tests/e2e/support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

// Reads a dump, answers with a command, reads again; the answers depend on what was read.
std::vector<std::string> PlayLockstep(const fs::path& data, int& exitCode) {
    PipedGame game(data);
    EXPECT_TRUE(game.Started());
    std::vector<std::string> transcript;
    game.Send("dump -");
    transcript.push_back(game.ReadLine());
    // Nothing runs while the bot thinks.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The second dump must show the same frame as the first although real time has passed; the
    // caller checks this as the two leading zeros in its frame list.
    game.Send("dump -");
    transcript.push_back(game.ReadLine());
    // Frame 0 is below 20, so the game waits 0.5 s, which is 10 frames of 0.05 s, and reaches 10;
    // the same again gives 20. Then the other branch moves for 0.25 s, 5 frames, and ends at 25.
    for (int turn = 0; turn < 3; ++turn) {
        // Parsing without exceptions turns a bad or empty line into a non-object and frame -1, so
        // the loop still reaches Finish and the caller can report the exit code and the bad line.
        const Json state = Json::parse(transcript.back(), nullptr, false);
        const int frame = state.is_object() ? state.value("frame", -1) : -1;
        game.Send(frame < 20 ? "wait 0.5" : "move 1 0 0.25");
        game.Send("dump -");
        transcript.push_back(game.ReadLine());
    }
    exitCode = game.Finish();
    return transcript;
}

TEST(PlayDriver, AScriptDrivesTheRealProgramThroughItsCommands) {
    TempFolder data;
    const fs::path shot = data.path / "frame.png", mid = data.path / "mid.json", last = data.path / "last.json";
    // The script ends with a long wait after "quit" that must never run. The frame in the final
    // dump shows whether it did.
    const fs::path script = WriteScript(data.path,
                                        "# first start\n"
                                        "wait-scene LoadScene 5\n"
                                        "wait 0.5\n"
                                        "wait-gone ShopPopup\n"
                                        "move 0.5 -0.5 0.25\n"
                                        "key Space 0.1\n"
                                        "seed 11\n"
                                        "shot " +
                                            shot.string() +
                                            "\n"
                                            "dump " +
                                            mid.string() +
                                            "\n"
                                            "dump -\n"
                                            "wait 0.25\n"
                                            "quit\n"
                                            "wait 1000\n");
    const GameRun run = RunGame(data.path, {"--script", script.string(), "--dump-state", last.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err.find("[error]"), std::string::npos) << run.Err;

    // Standard output carries the one "dump -" line and nothing else.
    const std::vector<std::string> out = Lines(run.Out);
    ASSERT_EQ(out.size(), 1u) << run.Out;
    const Json line = Json::parse(out[0]);
    // The other commands add no frames: both wait-scene and wait-gone find their condition already
    // met, and seed, shot and dump take no game time.
    EXPECT_EQ(line["frame"], 10 + 5 + 2) << "0.5 s, then the stick's 0.25 s and the key's 0.1 s, on 0.05 s frames";
    EXPECT_EQ(line["scene"], "LoadScene");
    // A boolean here, although the store itself keeps this record as the text True.
    EXPECT_EQ(line["records"]["FREE_INITIALIZED"], true);
    EXPECT_EQ(line["records"].size(), 12u);
    // No frame runs between the two dump commands, and comparing parsed values ignores any
    // difference in layout.
    EXPECT_EQ(Json::parse(ReadText(mid)), line) << "the file and the line dump the same moment";
    // The 0.25 s wait after the dumps adds 5 frames, which makes 22.
    EXPECT_EQ(Json::parse(ReadText(last))["frame"], 17 + 5) << "--dump-state at the exit, after the last wait";

    const std::string png = ReadText(shot);
    // The size checks below read bytes 16 to 23, so a shorter file must stop the test.
    ASSERT_GT(png.size(), 24u);
    // A PNG file starts with one non-text byte, and the three letters follow it.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers with the high byte first; the width is at byte 16 and the height at
    // 20. The casts keep bytes of 128 and above from turning negative: 720 is 2 * 256 + 208, and
    // 208 as a signed char would be -48.
    const auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280) << "a frame of the hidden window";
    EXPECT_EQ(be32(20), 720);
}

// SDL's offscreen driver gives the run a window of its own, so it goes the windowed road.
TEST(PlayDriver, InAWindowTheScriptRunsAndThenTheGameGoesOnForThePlayer) {
    TempFolder data;
    const fs::path shot = data.path / "window.png";
    const fs::path script = WriteScript(data.path, "wait 0.2\nshot " + shot.string() + "\ndump -\n");
    // The script is over after 4 frames, so the limit of 40 leaves time to see the game go on
    // without it.
    const GameRun run = RunGame(data.path, {"--window", "--frames", "40", "--script", script.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("Script finished; the game goes on"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("Stopped after 40 frames"), std::string::npos) << "the frame limit ended it, not the script";
    ASSERT_EQ(Lines(run.Out).size(), 1u) << run.Out;
    EXPECT_EQ(Json::parse(Lines(run.Out)[0])["frame"], 4);
    EXPECT_TRUE(fs::exists(shot));

    // Standard input is read as it comes, without holding the window still.
    TempFolder piped;
    // The "-" makes the program take its script from standard input, which is fed from the third
    // argument. Here "quit" ends the run after 0.1 s, 2 frames, well before the limit.
    const GameRun fromInput =
        RunGame(piped.path, {"--window", "--frames", "40", "--script", "-"}, "wait 0.1\ndump -\nquit\n");
    ASSERT_EQ(fromInput.ExitCode, 0) << fromInput.Err;
    EXPECT_EQ(Json::parse(Lines(fromInput.Out).at(0))["frame"], 2);
    EXPECT_NE(fromInput.Err.find("Stopped after 2 frames"), std::string::npos) << fromInput.Err;
}

TEST(PlayDriver, LockstepThroughPipesHoldsTheGameAndRepeatsForTheSameSeed) {
    // Each run needs its own folder, as records saved by the first would change what the second
    // dumps.
    TempFolder first, second;
    int firstExit = -1, secondExit = -1;
    const std::vector<std::string> a = PlayLockstep(first.path, firstExit);
    const std::vector<std::string> b = PlayLockstep(second.path, secondExit);
    EXPECT_EQ(firstExit, 0) << ReadText(first.path / "stderr.txt");
    EXPECT_EQ(secondExit, 0);
    // Two dumps before the loop and one in each of its three turns.
    ASSERT_EQ(a.size(), 5u);
    std::vector<int> frames;
    for (const std::string& line : a) {
        const Json dump = Json::parse(line, nullptr, false);
        ASSERT_TRUE(dump.is_object()) << line;
        frames.push_back(dump["frame"]);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 10, 20, 25})) << "no frame runs between commands";
    // The lines are compared as text, so a dump must not contain anything that differs between
    // runs, such as the data folder's path or the real time.
    EXPECT_EQ(a, b) << "the same seed, frame time and clock give the same dumps";
}

// Each case runs the program once and checks the exit code, the message, and whether the game
// itself got started.
TEST(PlayDriver, ScriptErrorsEndTheRunWithTheirExitCodeAndLine) {
    struct Case {
        std::string Script;  // "-" lines go to standard input
        int ExitCode;
        std::string Message;
        bool GameRan;
    };
    const std::vector<Case> cases = {
        {"wait 1\nfly 2\n", 2, "script.txt line 2: unknown command \"fly\"", false},
        {"wait 1\nwait-scene\n", 2, "line 2: wait-scene needs 1 argument, got 0", false},
        {"-wait 0.1\ndump -\nnope\n", 2, "Error: script line 3: unknown command \"nope\"", true},
        {"wait 0.1\ntap \"Fly away\"\n", 3,
         "Error: script line 2 (tap \"Fly away\"): no element shows the text \"Fly away\"", true},
        {"drag Canvas/Stick 0 10 1\n", 3,
         "script line 1 (drag Canvas/Stick 0 10 1): no object has the path Canvas/Stick", true},
        {"wait-popup ShopPopup 0.5\n", 3, "script line 1 (wait-popup ShopPopup 0.5): timed out after 0.5 s", true},
        {"wait 0.2\nwait-scene HomeScene 1\n", 3, "timed out after 1 s: the active scene is LoadScene", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        // A fresh folder for each case, so a final.json from an earlier one can't satisfy the
        // check at the end of the loop.
        TempFolder data;
        const fs::path final = data.path / "final.json";
        const bool piped = c.Script.starts_with('-');
        const fs::path script = WriteScript(data.path, c.Script);
        const GameRun run =
            RunGame(data.path, {"--script", piped ? "-" : script.string(), "--dump-state", final.string()},
                    piped ? c.Script.substr(1) : "");
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        // Compares two truth values, so it fails both when the game starts although it shouldn't
        // and when it doesn't although it should.
        EXPECT_EQ(run.Err.find("Starting:") != std::string::npos, c.GameRan)
            << "a bad script file stops before the game starts";
        EXPECT_EQ(fs::exists(final), c.GameRan) << "the state dump is written whenever the game ran";
    }
    TempFolder data;
    // none.txt is never written, and a script that can't be opened ends with the same code 2 as
    // one that can't be understood.
    const GameRun missing = RunGame(data.path, {"--script", (data.path / "none.txt").string()});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_NE(missing.Err.find("can't read the script"), std::string::npos);
}

}  // namespace

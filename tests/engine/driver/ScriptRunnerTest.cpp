/*
 * Plays scripts against a small scene and checks what the game saw: clicks, stick positions,
 * moves, jumps, state dumps, log lines and the exit code. DriverFixture supplies the scene, the
 * probes that record these, and Run, which plays a script given as text; the stream tests feed the
 * runner through a pipe instead. A frame is 0.05 s, so durations in a script turn into frame
 * counts. A run ends with 0, with EXIT_COMMAND_FAILED when a command can't be carried out, or with
 * EXIT_BAD_SCRIPT when a streamed line doesn't parse.
 */
#include "engine/core/Random.h"
#include "engine/driver/LineStreamSource.h"
#include "tests/engine/driver/DriverFixture.h"
#include "tests/support/ExpectLog.h"

#include <unistd.h>

#include <algorithm>

namespace engine::test {

using testing_support::ExpectLog;

namespace {

std::vector<std::string> ElementPaths(const nlohmann::ordered_json& dump) {
    std::vector<std::string> paths;
    for (const auto& element : dump["elements"]) paths.push_back(element["path"].get<std::string>());
    return paths;
}

// A vector within 0.001 of the expected one counts, because the moves come back through
// floating-point arithmetic.
int CountFrames(const std::vector<glm::vec2>& values, glm::vec2 expected) {
    return static_cast<int>(
        std::count_if(values.begin(), values.end(), [&](glm::vec2 v) { return glm::length(v - expected) < 1e-3f; }));
}

}  // namespace

class ScriptRunnerTest : public DriverFixture {};

TEST_F(ScriptRunnerTest, PlaysEveryCommandOnGameTimeThroughThePlayersInput) {
    // The loading window closes at frame 4; a popup shows from frame 6, is fully shown from
    // frame 8 and hides at frame 50.
    probe->schedule = [this](int64_t frame) {
        // Loading and popups depend on the frame number alone, so each wait in the script comes
        // true at a known frame.
        loadingUp = frame < 4;
        layerState.Popups.clear();
        if (frame >= 6 && frame < 50)
            layerState.Popups.push_back({"ShopPopup", frame < 8 ? PopupPhase::Showing : PopupPhase::Shown});
        layerState.Queued = {"LevelPlayPopup"};
    };
    loadingUp = true;
    // The trailing wait is a trap: 100 s would take 2000 frames, so the frame count below shows
    // whether quit stopped the run.
    const int exitCode = Run(R"(# every command once
wait-scene TestScene 1
wait-popup ShopPopup 2
dump -
tap "Play"
tap "In the hole"
drag Canvas/Stick 0 -100 0.25
move 0.6 -0.8 0.5
key Space 0.25
wait-gone ShopPopup 5
seed 42
wait 0.5
dump -
quit
wait 100
)");
    EXPECT_EQ(exitCode, 0);
    EXPECT_LT(FramesRun(), 100) << "quit ends the run; the last wait never runs";

    EXPECT_EQ(Clicks("BtnPlay"), 1) << "the tap found the button by its shown text";
    EXPECT_EQ(Clicks("BtnInHole"), 1) << "a tap goes through the dimming layer's cut-out";
    EXPECT_EQ(stickProbe->log, (std::vector<std::string>{"down", "begin", "drag", "up"}));
    ASSERT_FALSE(stickProbe->positions.empty());
    EXPECT_NEAR(stickProbe->positions.front().y, 475.0f, 0.01f) << "pressed at the stick's centre";
    EXPECT_NEAR(stickProbe->positions.back().y, 575.0f, 0.5f)
        << "100 pixels up the screen (script offsets grow downwards)";
    EXPECT_NEAR(stickProbe->positions.back().x, 675.0f, 0.5f);

    // The stick reads back through its dead zone for exactly the 0.5 s of 0.05 s frames; then the key.
    EXPECT_EQ(CountFrames(probe->moves, {0.6f, -0.8f}), 10);
    const auto firstJump = std::find(probe->jumps.begin(), probe->jumps.end(), true);
    // 0.25 s in frames of 0.05 s gives 5 frames with the key down.
    EXPECT_EQ(std::count(probe->jumps.begin(), probe->jumps.end(), true), 5);
    ASSERT_NE(firstJump, probe->jumps.end());
    const size_t jumpFrame = static_cast<size_t>(firstJump - probe->jumps.begin());
    EXPECT_EQ(glm::length(probe->moves[jumpFrame]), 0.0f) << "the stick was let go before the key went down";
    // The offset (0.6, -0.8) has length 1, and the frame just before the jump still carries it in
    // full, so no idle frame lies between the two commands.
    EXPECT_EQ(glm::length(probe->moves[jumpFrame - 1]), 1.0f);

    const std::vector<nlohmann::ordered_json> dumps = DumpLines();
    ASSERT_EQ(dumps.size(), 2u);
    const auto& first = dumps[0];
    EXPECT_EQ(first["frame"], 8) << "the popup was fully shown by the end of frame 8";
    EXPECT_EQ(first["scene"], "TestScene");
    EXPECT_EQ(first["loadingWindow"], false);
    EXPECT_EQ(
        first["popups"],
        nlohmann::ordered_json::parse(
            R"([{"layer": "TestLayer", "showing": [{"kind": "ShopPopup", "phase": "shown"}], "queued": ["LevelPlayPopup"]}])"));
    EXPECT_EQ(
        first["elements"][0],
        nlohmann::ordered_json::parse(
            R"({"path": "Canvas/Panel/BtnPlay", "text": "Play", "rect": {"x": 100.0, "y": 420.0, "width": 200.0, "height": 80.0}})"))
        << "rectangles from the top-left, as in a shot; rich text as shown";
    const auto& last = dumps[1];
    EXPECT_EQ(last["popups"][0]["showing"].size(), 0u);
    EXPECT_NEAR(last["time"].get<double>(), FRAME * last["frame"].get<double>(), 1e-4);
    EXPECT_EQ(last["timeScale"], 1.0);

    // seed 42 came before the last wait, which drew nothing from the generator.
    const float afterScript = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(afterScript, Random::Value());
}

TEST_F(ScriptRunnerTest, TheDumpListsOnlyWhatATapCanReach) {
    Run("dump -");
    const std::vector<nlohmann::ordered_json> dumps = DumpLines();
    ASSERT_EQ(dumps.size(), 1u);
    // Not: under the blocker, switched off, letting presses through, faded out, inactive, off
    // screen, under the dimming layer, or a plain label.
    EXPECT_EQ(ElementPaths(dumps[0]),
              (std::vector<std::string>{"Canvas/Panel/BtnPlay", "Canvas/Stick", "Canvas/BtnInHole"}));
}

TEST_F(ScriptRunnerTest, ACommandThatCantBeCarriedOutEndsTheRunWithExitCode3) {
    struct Case {
        const char* Script;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"tap Canvas/BtnUnder",
         "(tap Canvas/BtnUnder): Canvas/BtnUnder is covered at its centre (450, 470) by Canvas/Blocker"},
        {"tap \"Dimmed\"", "Canvas/BtnDimmed (showing \"Dimmed\") is covered at its centre (450, 270) by Overlay/Dim"},
        {"tap Canvas/Group/BtnOff", "Canvas/Group/BtnOff is not interactable"},
        {"tap Canvas/Through/BtnThrough", "takes no press at its centre (300, 270): nothing there is hit"},
        {"tap Canvas/Faded/BtnFaded", "is faded out"},
        {"tap \"Hidden\"", "Canvas/Hidden/BtnHidden (showing \"Hidden\") is not active"},
        {"drag Canvas/Offscreen 10 0 1", "Canvas/Offscreen has its centre (900, 470) off screen"},
        {"tap \"Nowhere\"", "no element shows the text \"Nowhere\""},
        {"tap \"Just a label\"", "the text \"Just a label\" is on Canvas/Caption, which takes no pointer events"},
        {"tap BtnPlay", "no object has the path BtnPlay (a path starts at the scene's root: Canvas/Panel/BtnPlay?)"},
        {"tap Canvas/Panel/BtnPlay/Label", "Canvas/Panel/BtnPlay/Label takes no pointer events"},
        {"tap Canvas/Nothing", "no object has the path Canvas/Nothing"},
        {"wait-popup RatePopup 0.2", "(wait-popup RatePopup 0.2): timed out after 0.2 s: popups on screen: none"},
        {"wait-scene HomeScene 0.1", "timed out after 0.1 s: the active scene is TestScene"},
        {"shot frame.png", "nothing is drawn in this run"},
        {"dump /nonexistent-folder/state.json",
         "can't write /nonexistent-folder/state.json: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        // gtest sets the fixture up once per test, so each row rebuilds it by hand; otherwise the
        // frames and clicks of the row before would count towards this one.
        TearDown();
        SetUp();
        ExpectLog log;
        const std::string script = std::string("wait 0.1\n") + c.Script + "\nwait 100\n";
        EXPECT_EQ(Run(script), ScriptRunner::EXIT_COMMAND_FAILED);
        EXPECT_EQ(log.Count(LogLevel::Error, "Error: script line 2 ("), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.Message))
            << (log.Messages().empty() ? "" : log.Messages().back().second);
        // The opening wait takes 2 frames and the longest timeout in the table, 0.2 s, takes 4,
        // while the last wait would add 2000.
        EXPECT_LT(FramesRun(), 20) << "the run ends there";
        // No row may click anything on its way to failing: a covered button must not get the
        // press, nor may the object that covers it.
        EXPECT_TRUE(clicks.empty() ||
                    std::all_of(clicks.begin(), clicks.end(), [](const auto& e) { return e.second == 0; }));
    }
}

TEST_F(ScriptRunnerTest, ATimeOutCountsGameTimeAndAPausedGameDoesntStallIt) {
    // At scale 0 the scaled time stands still, so a timeout measured on it would never come; 1 s /
    // 0.05 s gives the 20 frames expected.
    Time::SetTimeScale(0.0f);
    // A popup that is still hiding counts as on screen for wait-gone.
    layerState.Popups = {{"ShopPopup", PopupPhase::Hiding}};
    ExpectLog log;
    EXPECT_EQ(Run("wait-gone ShopPopup 1"), ScriptRunner::EXIT_COMMAND_FAILED);
    EXPECT_EQ(FramesRun(), 20) << "1 s of 0.05 s frames, at time scale 0";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "timed out after 1 s: ShopPopup is still on screen"));
}

TEST_F(ScriptRunnerTest, CommandsFromAStreamRunAsTheyArriveAndABadLineEndsWithExitCode2) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string lines = "wait 0.1\ntap \"Play\"\n\nbogus 1\nwait 5\n";
    // These few bytes fit in the pipe's buffer, so the write doesn't block though nobody reads
    // yet. Closing the write end afterwards lets the reader see the end of the stream.
    ASSERT_EQ(write(fds[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(fds[1]);
    ExpectLog log;
    EXPECT_EQ(RunSource(std::make_unique<LineStreamSource>(fds[0], true)), ScriptRunner::EXIT_BAD_SCRIPT);
    close(fds[0]);
    EXPECT_EQ(Clicks("BtnPlay"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error: script line 4: unknown command \"bogus\""));
}

TEST_F(ScriptRunnerTest, AStreamThatHasNothingYetLeavesTheGameRunning) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ScriptRunnerOptions options;
    options.EndRunWithScript = false;  // windowed: nothing waits for the next line
    options.DumpStream = dumpStream;
    runner = std::make_unique<ScriptRunner>(std::make_unique<LineStreamSource>(fds[0], false), options);
    runner->Begin();
    Step(5);
    EXPECT_EQ(FramesRun(), 5);
    // The tap is a complete line and runs at once; "du" has no line break yet and must be neither
    // run nor reported as an unknown command.
    const std::string line = "tap Canvas/Panel/BtnPlay\ndu";  // half a line waits for the rest
    ASSERT_EQ(write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    Step(3);
    EXPECT_EQ(Clicks("BtnPlay"), 1);
    EXPECT_TRUE(DumpLines().empty());
    // Together with the "du" already sent this makes "dump -".
    ASSERT_EQ(write(fds[1], "mp -", 4), 4);
    close(fds[1]);  // the end of the stream ends the script (the last line needs no line break)
    Step(2);
    EXPECT_EQ(DumpLines().size(), 1u);
    EXPECT_TRUE(runner->IsFinished());
    EXPECT_FALSE(Application::IsQuitting()) << "a windowed run goes on for the player";
    close(fds[0]);
}

}  // namespace engine::test

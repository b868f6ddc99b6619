/*
 * Checks how a line of driver script text becomes a DriverCommand, and how a whole script becomes
 * a list of them. Good lines go through ParseOne, which fails the test when ParseLine doesn't
 * report a command; bad lines are matched against the message they must give. Parse is then tested
 * for what a single line can't show: skipped lines, line numbers, and an empty result after an
 * error.
 */
#include "engine/driver/DriverCommand.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Uses EXPECT because a gtest ASSERT needs a function that returns void. A refused line therefore
// still returns whatever ParseLine left in the command, and the caller's checks go on.
DriverCommand ParseOne(std::string_view line) {
    DriverCommand command;
    std::string error;
    EXPECT_EQ(DriverScript::ParseLine(line, 1, command, error), DriverScript::LineStatus::Command)
        << line << ": " << error;
    return command;
}

TEST(DriverScript, ReadsEveryCommandWithItsArguments) {
    DriverCommand c = ParseOne("wait 1.5");
    EXPECT_EQ(c.Kind, DriverCommandKind::Wait);
    EXPECT_DOUBLE_EQ(c.Seconds, 1.5);

    c = ParseOne("wait-scene HomeScene");
    EXPECT_EQ(c.Kind, DriverCommandKind::WaitScene);
    EXPECT_EQ(c.Name, "HomeScene");
    EXPECT_DOUBLE_EQ(c.Seconds, DriverScript::DEFAULT_TIMEOUT);
    c = ParseOne("wait-popup ShopPopup 4");
    EXPECT_EQ(c.Kind, DriverCommandKind::WaitPopup);
    EXPECT_DOUBLE_EQ(c.Seconds, 4.0);
    EXPECT_EQ(ParseOne("wait-gone ShopPopup 0").Kind, DriverCommandKind::WaitGone);

    c = ParseOne("tap Canvas/Popup/BtnPlay");
    EXPECT_EQ(c.Kind, DriverCommandKind::Tap);
    EXPECT_FALSE(c.Target.ByText);
    EXPECT_EQ(c.Target.Value, "Canvas/Popup/BtnPlay");
    c = ParseOne("tap   \"Play \\\"now\\\" \\\\ go\"  ");
    EXPECT_TRUE(c.Target.ByText);
    EXPECT_EQ(c.Target.Value, "Play \"now\" \\ go");

    c = ParseOne("drag \"Stick\" 40 -25.5 0.5");
    EXPECT_EQ(c.Kind, DriverCommandKind::Drag);
    EXPECT_TRUE(c.Target.ByText);
    EXPECT_FLOAT_EQ(c.X, 40.0f);
    EXPECT_FLOAT_EQ(c.Y, -25.5f);
    EXPECT_DOUBLE_EQ(c.Seconds, 0.5);

    c = ParseOne("move -1 0.25 2");
    EXPECT_EQ(c.Kind, DriverCommandKind::Move);
    EXPECT_FLOAT_EQ(c.X, -1.0f);
    EXPECT_FLOAT_EQ(c.Y, 0.25f);

    // The quotes hold a two-word key name together here; they don't select by shown text as they
    // do for tap.
    c = ParseOne("key \"Left Shift\" 0.2");
    EXPECT_EQ(c.Kind, DriverCommandKind::Key);
    EXPECT_EQ(c.KeyScancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(c.KeyCode, SDLK_LSHIFT);
    EXPECT_EQ(ParseOne("key w 1").KeyScancode, SDL_SCANCODE_W);

    EXPECT_EQ(ParseOne("shot \"out/a b.png\"").Name, "out/a b.png");
    EXPECT_EQ(ParseOne("dump -").Name, "-");
    EXPECT_EQ(ParseOne("dump \"-\"").Name, "./-") << "a quoted dash is a file of that name";
    // 2^64 - 1 is the largest seed that fits. One more is among the refused lines of the next
    // test, so a seed must not wrap round.
    EXPECT_EQ(ParseOne("seed 18446744073709551615").Seed, UINT64_MAX);
    EXPECT_EQ(ParseOne("quit\r").Kind, DriverCommandKind::Quit) << "Windows line ends are accepted";
}

TEST(DriverScript, RefusesBadLinesSayingWhy) {
    // Message is a part of the expected error, so a row may give just the words that matter to it.
    struct Case {
        const char* Line;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"jump 1", "unknown command \"jump\""},
        {"\"wait\" 1", "unknown command \"wait\""},
        {"wait", "wait needs 1 argument, got 0"},
        {"wait 1 2", "wait takes 1 argument, got 2"},
        {"wait -1", "wait needs seconds, 0 or more (got \"-1\")"},
        {"wait soon", "needs seconds"},
        {"wait nan", "needs seconds"},
        {"wait inf", "needs seconds"},
        {"wait 1e400", "needs seconds"},
        {"wait-scene", "wait-scene needs 1 argument"},
        {"wait-popup ShopPopup x", "wait-popup needs seconds"},
        {"wait-gone A 1 2", "wait-gone takes 2 arguments, got 3"},
        {"tap", "tap needs 1 argument"},
        {"tap \"\"", "tap needs an object path or a \"shown text\""},
        {"tap \"Play", "a quote is not closed"},
        {"tap \"Pl\"ay", "a closing quote must end its word"},
        {"tap \"a\\nb\"", "only \\\" and \\\\ may follow a backslash"},
        {"drag Stick 10 10", "drag needs 4 arguments, got 3"},
        {"drag Stick 10 up 1", "drag needs an offset in pixels (got \"up\")"},
        {"move 1.5 0 1", "move needs X and Y from -1 to 1 (got \"1.5\")"},
        {"move 0 -2 1", "move needs X and Y from -1 to 1"},
        {"key Hyper 1", "key needs an SDL key name such as W, Space or Return (got \"Hyper\")"},
        {"key Space", "key needs 2 arguments"},
        {"shot out/a b.png", "shot takes 1 argument, got 2"},
        {"shot -", "shot needs a file (a picture can't go to standard output)"},
        {"dump", "dump needs 1 argument"},
        {"seed -3", "seed needs a whole number"},
        {"seed 18446744073709551616", "seed needs a whole number"},
        {"quit now", "quit takes 0 arguments, got 1"},
    };
    for (const Case& c : cases) {
        DriverCommand command;
        std::string error;
        EXPECT_EQ(DriverScript::ParseLine(c.Line, 7, command, error), DriverScript::LineStatus::Error) << c.Line;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Line << " gave: " << error;
    }
    DriverCommand command;
    std::string error;
    // The length is the limit plus the four characters of "tap ", so the line is refused although
    // it is otherwise a well-formed tap.
    const std::string tooLong = "tap " + std::string(DriverScript::MAX_LINE_LENGTH, 'x');
    EXPECT_EQ(DriverScript::ParseLine(tooLong, 1, command, error), DriverScript::LineStatus::Error);
}

TEST(DriverScript, WholeScriptSkipsCommentsAndNamesTheFirstBadLine) {
    std::vector<DriverCommand> commands;
    DriverScriptError error;
    ASSERT_TRUE(
        DriverScript::Parse("# start\n\n   \nwait 1\n  # indented comment\r\ntap \"#1\"\nshot a.png", commands, error));
    // Blank and comment lines give no command but still count as lines, so the three commands
    // carry 4, 6 and 7.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].Line, 4);
    EXPECT_EQ(commands[1].Line, 6);
    EXPECT_EQ(commands[1].Target.Value, "#1") << "a quoted # is text, not a comment";
    EXPECT_EQ(commands[2].Line, 7) << "the last line needs no line break";
    EXPECT_TRUE(DriverScript::TakesShots(commands));

    EXPECT_FALSE(DriverScript::Parse("wait 1\nwait 2\ntapp x\nbogus\n", commands, error));
    EXPECT_EQ(error.Line, 3);
    EXPECT_EQ(error.Message, "unknown command \"tapp\"");
    EXPECT_TRUE(commands.empty()) << "a bad script runs nothing";
}

}  // namespace

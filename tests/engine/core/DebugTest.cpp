/*
 * Sends messages through the debug log and reads the file back to check repeat counts, time
 * stamps, rotation at a size cap and the cutting of long text. The file tests each log into a
 * temporary folder and close the file before reading it, because closing also writes the repeat
 * counts still pending. The log is shared by the whole process, so the fixture closes it and
 * resets the cap after each test. The excerpt test needs no file.
 */
#include "engine/core/Debug.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using engine::Debug;
using engine::LogLevel;
using testing_support::ExpectLog;
using testing_support::TempDir;

namespace {

// A log file of its own for one test; the default file cap comes back afterwards.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Debug::OpenLogFile(LogPath())); }
    void TearDown() override {
        // Tests close the file themselves before reading it, so this is often a second close,
        // which has to be harmless. It still matters when a failed assertion ends a test early.
        Debug::CloseLogFile();
        Debug::SetLogFileCap(0);
    }

    std::string LogPath() const { return folder.File("game.log"); }

    // The lines of a log file without their time and level.
    static std::vector<std::string> Messages(const std::string& path) {
        std::vector<std::string> messages;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            // The first "] " ends the level, so brackets later in the message stay intact. A line
            // without it is kept whole and shows up in the comparison.
            const size_t afterLevel = line.find("] ");
            messages.push_back(afterLevel == std::string::npos ? line : line.substr(afterLevel + 2));
        }
        return messages;
    }

    TempDir folder{"fruitbite-log"};
};

}  // namespace

TEST_F(LogFileTest, RepeatedMessagesAreCountedNotRepeated) {
    ExpectLog sink;
    for (int frame = 0; frame < 1000; ++frame) {
        Debug::LogError("Error: the save failed this frame");
        // Runs on the 500 even frames: one line is written and 499 repeats are counted.
        if (frame % 2 == 0) Debug::LogWarning("every other frame");
    }
    Debug::Log("after the burst");
    Debug::CloseLogFile();

    // The two messages alternate, so repeats are recognised even when they are not back to back.
    // The counts come after "after the burst" because they are only written when the file closes.
    const std::vector<std::string> expected = {
        "Error: the save failed this frame",
        "every other frame",
        "after the burst",
        "Error: the save failed this frame (repeated 999 times)",
        "every other frame (repeated 499 times)",
    };
    EXPECT_EQ(Messages(LogPath()), expected);
    EXPECT_EQ(sink.Count(LogLevel::Error, "the save failed"), 1000) << "sinks still hear every message";
}

// Only the last few messages are remembered: one that comes back after many others is written
// again (with the count of its repeats first), never lost.
TEST_F(LogFileTest, AMessageThatComesBackLaterIsWrittenAgain) {
    Debug::Log("the old message");
    Debug::Log("the old message");
    // Twenty different messages are enough to push the old one out of the log's memory.
    for (int i = 0; i < 20; ++i) Debug::Log("message " + std::to_string(i));
    Debug::Log("the old message");
    Debug::CloseLogFile();

    const std::vector<std::string> messages = Messages(LogPath());
    // The old message once, its repeat count, the twenty others and the old message again: 1 + 1 +
    // 20 + 1 = 23.
    ASSERT_EQ(messages.size(), 23u);
    EXPECT_EQ(messages[0], "the old message");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "the old message (repeated 1 time)"), 1);
    EXPECT_EQ(messages.back(), "the old message");
}

TEST_F(LogFileTest, EveryLineStartsWithItsUtcTime) {
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    Debug::CloseLogFile();
    std::ifstream in(LogPath());
    // The date, the time to the millisecond and a Z, then the level in brackets and a message that
    // isn't empty.
    const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(info|warning|error)\] .+$)");
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    EXPECT_EQ(lines, 3);
}

TEST_F(LogFileTest, TheFileIsRotatedAtItsCapWithOnePreviousFileKept) {
    constexpr int CAP = 2000;
    Debug::SetLogFileCap(CAP);
    // At some 65 bytes a line this is close to 20 kB, about ten times the cap, so the file rotates
    // several times.
    for (int i = 0; i < 300; ++i) Debug::Log("line " + std::to_string(i) + " of a long and chatty run");
    Debug::CloseLogFile();

    const std::string previous = LogPath() + ".1";
    ASSERT_TRUE(std::filesystem::exists(previous));
    // Each rotation replaces the previous file, so older lines are dropped instead of piling up
    // under higher numbers.
    EXPECT_FALSE(std::filesystem::exists(LogPath() + ".2"));
    EXPECT_LE(std::filesystem::file_size(LogPath()), static_cast<uintmax_t>(CAP));
    EXPECT_LE(std::filesystem::file_size(previous), static_cast<uintmax_t>(CAP));
    // The two files hold the newest lines, in order and without a gap between them.
    std::vector<std::string> lines = Messages(previous);
    const std::vector<std::string> current = Messages(LogPath());
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "line 299 of a long and chatty run");
    // Works out the oldest surviving line from how many were kept: with 55 lines left, the first
    // would be number 245. The loop then finds any gap or swap, including one where the two files
    // meet.
    const int first = 300 - static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "line " + std::to_string(first + static_cast<int>(i)) + " of a long and chatty run");

    // A file already over the cap from an earlier run is rotated when it is opened.
    std::ofstream(LogPath(), std::ios::app) << std::string(CAP, 'x') << '\n';
    // Without a rotation on opening, the long run of x would still stand before the new message.
    ASSERT_TRUE(Debug::OpenLogFile(LogPath()));
    Debug::Log("a new run");
    Debug::CloseLogFile();
    EXPECT_EQ(Messages(LogPath()), std::vector<std::string>{"a new run"});
}

TEST_F(LogFileTest, AnOverlongMessageIsCutInTheFile) {
    Debug::Log(std::string(100'000, 'm'));
    Debug::CloseLogFile();
    const std::vector<std::string> messages = Messages(LogPath());
    ASSERT_EQ(messages.size(), 1u);
    // The limit covers the message text alone; the cut mark is added on top of it.
    EXPECT_EQ(messages[0], std::string(Debug::MAX_LINE_BYTES, 'm') + "... (cut)");
}

TEST(DebugExcerpt, OutsideTextIsCutShortAndCannotBreakTheLine) {
    struct Case {
        const char* name;
        std::string text;
        size_t max;
        std::string expected;
    };
    // The limit counts characters, not bytes: each "\xC3\xBC" is one character, so a limit of 2
    // keeps four bytes and never splits one. In the broken case 0xFF is never valid and 0xC3 lacks
    // its second byte, so each becomes its own question mark. That literal is in two parts because
    // the b would otherwise be read as another hex digit of the escape.
    const Case cases[] = {
        {"short text unchanged", "Speeberry", 48, "Speeberry"},
        {"exactly the limit", std::string(48, 'a'), 48, std::string(48, 'a')},
        {"long text cut", std::string(100'000, 'a'), 48, std::string(48, 'a') + "..."},
        {"cut counts characters", "\xC3\xBC\xC3\xBC\xC3\xBC", 2, "\xC3\xBC\xC3\xBC..."},
        {"line breaks shown as ?", "key\n[error] forged\r", 48, "key?[error] forged?"},
        {"broken UTF-8 shown as ?",
         "a\xFF\xC3"
         "b",
         48, "a??b"},
        {"empty", "", 48, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Debug::Excerpt(c.text, c.max), c.expected);
    }
}

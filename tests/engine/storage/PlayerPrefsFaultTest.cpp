// The preference store when it can't save: a file it can only read, a write the database
// refuses, and several processes opening one new store at once.
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using engine::Debug;
using engine::LogLevel;
using engine::PlayerPrefs;
using storage_test::LogCapture;
using storage_test::TempFolder;

namespace {

constexpr uid_t NOBODY = 65534;
constexpr int FRAMES = 1000;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int CountLines(const std::string& path) {
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

bool Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    const bool ok =
        sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void MakeStoreWithProgress(const std::string& path) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetString("SAVED", "progress of an earlier run");
    PlayerPrefs::Close();
}

// Checks that can run in a child process too, where a failed EXPECT would not reach the test.
struct Checks {
    std::vector<std::string> Failed;
    void That(bool ok, const std::string& what) {
        if (!ok) Failed.push_back(what);
    }
};

// A store that opens on a file it can't write: the run reads the saved progress, keeps every
// write readable, never claims a save, and says why once, in the log and to the listener.
Checks PlayARunThatCantSave(const std::string& path) {
    Checks check;
    const std::string before = ReadFile(path);
    LogCapture log;
    int told = 0;
    std::string toldWhat;
    PlayerPrefs::SetSaveProblemListener([&](const std::string& problem) {
        ++told;
        toldWhat = problem;
    });

    check.That(!PlayerPrefs::Open(path), "Open reports the store as unusable for saving");
    check.That(!PlayerPrefs::CanSave(), "CanSave is false");
    check.That(PlayerPrefs::GetSaveProblem().find(path) != std::string::npos,
               "the problem names the file: " + PlayerPrefs::GetSaveProblem());
    check.That(PlayerPrefs::GetString("SAVED") == "progress of an earlier run", "the saved progress is read");
    for (int frame = 0; frame < FRAMES; ++frame) {
        PlayerPrefs::SetString("PROGRESS", std::to_string(frame));
        if (PlayerPrefs::Save()) {
            check.That(false, "Save claimed success at frame " + std::to_string(frame));
            break;
        }
    }
    check.That(PlayerPrefs::GetString("PROGRESS") == std::to_string(FRAMES - 1), "writes stay readable");
    check.That(PlayerPrefs::HasPendingWrites(), "writes stay pending");
    check.That(log.Count(LogLevel::Error) == 1,
               "one error in the log, not " + std::to_string(log.Count(LogLevel::Error)));
    check.That(told == 1 && toldWhat == PlayerPrefs::GetSaveProblem(), "the listener is told once, with the problem");
    PlayerPrefs::SetSaveProblemListener([&](const std::string&) { ++told; });
    check.That(told == 1, "a listener set later is not told a second time");
    PlayerPrefs::SetSaveProblemListener(nullptr);
    PlayerPrefs::Close();
    check.That(ReadFile(path) == before, "the file is left as it was");
    return check;
}

// Runs `body` in a child process as the user nobody (for root, who can write any file) and
// returns its failed checks.
std::vector<std::string> RunAsNobody(const std::function<Checks()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {"no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) {
            report = "can't become nobody\n";
        } else {
            for (const std::string& failure : body().Failed) report += failure + "\n";
        }
        const ssize_t written = ::write(fds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    std::array<char, 512> buffer{};
    for (ssize_t n; (n = ::read(fds[0], buffer.data(), buffer.size())) > 0;)
        report.append(buffer.data(), static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<std::string> failures;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures.push_back("the child did not finish");
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) failures.push_back(line);
    return failures;
}

class PlayerPrefsFaults : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override {
        PlayerPrefs::Close();
        PlayerPrefs::SetSaveProblemListener(nullptr);
    }
    std::string DbPath() const { return folder.File("prefs.db"); }
    TempFolder folder;
};

}  // namespace

// The header's write version above 2 tells SQLite to open the file read-only, whoever runs.
TEST_F(PlayerPrefsFaults, AStoreWhoseHeaderForbidsWritingIsReadButNeverClaimsASave) {
    MakeStoreWithProgress(DbPath());
    {
        std::fstream file(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);
        file.put('\x03');
    }
    for (const std::string& failure : PlayARunThatCantSave(DbPath()).Failed) ADD_FAILURE() << failure;
}

// The file belongs to someone else and is mode 444, in a folder this user can't write either.
TEST_F(PlayerPrefsFaults, AStoreFileThisUserCantWriteIsReadButNeverClaimsASave) {
    MakeStoreWithProgress(DbPath());
    ASSERT_EQ(::chmod(DbPath().c_str(), 0444), 0);
    std::vector<std::string> failures;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
        failures = RunAsNobody([&] { return PlayARunThatCantSave(DbPath()); });
    } else {
        failures = PlayARunThatCantSave(DbPath()).Failed;
    }
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

// A write the database refuses (a trigger stands in for a disk that fails) keeps every write of
// the frame pending: each Save reports failure, the log says so once however many frames fail,
// and the first save that can write stores them all.
TEST_F(PlayerPrefsFaults, AWriteThatFailsStaysPendingUntilASaveCanWriteIt) {
    ASSERT_TRUE(PlayerPrefs::Open(DbPath()));
    PlayerPrefs::SetString("SAVED", "before");
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(Sql(DbPath(),
                    "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'REFUSED' "
                    "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END;"));
    ASSERT_TRUE(Debug::OpenLogFile(folder.File("game.log")));
    LogCapture log;
    int told = 0;
    PlayerPrefs::SetSaveProblemListener([&](const std::string&) { ++told; });

    int claimedSaves = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        PlayerPrefs::SetString("REFUSED", "refused " + std::to_string(frame));
        PlayerPrefs::SetString("SAVED", "frame " + std::to_string(frame));
        claimedSaves += PlayerPrefs::Save() ? 1 : 0;
    }
    EXPECT_EQ(claimedSaves, 0);
    EXPECT_FALSE(PlayerPrefs::CanSave());
    EXPECT_NE(PlayerPrefs::GetSaveProblem().find("the disk is full"), std::string::npos)
        << PlayerPrefs::GetSaveProblem();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_LE(CountLines(folder.File("game.log")), 2) << ReadFile(folder.File("game.log"));
    EXPECT_EQ(PlayerPrefs::GetString("REFUSED"), "refused 999");

    ASSERT_TRUE(Sql(DbPath(), "DROP TRIGGER refuse"));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::CanSave());
    EXPECT_TRUE(log.Has(LogLevel::Info, "saves again"));
    Debug::CloseLogFile();
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(DbPath()));
    EXPECT_EQ(PlayerPrefs::GetString("REFUSED"), "refused 999");
    EXPECT_EQ(PlayerPrefs::GetString("SAVED"), "frame 999");
}

// Eight processes open one new store at the same instant. The schema is made in one
// transaction, so none of them finds a half-made store and takes it for someone else's.
TEST_F(PlayerPrefsFaults, EightProcessesOpeningOneNewStoreAllGetTheSameStore) {
    constexpr int PROCESSES = 8;
    constexpr int ROUNDS = 5;
    for (int round = 0; round < ROUNDS; ++round) {
        TempFolder dir;
        const std::string path = dir.File("prefs.db");
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < PROCESSES; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(gate[1]);
                char go = 0;
                if (::read(gate[0], &go, 1) < 0) ::_exit(2);  // returns when the parent closes the gate
                const bool opened = PlayerPrefs::Open(path);
                PlayerPrefs::SetString("PROCESS_" + std::to_string(i), "here");
                const bool saved = PlayerPrefs::Save();
                PlayerPrefs::Close();
                ::_exit(opened && saved ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        for (int i = 0; i < PROCESSES; ++i)
            EXPECT_EQ(PlayerPrefs::GetString("PROCESS_" + std::to_string(i)), "here") << i;
        PlayerPrefs::Close();
    }
}

/*
 * Runs a string key-value store, kept in one SQLite file, through its static interface: values
 * that survive a reopen, the fall back to memory, unusable files and a process killed while it
 * writes. The store is shared by the whole process, so the fixture closes it before and after a
 * test, and a test object brings its own temporary folder. Helpers outside the store read raw
 * bytes or open their own SQLite connection, so the checks on files don't depend on the code under
 * test.
 */
#include "engine/storage/PlayerPrefs.h"

#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using engine::LogLevel;
using engine::PlayerPrefs;
using storage_test::LogCapture;
using storage_test::TempFolder;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    // Also runs after a failed ASSERT has left a test early. The folder member is destroyed later,
    // so the database is closed before its directory is removed.
    void TearDown() override { PlayerPrefs::Close(); }

    std::string DbPath() const { return folder.File("prefs.db"); }
    TempFolder folder;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that can't be opened yields an empty string, not an error.
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Even empty bytes create the file, which is how the empty-file test gets its zero-length
    // database.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; "prefs.db" itself does not match "prefs.db.corrupt-".
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "can't open";
    // Without the create flag a missing file is a failure; otherwise SQLite would make an empty
    // database and call it sound.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // A sound database gives the single row "ok", a damaged one gives descriptions of its
        // problems. If preparing or stepping fails, the result keeps its first text and still
        // differs from "ok".
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The column text belongs to the statement, so it has to be copied into the result before
        // this call.
        sqlite3_finalize(st);
    }
    // SQLite can hand out a handle even when opening fails, so the close stands outside the
    // branch.
    sqlite3_close_v2(db);
    return result;
}

void MakeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test runs on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // This is a sound SQLite file, so opening it succeeds and only its contents can tell the store
    // that it belongs to someone else.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('ann', 3);",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Our application id, but the table is not the store's: no key column as its primary key.
void MakeOursOfAnotherShape(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data TEXT); INSERT INTO prefs VALUES('KEY_1', 'x');"
                               "PRAGMA application_id = 1263883855; PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

TEST_F(PlayerPrefsTest, ValuesRoundTripThroughTheDatabaseFile) {
    ASSERT_TRUE(PlayerPrefs::Open(DbPath()));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    // SQLite pages hold at most 65536 bytes, so this value has to be spread over several of them.
    const std::string large(200'000, 'x');
    PlayerPrefs::SetString("PLAIN", "value");
    PlayerPrefs::SetString("UTF8", "fr\xC3\xBCit \xF0\x9F\x8D\x93");
    PlayerPrefs::SetString("NUL", withNul);
    PlayerPrefs::SetString("LARGE", large);
    PlayerPrefs::SetString("EMPTY", "");
    PlayerPrefs::SetString("GONE", "soon");
    PlayerPrefs::DeleteKey("GONE");
    PlayerPrefs::SetString("PLAIN", "second");

    // Reads see the open transaction.
    EXPECT_TRUE(PlayerPrefs::HasPendingWrites());
    EXPECT_EQ(PlayerPrefs::GetString("PLAIN"), "second");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasPendingWrites());
    // No Save follows this write, so finding it after the reopen shows that Close commits what is
    // pending.
    PlayerPrefs::SetString("AFTER_SAVE", "committed by Close");
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(DbPath()));
    EXPECT_EQ(PlayerPrefs::GetString("PLAIN"), "second");
    EXPECT_EQ(PlayerPrefs::GetString("UTF8"), "fr\xC3\xBCit \xF0\x9F\x8D\x93");
    EXPECT_EQ(PlayerPrefs::GetString("NUL"), withNul);
    EXPECT_EQ(PlayerPrefs::GetString("LARGE"), large);
    EXPECT_TRUE(PlayerPrefs::HasKey("EMPTY"));
    // The default is for missing keys; getting "" back shows that an empty string counts as a
    // stored value.
    EXPECT_EQ(PlayerPrefs::GetString("EMPTY", "default"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("GONE"));
    EXPECT_EQ(PlayerPrefs::GetString("GONE", "default"), "default");
    EXPECT_EQ(PlayerPrefs::GetString("AFTER_SAVE"), "committed by Close");
    EXPECT_FALSE(PlayerPrefs::HasPendingWrites());

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(DbPath()));
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAIN"));
    EXPECT_EQ(IntegrityCheck(DbPath()), "ok");
}

TEST_F(PlayerPrefsTest, WithoutAFileTheStoreLivesInMemory) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetString("KEY", "value");
    EXPECT_EQ(PlayerPrefs::GetString("KEY"), "value");
    // Save succeeds here because no file was ever asked for; after a failed Open, as in the next
    // test, it reports false.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("KEY"));
}

TEST_F(PlayerPrefsTest, UnwritableLocationFallsBackToMemoryWithAnError) {
    LogCapture log;
    // A regular file in the place of a parent folder makes the path unusable whatever rights the
    // test runs with.
    WriteFile(folder.File("blocker"), "a file where a folder should be");
    EXPECT_FALSE(PlayerPrefs::Open(folder.File("blocker/prefs.db")));
    EXPECT_TRUE(log.Has(LogLevel::Error, "in memory only"));
    PlayerPrefs::SetString("KEY", "value");
    EXPECT_EQ(PlayerPrefs::GetString("KEY"), "value");
    EXPECT_FALSE(PlayerPrefs::Save()) << "nothing reaches a file";
    EXPECT_FALSE(PlayerPrefs::CanSave());
    EXPECT_NE(PlayerPrefs::GetSaveProblem().find("blocker/prefs.db"), std::string::npos);
}

// A database file that can't be ours is kept beside the store for inspection, never
// overwritten, and the game starts on a fresh store.
TEST_F(PlayerPrefsTest, UnusableDatabaseIsMovedAsideAndAFreshStoreStarts) {
    struct Case { const char* name; std::function<void(const std::string&)> make; };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { WriteFile(p, std::string(5000, '\x5a') + "not a database"); }},
        {"foreign sqlite file", [](const std::string& p) { MakeForeignDatabase(p); }},
        {"truncated store", [](const std::string& p) {
             ASSERT_TRUE(PlayerPrefs::Open(p));
             for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("KEY_" + std::to_string(i), std::string(500, 'v'));
             // Closing first puts all the writes in the file and ends the connection before the
             // file is cut.
             PlayerPrefs::Close();
             // The values alone take 400 * 500 = 200,000 bytes, so the cut removes many pages
             // while the header at the front stays intact.
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         }},
        {"our mark on a table of another shape", [](const std::string& p) { MakeOursOfAnotherShape(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the count of files set aside at exactly one.
        TempFolder dir;
        const std::string path = dir.File("prefs.db");
        c.make(path);
        const std::string original = ReadFile(path);

        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::Open(path));
        EXPECT_TRUE(log.Has(LogLevel::Error, "kept as"));
        const auto aside = FilesStartingWith(dir.Path(), "prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The bytes must match those read before Open, so the store may not alter the file before
        // moving it.
        EXPECT_EQ(ReadFile(aside[0]), original);

        // The truncated store and the table of another shape both contained KEY_1, so this shows
        // that nothing was carried over from them.
        EXPECT_FALSE(PlayerPrefs::HasKey("KEY_1"));
        PlayerPrefs::SetString("FRESH", "yes");
        PlayerPrefs::Close();
        // A second capture counts only what the reopen logs; the first already holds the expected
        // error.
        LogCapture reopenLog;
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetString("FRESH"), "yes");
        EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, EmptyFileIsTakenAsANewStoreWithoutComplaint) {
    WriteFile(DbPath(), "");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(DbPath()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "prefs.db.corrupt-").empty());
}

// The store is killed (SIGKILL) in the middle of a burst of writes and commits; on reopen
// every key holds the value of one and the same committed round, no older than the last
// round the child reported as saved, and SQLite finds the file sound.
TEST_F(PlayerPrefsTest, ProcessKilledMidBurstReopensAtItsLastCommit) {
    constexpr int KEYS = 12;
    constexpr int ROUNDS_BEFORE_KILL = 100;
    // The text depends on key and round, and so does the check later. Lengths differ by key as
    // well: key 0 has 3000 filler bytes, key 11 has 3000 + 11 * 97 = 4067.
    auto valueOf = [](int key, int round) {
        return "round=" + std::to_string(round) + ";key=" + std::to_string(key) + ";" + std::string(3000 + key * 97, 'p');
    };

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Opened after the fork, because an SQLite connection must not be carried from a parent
        // into its child.
        PlayerPrefs::Open(DbPath());
        for (int round = 1;; ++round) {
            for (int key = 0; key < KEYS; ++key) PlayerPrefs::SetString("KEY_" + std::to_string(key), valueOf(key, round));
            // The round is reported only after its commit, so a number in the pipe is a lower
            // bound for what the file holds. _exit skips destructors, which would otherwise delete
            // the folder the parent still needs.
            if (PlayerPrefs::Save() && ::write(fds[1], &round, sizeof round) != sizeof round) ::_exit(3);
        }
    }
    ::close(fds[1]);
    // With the parent's write end closed, read returns 0 once the child is dead and the pipe is
    // empty. That ends the second loop, which collects rounds reported between the last read and
    // the kill.
    int reported = 0;
    int round = 0;
    while (reported < ROUNDS_BEFORE_KILL && ::read(fds[0], &round, sizeof round) == sizeof round) reported = round;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fds[0], &round, sizeof round) == sizeof round) reported = round;
    ::close(fds[0]);
    // Shows that the child died by the signal and did not leave through _exit(3).
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(reported, ROUNDS_BEFORE_KILL);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(DbPath()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    int storedRound = -1;
    for (int key = 0; key < KEYS; ++key) {
        const std::string value = PlayerPrefs::GetString("KEY_" + std::to_string(key));
        int r = 0;
        // An empty value makes sscanf return -1, so a lost key stops the test here.
        ASSERT_EQ(std::sscanf(value.c_str(), "round=%d;", &r), 1) << "key " << key;
        if (storedRound < 0) storedRound = r;
        EXPECT_EQ(r, storedRound) << "key " << key << " comes from another commit";
        EXPECT_EQ(value, valueOf(key, r));
    }
    // The child may die after a commit but before its report: with 104 reported, the file may
    // already hold 105.
    EXPECT_GE(storedRound, reported);
    PlayerPrefs::Close();
    EXPECT_EQ(IntegrityCheck(DbPath()), "ok");
}

// The real program on data folders it can't have to itself: one that another instance holds,
// and one whose store it can only read.
#include "SourcePaths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int INSTANCES = 8;
constexpr int EXIT_DATA_FOLDER_IN_USE = 4;

struct TempFolder {
    fs::path path;
    TempFolder() {
        char pattern[] = "/tmp/fruitbite-e2e-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

int RunGame(const fs::path& dataDir, int frames, const fs::path& output) {
    const std::string command = std::string(GAME_BINARY) + " --headless --frames " + std::to_string(frames) +
                                " --fixed-dt 0.05 --seed 3 --data-dir '" + dataDir.string() + "' --content-dir '" +
                                GAME_CONTENT_DIR + "' > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The store's keys, or nothing when SQLite finds the file unsound.
std::vector<std::string> StoredKeys(const fs::path& store) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        sound = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    }
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (sound && sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

}  // namespace

// They are held at a gate and let go together. Exactly one runs the game; the others say the
// folder is in use and exit with code 4 without writing anything, so the one store and the one
// log are the runner's alone.
TEST(DataFolderLock, EightInstancesStartedAtOnceOnANewFolderRunOneGame) {
    TempFolder data;
    TempFolder outputs;
    const fs::path folder = data.path / "new-player";
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < INSTANCES; ++i) {
        const std::string output = (outputs.path / ("out-" + std::to_string(i))).string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            char go = 0;
            if (::read(gate[0], &go, 1) < 0) ::_exit(100);  // returns when the gate closes
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::execl(GAME_BINARY, GAME_BINARY, "--headless", "--fixed-dt", "0.05", "--seed", "3", "--data-dir",
                    folder.c_str(), "--content-dir", GAME_CONTENT_DIR, static_cast<char*>(nullptr));
            ::_exit(101);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);

    // The refused ones end by themselves; the one that runs is stopped as a player would quit,
    // once its start-up is done, so it can't end before the last of the others has tried.
    std::vector<int> codes(children.size(), -1);
    std::vector<bool> ended(children.size(), false);
    const auto output = [&](size_t i) { return ReadText(outputs.path / ("out-" + std::to_string(i))); };
    const auto reap = [&](size_t i, int options) {
        int status = 0;
        if (ended[i] || ::waitpid(children[i], &status, options) != children[i]) return;
        ended[i] = true;
        codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::count(ended.begin(), ended.end(), true) < INSTANCES - 1 &&
           std::chrono::steady_clock::now() < deadline) {
        for (size_t i = 0; i < children.size(); ++i) reap(i, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (size_t i = 0; i < children.size(); ++i) {
        while (!ended[i] && output(i).find("Start-up finished") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            reap(i, WNOHANG);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended[i]) ::kill(children[i], SIGTERM);
        reap(i, 0);
    }

    int ran = 0;
    int refused = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (codes[i] == 0) {
            ++ran;
        } else {
            EXPECT_EQ(codes[i], EXIT_DATA_FOLDER_IN_USE) << output(i);
            EXPECT_NE(output(i).find("is in use by another running instance"), std::string::npos) << output(i);
            ++refused;
        }
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(refused, INSTANCES - 1);

    EXPECT_EQ(StoredKeys(folder / "prefs.db").size(), 12u) << "the twelve records of a first start, in a sound store";
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    const std::string log = ReadText(folder / "fruitbite.log");
    size_t starts = 0;
    for (size_t at = log.find("Starting:"); at != std::string::npos; at = log.find("Starting:", at + 1)) ++starts;
    EXPECT_EQ(starts, 1u) << log;
}

// The store's header forbids writing. The game starts on what the store holds, rebuilds the
// record that is missing, can't save it, says so once, leaves the file as it was, and the run
// ends with code 1 instead of passing for a success.
TEST(UnwritableStore, IsPlayedFromAndTheRunThatCantSaveEndsAsAFailure) {
    TempFolder data;
    TempFolder outputs;
    ASSERT_EQ(RunGame(data.path, 30, outputs.path / "first"), 0) << ReadText(outputs.path / "first");
    const fs::path store = data.path / "prefs.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM prefs WHERE key = 'MISSION'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);
        file.put('\x03');  // write version 3: SQLite opens the file read-only
    }
    const std::string before = ReadText(store);

    EXPECT_EQ(RunGame(data.path, 30, outputs.path / "second"), 1);
    const std::string out = ReadText(outputs.path / "second");
    EXPECT_NE(out.find("Start-up finished"), std::string::npos) << out;
    size_t told = 0;
    for (size_t at = out.find("can't be written"); at != std::string::npos; at = out.find("can't be written", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << out;
    EXPECT_EQ(ReadText(store), before);
}

// Starts the real program headless on fresh data folders, as a player's first and second start.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include "SourcePaths.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own new folder for as long as the object lives. Declare it before the runs that
// write into it, because its destructor deletes the whole tree.
struct TempFolder {
    fs::path path;
    TempFolder() {
        char pattern[] = "/tmp/fruitbite-e2e-XXXXXX";
        // mkdtemp fills in the X's in place, so it needs a writable array, and the path copies the
        // name before that array goes out of scope.
        path = mkdtemp(pattern);
    }
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test program.
    ~TempFolder() { std::error_code ec; fs::remove_all(path, ec); }
};

// Every run starts on the same UTC morning, so two starts never straddle midnight.
int RunGame(const fs::path& dataDir, const fs::path& contentDir, int frames) {
    // The run is measured in simulated time: 60 frames of 0.05 s are 3 s of game. The shell opens
    // stdout.txt before the program starts, so dataDir must already exist, and each run replaces
    // the output of the one before.
    const std::string command = std::string(GAME_BINARY) + " --headless --frames " + std::to_string(frames) +
                                " --fixed-dt 0.05 --seed 3 --clock 2026-03-02T10:00:00 --data-dir '" +
                                dataDir.string() + "' --content-dir '" + contentDir.string() + "' > '" +
                                (dataDir / "stdout.txt").string() + "' 2>&1";
    // std::system returns a wait status, not the exit code, so it has to be unpacked. The -1
    // stands for a shell that didn't exit normally.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Copies the prefs table into a map ordered by key, so two snapshots compare equal whatever order
// the rows come in. A store that can't be opened gives an empty map.
std::map<std::string, std::string> ReadStore(const fs::path& dataDir) {
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so it is closed on this path too.
        sqlite3_close(db);
        return values;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    // A failed prepare leaves stmt null, which skips the loop and returns an empty map.
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
        // The column pointers last only until the next step or the finalize, so the text is copied
        // into strings here.
        values[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(FirstStart, WritesTheTwelveRecordsAndASecondStartKeepsThem) {
    TempFolder data;
    ASSERT_EQ(RunGame(data.path, GAME_CONTENT_DIR, 60), 0) << ReadText(data.path / "stdout.txt");
    const auto first = ReadStore(data.path);
    for (const char* key : {"FREE_INITIALIZED", "MAP_SCROLLING", "INVENTORY", "DAILY_REWARD", "MISSION", "PLAYER_DB",
                            "BOOSTER_DB", "SETTING_DB", "GAME_DB", "SHOP_DB", "ANALYTIC_DB", "TUTORIAL_DB"}) {
        // A missing key has to stop the test here, because at() below would throw on it.
        ASSERT_TRUE(first.count(key)) << key;
        // This record is the bare word True, which is not JSON (its literal is lower-case true),
        // so it is left out of the parse check.
        if (std::string(key) != "FREE_INITIALIZED") {
            EXPECT_TRUE(nlohmann::json::accept(first.at(key))) << key;
        }
    }
    EXPECT_EQ(first.at("FREE_INITIALIZED"), "True");
    EXPECT_NE(ReadText(data.path / "stdout.txt").find("Start-up finished"), std::string::npos);
    // The log has to be checked before the second run, which overwrites stdout.txt.
    EXPECT_EQ(ReadText(data.path / "stdout.txt").find("[error]"), std::string::npos) << ReadText(data.path / "stdout.txt");

    // Same day, second start: nothing the first start wrote changes.
    ASSERT_EQ(RunGame(data.path, GAME_CONTENT_DIR, 30), 0);
    // Comparing whole maps also catches a key that the second start added or removed.
    EXPECT_EQ(ReadStore(data.path), first);
    // The records carry the clock's day, not the wall clock's.
    const nlohmann::json daily = nlohmann::json::parse(first.at("DAILY_REWARD"));
    EXPECT_EQ(engine::Clock::DateOf(daily["Ticks"].get<int64_t>()), engine::Clock::FromDateTime({2026, 3, 2, 0, 0, 0}));
}

TEST(FirstStart, BrokenLevelListEndsStartUpWithAnError) {
    TempFolder data;
    TempFolder content;
    // The folder already exists, and the copy keeps the damage done below away from the real
    // content.
    fs::copy(GAME_CONTENT_DIR, content.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
    // before the game starts.
    std::ofstream(content.path / "levels.json") << "{ \"maps\": [ {\"level\": ";
    EXPECT_EQ(RunGame(data.path, content.path, 60), 1);
    const std::string out = ReadText(data.path / "stdout.txt");
    EXPECT_NE(out.find("Error: the level list can't be read"), std::string::npos) << out;
}

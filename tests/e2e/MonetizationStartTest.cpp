// The real program starts its ads and its store headless: the state dump shows the ad adapter
// ready with ads loaded, the store ready with the catalogue's prices, and a paid purchase left
// pending by an earlier run still pending (no screen grants it yet), never dropped.
#include "tests/e2e/support/GameProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::TempFolder;

// Runs the game for `frames` frames of 0.05 s and returns its final state dump.
Json RunAndDump(const fs::path& data, int frames) {
    const fs::path dump = data / "dump.json";
    const std::string command = std::string(GAME_BINARY) + " --headless --frames " + std::to_string(frames) +
                                " --fixed-dt 0.05 --seed 3 --clock 2026-03-02T10:00:00 --data-dir '" + data.string() +
                                "' --dump-state '" + dump.string() + "' > '" + (data / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(dump);
    return Json::parse(in, nullptr, false);
}

bool WriteStoreKey(const fs::path& data, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((data / "prefs.db").c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", -1, &stmt, nullptr) ==
                   SQLITE_OK;
    ok = ok && sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(stmt, 2, value.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

TEST(MonetizationStart, AdsAndTheStoreAreReadyAndAPendingPurchaseIsKept) {
    TempFolder data;
    Json first = RunAndDump(data.path, 60);
    ASSERT_TRUE(first.is_object());
    const Json& ads = first["ads"];
    EXPECT_EQ(ads["initialized"], true);
    EXPECT_EQ(ads["adapter"], "AdmobService");
    EXPECT_EQ(ads["adapterReady"], true);
    EXPECT_EQ(ads["loaded"]["Interstial"], true);
    EXPECT_EQ(ads["loaded"]["Reward"], true);
    EXPECT_EQ(ads["bannerShowing"], false);
    EXPECT_EQ(ads["pacing"]["started"], false);  // a new player is below the level that shows ads
    const Json& store = first["store"];
    EXPECT_EQ(store["ready"], true);
    bool starterPriced = false;
    for (const Json& p : store["products"]) starterPriced |= p["ProductID"] == "starter_pack" && p["price"] == "$1.99";
    EXPECT_TRUE(starterPriced);
    EXPECT_TRUE(store["pending"].empty());

    ASSERT_TRUE(
        WriteStoreKey(data.path, "LOCAL_STORE",
                      R"({"NextTransaction":2,"Pending":[{"TransactionId":"local-1","ProductId":"gems_100"}]})"));
    Json second = RunAndDump(data.path, 20);
    ASSERT_EQ(second["store"]["pending"].size(), 1u);
    EXPECT_EQ(second["store"]["pending"][0]["ProductId"], "gems_100");
}

}  // namespace

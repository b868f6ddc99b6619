/*
 * Checks that the state dump shows the save records as their stores would save them. One test
 * builds the dump twice: first with no component running, then after a DBController has run a
 * frame and a held coin count has been changed. It then registers the section and expects the
 * whole dump to carry the same JSON under "records". Preferences and record holders are static, so
 * both are reset before the first dump.
 */
#include "SourcePaths.h"

#include "engine/core/Application.h"
#include "engine/driver/StateDump.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/db/DBController.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/RecordsDumpSection.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

using namespace kuvo;
using engine::PlayerPrefs;
using Json = nlohmann::ordered_json;

namespace {

TEST(RecordsDumpSection, ShowsTheTwelveRecordsAsTheirStoresWouldSaveThem) {
    testing_support::TestScene scene;
    engine::Application::SetContentPath(GAME_CONTENT_DIR);
    PlayerPrefs::DeleteAll();
    SaveLoadSystem::DataManager::ResetHolders();

    Json records = RecordsDumpSection::Build();
    for (const char* key : {"FREE_INITIALIZED", "MAP_SCROLLING", "INVENTORY", "DAILY_REWARD", "MISSION"})
        EXPECT_TRUE(records[key].is_null()) << key << ": no data store runs yet";
    EXPECT_EQ(records["PLAYER_DB"]["Level"], 1) << "the record store's holders hold first-run records";

    scene.Add<DBController>();
    scene.StepFrames(1);
    // Changed after the frame and only in the holder, so finding 1234 in the dump shows that it
    // reads the held record.
    SaveLoadSystem::DataManager::playerDB.Coin = 1234;  // held, not saved yet
    records = RecordsDumpSection::Build();

    const std::vector<std::string> keys = {"PLAYER_DB",     "BOOSTER_DB",  "SETTING_DB",   "GAME_DB",
                                           "SHOP_DB",       "ANALYTIC_DB", "TUTORIAL_DB",  "FREE_INITIALIZED",
                                           "MAP_SCROLLING", "INVENTORY",   "DAILY_REWARD", "MISSION"};
    // ordered_json keeps insertion order, so this comparison fixes the order of the keys as well
    // as their names.
    std::vector<std::string> names;
    for (const auto& item : records.items()) names.push_back(item.key());
    EXPECT_EQ(names, keys);
    EXPECT_EQ(records["PLAYER_DB"]["Coin"], 1234) << "the record as it would be saved now";
    EXPECT_EQ(records["FREE_INITIALIZED"], true);
    EXPECT_EQ(PlayerPrefs::GetString("FREE_INITIALIZED"), "True");
    // FREE_INITIALIZED is checked apart because its stored text "True" is not valid JSON and
    // parsing it would throw.
    for (const char* key : {"MAP_SCROLLING", "INVENTORY", "DAILY_REWARD", "MISSION"})
        EXPECT_EQ(records[key], Json::parse(PlayerPrefs::GetString(key))) << key << " reads as the store saved it";

    RecordsDumpSection::Register();
    EXPECT_EQ(engine::StateDump::Build()["records"], records);
    SaveLoadSystem::DataManager::ResetHolders();
}

}  // namespace

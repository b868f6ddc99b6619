/*
 * Builds the catalogues and the controlled surroundings a data store is started on in a test. A
 * test takes either the shipped catalogues, loaded once and shared, or small ones parsed from the
 * JSON texts here, and starts a store on whatever the preferences hold at that moment. While it
 * runs, hooks set in SetUp copy log messages and written keys into the fixture's vectors, which
 * the counting and searching helpers read. The hooks capture the fixture itself, so TearDown has
 * to detach them before it is destroyed.
 */
#pragma once
// Shared fixture of the data-store tests: an empty in-memory preference store, a fixed UTC
// clock, a seeded generator, a log capture and a count of the store's writes per key.
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/records/DailyRewardCatalogue.h"
#include "game/core/records/InventoryCatalogue.h"
#include "game/core/records/MissionCatalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>
#include "SourcePaths.h"

namespace db_test {

// 2026-03-02 10:00:00 UTC, a Monday.
inline int64_t MondayTicks() { return engine::Clock::FromDateTime({2026, 3, 2, 10, 0, 0, 0, 1}); }
// Counted in clock ticks, the same unit as the fixture's now, so adding a multiple of it moves the
// test clock by whole hours.
constexpr int64_t HOUR = engine::Clock::TICKS_PER_SECOND * 3600;

inline const kuvo::DataStoreCatalogues& ShippedCatalogues() {
    // A function-local static is loaded on the first call only; later tests in the same process
    // share it, which is why it is handed out as const.
    static kuvo::DataStoreCatalogues catalogues = [] {
        kuvo::DataStoreCatalogues loaded;
        kuvo::LoadDataStoreCatalogues(GAME_CONTENT_DIR, loaded);
        return loaded;
    }();
    return catalogues;
}

// A small hand-made set of catalogues whose stored records the tests spell out in full.
inline constexpr const char* SMALL_ITEMS = R"({"LstInventory":[
 {"InventoryType":"CurrencyItem","LstItem":[
   {"ItemID":1,"ItemName":"Star","Icon":"S","CurrencyItemType":"Star"},
   {"ItemID":2,"ItemName":"Energy","Icon":"E","CurrencyItemType":"Energy"}]},
 {"InventoryType":"BoosterItem","LstItem":[
   {"ItemID":1,"ItemName":"Speeberry","Icon":"B","BoosterItemType":"Speeberry","GroupType":"SpeedUp","Duration":8}]},
 {"InventoryType":"ShardItem","LstItem":[
   {"ItemID":1,"ItemName":"Speeberry shard","ShardItemType":"SpeeberryShard","RandomItemType":"RandomBoosterShard",
    "AmountRequest":10,"InventoryCrafted":"BoosterItem","BoosterTypeCrafted":"Speeberry"},
   {"ItemID":2,"ItemName":"Vorla shard","ShardItemType":"VorlaShard","RandomItemType":"RandomCharacterShard",
    "AmountRequest":30,"InventoryCrafted":"CharacterItem","CharacterTypeCrafted":"Vorla"}]},
 {"InventoryType":"EventItem","LstItem":[]},
 {"InventoryType":"CharacterItem","LstItem":[
   {"ItemID":1,"ItemName":"Vorla","CharacterItemType":"Vorla","GroupType":"Vorla"},
   {"ItemID":2,"ItemName":"Grindle","CharacterItemType":"Grindle","GroupType":"Grindle"}]},
 {"InventoryType":"ChestItem","LstItem":[
   {"ItemID":1,"ItemName":"Common chest","ChestItemType":"Common","OpenAmount":2,"LstRewardChest":[
     {"RewardID":1,"ItemData":{"InventoryType":"CurrencyItem","Type":"Star"},"Weight":3,"RewardAmount":5},
     {"RewardID":2,"ItemData":{"InventoryType":"RandomItem","Type":"RandomBoosterShard"},"Weight":1,"RewardAmount":2}]}]},
 {"InventoryType":"RandomItem","LstItem":[
   {"ItemID":1,"ItemName":"Random booster shard","RandomItemType":"RandomBoosterShard"}]}]})";

// Level IDs run on across the maps: map 1 holds 1 and 2, map 2 goes on with 3.
inline constexpr const char* SMALL_MAP = R"({"LstMapData":[
 {"MapID":1,"LstLevelData":[{"LevelID":1},{"LevelID":2}]},
 {"MapID":2,"LstLevelData":[{"LevelID":3}]}]})";

// The prizes name entries of SMALL_ITEMS, the Star currency and the Common chest, so a change to
// either text has to keep the two in step.
inline constexpr const char* SMALL_DAILY = R"({"LstDay":[
 {"IdDay":1,"NameDate":"Day 1","LstPrize":[{"PrizeAmount":20,"ItemData":{"InventoryType":"CurrencyItem","Type":"Star"}}]},
 {"IdDay":2,"NameDate":"Day 2","LstPrize":[{"PrizeAmount":1,"ItemData":{"InventoryType":"ChestItem","Type":"Common"}}]}]})";

// One daily quest sets ResetDaily and the other leaves it out, while the main quest carries two
// requests, for amounts 2 and 3, so both shapes of quest are covered.
inline constexpr const char* SMALL_MISSIONS = R"({"amountDailyRandom":1,"LstMission":[
 {"MissionType":"Daily","LstQuest":[
   {"QuestID":1,"ResetDaily":true,"QuestType":"Collected","CollectionType":"Login","LoginType":"Login",
    "LstRequest":[{"RequestID":1,"RequestAmount":1,"EnableQuest":true}]},
   {"QuestID":2,"QuestType":"Collected","CollectionType":"Enemy","EnemyType":"Carrot",
    "LstRequest":[{"RequestID":1,"RequestAmount":10,"EnableQuest":true}]}]},
 {"MissionType":"Main","LstQuest":[
   {"QuestID":1,"QuestType":"Complete","CollectionType":"Level","LevelType":"Level",
    "LstRequest":[{"RequestID":1,"RequestAmount":2,"EnableQuest":true},{"RequestID":2,"RequestAmount":3,"EnableQuest":true}]}]}]})";

// Reads the small catalogues; the text arguments replace one of them.
inline std::unique_ptr<kuvo::DataStoreCatalogues> MakeCatalogues(const char* items = SMALL_ITEMS,
                                                                 const char* map = SMALL_MAP,
                                                                 const char* daily = SMALL_DAILY,
                                                                 const char* missions = SMALL_MISSIONS) {
    auto c = std::make_unique<kuvo::DataStoreCatalogues>();
    // One reader serves all four texts, so the problems it gathers cover the whole set.
    kuvo::AssetReader reader("test", /*logAsRecorded=*/true);
    // The inventory goes first because the daily and mission readers below are given it as input.
    // A replacement text must parse as a JSON object, since the result is dereferenced at once.
    kuvo::ReadInventoryCatalogue(*reader.ParseObjectText(items), reader, c->inventoryDataSO);
    kuvo::ReadMapScrollingCatalogue(*reader.ParseObjectText(map), reader, c->mapScrollingDataSO);
    kuvo::ReadDailyRewardCatalogue(*reader.ParseObjectText(daily), reader, c->inventoryDataSO, c->dailyRewardDataSO);
    kuvo::ReadMissionCatalogue(*reader.ParseObjectText(missions), reader, c->inventoryDataSO, c->missionDataSO);
    // Kept with the catalogues because the reader ends with this function.
    c->problems = reader.GetProblems();
    return c;
}

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        now = MondayTicks();
        // The clock reads the member on every call, so a test moves time simply by assigning to
        // now, even between two starts.
        engine::Clock::SetUtcNowSource([this] { return now; });
        // A fixed seed gives every test the same random sequence, whatever ran before it.
        engine::Random::InitState(7);
        sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
            if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
        });
        kuvo::DBStore::SetWriteObserver([this](std::string_view key) { writes.emplace_back(key); });
    }
    void TearDown() override {
        kuvo::DBStore::SetWriteObserver({});
        // A store returned by Start belongs to the test body and is gone by now, so a pointer to
        // it must not stay current for the next test.
        kuvo::DBStore::SetCurrent(nullptr);
        engine::Debug::RemoveSink(sink);
        engine::Clock::SetUtcNowSource(nullptr);
        engine::PlayerPrefs::DeleteAll();
    }

    // One start of the game on the current store contents.
    std::unique_ptr<kuvo::DBStore> Start(const kuvo::DBStore::Catalogues& catalogues) {
        auto store = std::make_unique<kuvo::DBStore>(catalogues);
        store->Initializing();
        return store;
    }
    std::unique_ptr<kuvo::DBStore> Start() { return Start(ShippedCatalogues().View()); }

    // With exceptions switched off, text that is not valid JSON comes back as a discarded value
    // instead of throwing, so a test can assert on it.
    static nlohmann::json Stored(std::string_view key) {
        return nlohmann::json::parse(engine::PlayerPrefs::GetString(key), nullptr, false);
    }
    size_t WritesOf(std::string_view key) const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise, so repeated writes of one key are all
        // counted.
        for (const std::string& w : writes) n += (w == key);
        return n;
    }
    // Matches any part of a message, so a test can name the telling words without spelling out the
    // full text.
    bool HasErrorContaining(std::string_view part) const {
        for (const std::string& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    bool HasWarningContaining(std::string_view part) const {
        for (const std::string& e : warnings)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    int64_t now = 0;
    int sink = 0;
    // One entry per write, in order and with duplicates. The fixture does not clear it between
    // starts, so a test counting later writes must clear it or compare against an earlier count.
    std::vector<std::string> writes;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

}  // namespace db_test

/*
 * Tests DBStore's life cycle over stored prefs: first start, restart, damaged or differing text,
 * the new-day checks, merging of grown catalogues, and which actions save. Most tests start a
 * store on small catalogues, change the records, the stored text or the fixture's clock, and start
 * another one to see what it makes of them. The fixture's writes list shows the keys written and
 * in what order, and errors shows what was logged; both are cleared before the part under test
 * where earlier steps would blur the result.
 */
#include "game/core/db/DBStore.h"
#include "game/core/serialization/RecordJson.h"

#include "tests/game/core/db/DBTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using db_test::HOUR;
using db_test::StoreFixture;
using engine::Clock;
using engine::PlayerPrefs;
using namespace kuvo;

namespace {

const std::string SUBTYPES_NONE =
    R"("LoginType":0,"LevelType":0,"CurrencyType":0,"BoosterType":0,"ChestType":0,"CharacterType":0,"EnemyType":0,"BossType":0)";

// Stored text for the small catalogues: two pages with levels 1, 2 and 3, no stars, and level 1 as
// the highest reached. It is compared as a string, so member order counts as well.
std::string ExpectedMap() {
    return R"({"MaxLevelReached":1,"LstMapDB":[)"
           R"({"MapID":1,"LstLevelDB":[{"LevelID":1,"StarReceived":0},{"LevelID":2,"StarReceived":0}]},)"
           R"({"MapID":2,"LstLevelDB":[{"LevelID":3,"StarReceived":0}]}]})";
}

// The inventory after the first character was granted, not as first built: character 1 is unlocked
// with amount 1 and is also the selected one. The moment of the start appears once, as the
// recovery tick of the second currency, which begins with 5.
std::string ExpectedInventory(int64_t now) {
    return R"({"CurrencyItemDB":{"InventoryType":1,"LstItem":[)"
           R"({"ItemID":1,"Amount":0,"CurrencyType":1,"ElapsedRecoveryTime":0.0,"LastRecoveryTick":0},)"
           R"({"ItemID":2,"Amount":5,"CurrencyType":2,"ElapsedRecoveryTime":300.0,"LastRecoveryTick":)" +
           std::to_string(now) +
           R"(}]},)"
           R"("BoosterItemDB":{"InventoryType":2,"LstItem":[{"ItemID":1,"Amount":0,"BoosterType":1}]},)"
           R"("ShardItemDB":{"InventoryType":3,"LstItem":[{"ItemID":1,"Amount":0,"ShardType":1,"RandomItemType":1},)"
           R"({"ItemID":2,"Amount":0,"ShardType":10,"RandomItemType":2}]},)"
           R"("EventItemDB":{"InventoryType":4,"LstItem":[]},)"
           R"("CharacterItemDB":{"InventoryType":5,"LstItem":[)"
           R"({"ItemID":1,"Amount":1,"CharacterType":1,"GroupType":1,"Unlock":true},)"
           R"({"ItemID":2,"Amount":0,"CharacterType":5,"GroupType":2,"Unlock":false}]},)"
           R"("ChestItemDB":{"InventoryType":6,"LstItem":[{"ItemID":1,"Amount":0,"ChestType":1,"LstRewardChestDB":[)"
           R"({"ItemRewardID":1,"OpenedAmount":0},{"ItemRewardID":2,"OpenedAmount":0}]}]},)"
           R"("CharSelectedDB":{"InventoryType":5,"CharacterType":1,"GroupType":1}})";
}

// The first login completes day 1 and stamps it with the start's moment; day 2 stays untouched
// with tick 0.
std::string ExpectedDaily(int64_t now) {
    return R"({"Ticks":)" + std::to_string(now) + R"(,"LstDayReward":[)"
           R"({"Id":1,"Completed":true,"Claimed":false,"TickLogin":)" + std::to_string(now) + R"(},)"
           R"({"Id":2,"Completed":false,"Claimed":false,"TickLogin":0}]})";
}

// Text of the mission record after a first start. The daily counters hold the login alone, while
// the totals hold the first character's unlock and then the login. Tests that read
// LstTotalProgressDB[0] depend on the unlock coming first.
std::string ExpectedMission(int64_t now) {
    const std::string login =
        R"("LoginType":1,"LevelType":0,"CurrencyType":0,"BoosterType":0,"ChestType":0,"CharacterType":0,"EnemyType":0,"BossType":0)";
    const std::string carrot =
        R"("LoginType":0,"LevelType":0,"CurrencyType":0,"BoosterType":0,"ChestType":0,"CharacterType":0,"EnemyType":1,"BossType":0)";
    const std::string level =
        R"("LoginType":0,"LevelType":1,"CurrencyType":0,"BoosterType":0,"ChestType":0,"CharacterType":0,"EnemyType":0,"BossType":0)";
    const std::string vorla =
        R"("LoginType":0,"LevelType":0,"CurrencyType":0,"BoosterType":0,"ChestType":0,"CharacterType":1,"EnemyType":0,"BossType":0)";
    return R"({"Ticks":)" + std::to_string(now) + R"(,"LstMissionTypeDB":[)"
           R"({"MissionType":1,"LstQuest":[)"
           R"({"QuestID":1,"QuestType":2,"CollectionType":1,"LstRequest":[{"RequestID":1,"Claimed":false}],)" + login + "},"
           R"({"QuestID":2,"QuestType":2,"CollectionType":8,"LstRequest":[{"RequestID":1,"Claimed":false}],)" + carrot + "}]},"
           R"({"MissionType":2,"LstQuest":[)"
           R"({"QuestID":1,"QuestType":1,"CollectionType":6,"LstRequest":[{"RequestID":1,"Claimed":false},{"RequestID":2,"Claimed":false}],)" +
           level + "}]}],"
           R"("LstDailyProgressDB":[{"Progress":1,"QuestType":2,"CollectionType":1,)" + login + "}],"
           R"("LstTotalProgressDB":[{"Progress":1,"QuestType":2,"CollectionType":5,)" + vorla + "},"
           R"({"Progress":1,"QuestType":2,"CollectionType":1,)" + login + "}]}";
}

// Login count from the running totals, which outlive the daily renewal; 0 when no login was
// counted.
int LoginDays(const MissionDB& mission) {
    for (const ProgressQuestDB& counter : mission.LstTotalProgressDB)
        if (counter.CollectionType == CollectionType::Login) return counter.Progress;
    return 0;
}

class DBStoreTest : public StoreFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, since this one builds on its clock, writes and errors.
        StoreFixture::SetUp();
        catalogues = db_test::MakeCatalogues();
        ASSERT_TRUE(catalogues->problems.empty());
    }
    // Gives a new store over whatever the prefs hold, so a second call within a test plays a
    // restart of the game.
    std::unique_ptr<DBStore> StartSmall() { return Start(catalogues->View()); }

    std::unique_ptr<DataStoreCatalogues> catalogues;
};

// ---- first start ------------------------------------------------------------------------------

TEST_F(DBStoreTest, FirstStartWritesEveryRecordInOrderWithItsFirstRunContent) {
    auto store = StartSmall();

    const std::vector<std::string> order = {
        "MAP_SCROLLING", "INVENTORY", "DAILY_REWARD", "MISSION",   // missing records, in start-up order
        "MISSION", "INVENTORY", "FREE_INITIALIZED",                // the first character's grant
        "DAILY_REWARD", "MISSION"};                                // the two new-day checks
    // Nine writes for five keys: MISSION is written three times, INVENTORY and DAILY_REWARD twice,
    // the other two once. A step moved within the start-up shows here even when the final texts
    // stay the same.
    EXPECT_EQ(writes, order);
    EXPECT_EQ(PlayerPrefs::GetString("MAP_SCROLLING"), ExpectedMap());
    EXPECT_EQ(PlayerPrefs::GetString("INVENTORY"), ExpectedInventory(now));
    EXPECT_EQ(PlayerPrefs::GetString("DAILY_REWARD"), ExpectedDaily(now));
    EXPECT_EQ(PlayerPrefs::GetString("MISSION"), ExpectedMission(now));
    EXPECT_EQ(PlayerPrefs::GetString("FREE_INITIALIZED"), "True");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DBStoreTest, SecondStartOnTheSameDayLoadsEverythingAndWritesNothing) {
    // The returned store is dropped at once, leaving just the prefs for the next start.
    StartSmall();
    // The order matters below: index 1 is the inventory and index 3 the missions.
    const std::vector<std::string> keys = {"MAP_SCROLLING", "INVENTORY", "DAILY_REWARD", "MISSION", "FREE_INITIALIZED"};
    std::vector<std::string> before;
    for (const auto& key : keys) before.push_back(PlayerPrefs::GetString(key));
    writes.clear();

    now += 5 * HOUR;   // 15:00, same UTC date
    auto store = StartSmall();

    // Loading must not rewrite a record, not even with the same text.
    EXPECT_TRUE(writes.empty());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(PlayerPrefs::GetString(keys[i]), before[i]) << keys[i];
    // The held records are the stored ones.
    EXPECT_EQ(EncodeRecord(store->INVENTORY()), before[1]);
    EXPECT_EQ(EncodeRecord(store->MISSION()), before[3]);
    EXPECT_TRUE(store->FREE_INITIALIZED());
}

TEST_F(DBStoreTest, TicksSurviveAsExactSixtyFourBitIntegers) {
    // The last tick of year 9999 is far beyond what a double holds exactly.
    now = 3'155'378'975'999'999'999;
    StartSmall();
    const nlohmann::json daily = Stored("DAILY_REWARD");
    // Rules out a tick stored as a floating-point number. A double holds whole numbers exactly up
    // to about 9.0e15, and this tick is near 3.2e18.
    ASSERT_TRUE(daily["Ticks"].is_number_integer());
    EXPECT_EQ(daily["Ticks"].get<int64_t>(), now);
    // The second start reads the tick back from the text, which covers decoding as well as
    // encoding.
    auto again = StartSmall();
    EXPECT_EQ(again->DAILY_REWARD().LstDayReward[0].TickLogin, now);
}

TEST_F(DBStoreTest, ShippedContentGivesAPlayableFirstStart) {
    auto store = Start();
    const DataStoreCatalogues& shipped = db_test::ShippedCatalogues();
    ASSERT_TRUE(shipped.problems.empty()) << shipped.problems.front();
    // One entry per catalogue item of each kind, however the content grows.
    const auto authored = [&](InventoryType kind) {
        const ItemsInventoryDataSO* items = shipped.inventoryDataSO.GetInventoryDataSO(kind);
        // A kind without a list in the content counts as zero entries, the same as an empty list.
        return items != nullptr ? items->LstItem.size() : 0u;
    };
    InventoryDB& inventory = store->INVENTORY();
    EXPECT_EQ(inventory.CurrencyItemDB.LstItem.size(), authored(InventoryType::CurrencyItem));
    EXPECT_EQ(inventory.BoosterItemDB.LstItem.size(), authored(InventoryType::BoosterItem));
    EXPECT_EQ(inventory.ShardItemDB.LstItem.size(), authored(InventoryType::ShardItem));
    EXPECT_EQ(inventory.EventItemDB.LstItem.size(), authored(InventoryType::EventItem));
    EXPECT_EQ(inventory.CharacterItemDB.LstItem.size(), authored(InventoryType::CharacterItem));
    EXPECT_EQ(inventory.ChestItemDB.LstItem.size(), authored(InventoryType::ChestItem));
    EXPECT_GT(inventory.CharacterItemDB.LstItem.size(), 0u);
    EXPECT_EQ(inventory.GetCurrency(CurrencyItemType::Energy)->Amount, 5);
    EXPECT_EQ(inventory.CharSelectedDB.CharacterType, CharacterItemType::Vorla);
    for (const ChestItemDB& chest : inventory.ChestItemDB.LstItem) EXPECT_FALSE(chest.LstRewardChestDB.empty());

    const MapScrollingDB& map = store->MAP_SCROLLING();
    const std::vector<MapDataSO>& pages = shipped.mapScrollingDataSO.LstMapData;
    ASSERT_FALSE(pages.empty());
    // Sizes are asserted before the loops, which index both sides with the same number.
    ASSERT_EQ(map.LstMapDB.size(), pages.size());
    for (size_t page = 0; page < pages.size(); ++page) {
        EXPECT_EQ(map.LstMapDB[page].MapID, pages[page].MapID);
        ASSERT_EQ(map.LstMapDB[page].LstLevelDB.size(), pages[page].LstLevelData.size());
        for (size_t i = 0; i < pages[page].LstLevelData.size(); ++i)
            EXPECT_EQ(map.LstMapDB[page].LstLevelDB[i].LevelID, pages[page].LstLevelData[i].LevelID);
    }
    ASSERT_FALSE(shipped.dailyRewardDataSO.LstDay.empty());
    EXPECT_EQ(store->DAILY_REWARD().LstDayReward.size(), shipped.dailyRewardDataSO.LstDay.size());
    EXPECT_TRUE(store->DAILY_REWARD().LstDayReward[0].Completed);

    MissionTypeDB* daily = store->MISSION().FindMissionTypeDB(MissionType::Daily);
    ASSERT_NE(daily, nullptr);
    // The fixed daily quests plus the random draw, of what a player without stars qualifies for.
    const MissionTypeDataSO* dailySO = shipped.missionDataSO.GetMissionTypeSO(MissionType::Daily);
    ASSERT_NE(dailySO, nullptr);
    // Works out how many daily quests to expect from the content itself, so the test still holds
    // when quests are added.
    size_t fixed = 0, pool = 0, drawable = 0;
    for (const auto& quest : dailySO->LstQuest) {
        // A quest can be offered when at least one of its requests is enabled and needs no stars.
        const bool offered = std::any_of(quest->LstRequest.begin(), quest->LstRequest.end(),
                                         [](const RequestData& r) { return r.EnableQuest && r.TotalStarNeed <= 0; });
        if (quest->ResetDaily) {
            // Adds 1 for an offered quest and 0 otherwise.
            fixed += offered;
        } else {
            // The pool counts the quests that aren't reset daily, offered or not; drawable counts
            // just those a new player can get.
            pool += 1;
            drawable += offered;
        }
    }
    // The draw is limited by the smallest number: an amount of 3 with 5 in the pool and 2 drawable
    // gives 2. Raising the amount to at least 0 before the cast keeps a negative one from becoming
    // a huge size_t.
    const size_t random = std::min({drawable, pool, static_cast<size_t>(std::max(shipped.missionDataSO.amountDailyRandom, 0))});
    EXPECT_GT(fixed + random, 0u);
    EXPECT_EQ(daily->LstQuest.size(), fixed + random);
    // A daily quest enters the record with a single request, however many its catalogue entry
    // lists.
    for (const QuestDB& quest : daily->LstQuest) EXPECT_EQ(quest.LstRequest.size(), 1u);
    EXPECT_NE(store->MISSION().FindMissionTypeDB(MissionType::Achievement), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- unreadable stored text -------------------------------------------------------------------

// The name the unreadable text is kept under at the fixture's moment (2026-03-02 10:00:00 UTC).
std::string KeptAside(std::string_view key, int copy = 1) {
    std::string name = std::string(key) + ".corrupt-20260302T100000Z";
    // The first copy has no number; copy 2 of INVENTORY ends in "100000Z-2".
    if (copy > 1) name += "-" + std::to_string(copy);
    return name;
}

// A record's key and the text put in its place, which the store must refuse to read.
struct CorruptCase {
    const char* key;
    const char* text;
};

class DBStoreCorruptTest : public DBStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(DBStoreCorruptTest, UnreadableRecordStartsAgainFromFirstRunContent) {
    // Writes a complete set of records first, so that exactly one of them is damaged afterwards.
    StartSmall();
    const CorruptCase c = GetParam();
    PlayerPrefs::SetString(c.key, c.text);
    errors.clear();

    auto store = StartSmall();

    EXPECT_TRUE(HasErrorContaining(std::string("Error: the stored ") + c.key)) << c.key;
    EXPECT_TRUE(HasErrorContaining("kept as " + KeptAside(c.key))) << c.key;
    // The refused text is kept unchanged under the new name, so nothing the player had is thrown
    // away.
    EXPECT_EQ(PlayerPrefs::GetString(KeptAside(c.key)), c.text);
    // Every record reads back whole, and the rebuilt one holds first-run content.
    std::string error;
    // Decoded into separate objects from the stored text, so the checks cover what was written and
    // not just what the store holds in memory.
    MapScrollingDB map;
    InventoryDB inventory;
    DailyRewardDB daily;
    MissionDB mission;
    ASSERT_TRUE(store->TryLoadDataByKey("MAP_SCROLLING", map, error)) << error;
    ASSERT_TRUE(store->TryLoadDataByKey("INVENTORY", inventory, error)) << error;
    ASSERT_TRUE(store->TryLoadDataByKey("DAILY_REWARD", daily, error)) << error;
    ASSERT_TRUE(store->TryLoadDataByKey("MISSION", mission, error)) << error;
    EXPECT_EQ(EncodeRecord(map), ExpectedMap());
    EXPECT_EQ(EncodeRecord(inventory), ExpectedInventory(now));   // still with a playable character
    EXPECT_EQ(EncodeRecord(daily), ExpectedDaily(now));
    // The mission record is checked by its tick and its daily quests, not by its whole text: when
    // another record was damaged, its counters may carry on from the first start.
    EXPECT_EQ(mission.Ticks, now);
    EXPECT_EQ(store->MISSION().FindMissionTypeDB(MissionType::Daily)->LstQuest.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetString("FREE_INITIALIZED"), "True");
}

// Two kinds of damage: text that isn't complete JSON, and valid JSON of the wrong shape, such as a
// number given as text, a fractional tick, an object where a list belongs or an enum given by
// name. For the flag, a word that is neither true nor false does the same.
INSTANTIATE_TEST_SUITE_P(
    EveryRecord, DBStoreCorruptTest,
    ::testing::Values(CorruptCase{"MAP_SCROLLING", R"({"MaxLevelReached":4,"LstMapDB":[{"MapID":1,"LstLev)"},
                      CorruptCase{"MAP_SCROLLING", R"({"MaxLevelReached":"4","LstMapDB":[]})"},
                      CorruptCase{"INVENTORY", R"({"CurrencyItemDB":{"InventoryType":1,"LstItem":[{"ItemID":1,"Amount":"777"}]}})"},
                      CorruptCase{"INVENTORY", "[1,2,3]"},
                      CorruptCase{"DAILY_REWARD", R"({"Ticks":1.5,"LstDayReward":[]})"},
                      CorruptCase{"DAILY_REWARD", R"({"Ticks":0,"LstDayReward":{"Id":1}})"},
                      CorruptCase{"MISSION", R"({"Ticks":0,"LstMissionTypeDB":[{"MissionType":"Weekly"}]})"},
                      CorruptCase{"MISSION", "not json at all"},
                      CorruptCase{"FREE_INITIALIZED", "maybe"}));

// Stored records are read member by member: what the text holds is kept, whatever it lacks or
// holds besides. The small catalogues' player, with 777 stars, a level won and a mission counted.
struct MemberCase {
    const char* name;
    const char* key;
    // Changes the parsed record in place. The ordered JSON type keeps the untouched members in
    // their stored order.
    std::function<void(nlohmann::ordered_json&)> edit;
    // Runs on the restarted store, after the checks that are common to all the cases.
    std::function<void(DBStore&)> expectKept;
};

class DBStoreMemberTest : public DBStoreTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(DBStoreMemberTest, StoredRecordKeepsWhatItHolds) {
    {
        // The block ends this store before the stored text is edited below.
        auto store = StartSmall();
        store->INVENTORY().GetCurrency(CurrencyItemType::Star)->Amount = 777;
        store->INVENTORY().Save();
        // Three stars on level 1 also open level 2, hence the highest level of 2 expected after
        // the restart.
        store->MAP_SCROLLING().SaveMapLevel(1, 3, nullptr);
        // The key is filled by position: the six empty braces skip the sub-types that stand before
        // the enemy.
        store->MISSION().AddProgress(4, ProgressKey{QuestType::Collected, CollectionType::Enemy, {}, {}, {}, {}, {}, {},
                                                    EnemyType::Carrot});
    }
    const MemberCase c = GetParam();
    nlohmann::ordered_json stored = nlohmann::ordered_json::parse(PlayerPrefs::GetString(c.key));
    c.edit(stored);
    PlayerPrefs::SetString(c.key, stored.dump());
    errors.clear();
    writes.clear();

    auto store = StartSmall();

    EXPECT_TRUE(errors.empty()) << errors.front();
    // A copy under this name would mean that the edited record was taken for damaged and rebuilt.
    EXPECT_FALSE(PlayerPrefs::HasKey(KeptAside(c.key)));
    // Checked whichever record was edited, so a loss in one of the others is noticed too.
    EXPECT_EQ(store->INVENTORY().GetCurrency(CurrencyItemType::Star)->Amount, 777);
    EXPECT_EQ(store->MAP_SCROLLING().MaxLevelReached, 2);
    EXPECT_EQ(store->MAP_SCROLLING().LstMapDB[0].LstLevelDB[0].StarReceived, 3);
    c.expectKept(*store);
}

using Json = nlohmann::ordered_json;
// For cases in which the common checks already say everything.
const auto NOTHING_MORE = [](DBStore&) {};

// Extra members are tried at the top, in a nested record and in a list entry; missing ones at the
// same depths. The last case renames MaxLevelReached to lower case, and the common check for level
// 2 passes only if names are matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Members, DBStoreMemberTest,
    ::testing::Values(
        MemberCase{"UnknownMemberAtTheTop", "INVENTORY", [](Json& j) { j["Wardrobe"] = Json::array({1, 2}); }, NOTHING_MORE},
        MemberCase{"UnknownMemberInANestedRecord", "INVENTORY",
                   [](Json& j) { j["CharSelectedDB"]["Skin"] = 3; },
                   [](DBStore& s) { EXPECT_EQ(s.INVENTORY().CharSelectedDB.CharacterType, CharacterItemType::Vorla); }},
        MemberCase{"UnknownMemberInAListEntry", "INVENTORY",
                   [](Json& j) { j["CurrencyItemDB"]["LstItem"][0]["Sparkle"] = true; }, NOTHING_MORE},
        MemberCase{"MissingMemberInAListEntry", "INVENTORY",
                   [](Json& j) { j["CurrencyItemDB"]["LstItem"][1].erase("ElapsedRecoveryTime"); },
                   [](DBStore& s) {
                       // The entry itself survives with its 5, and just the erased member falls
                       // back, to 0 rather than to the 300 of a first start.
                       const CurrencyItemDB* energy = s.INVENTORY().GetCurrency(CurrencyItemType::Energy);
                       EXPECT_EQ(energy->Amount, 5);
                       EXPECT_EQ(energy->ElapsedRecoveryTime, 0.0f);   // a fresh entry's value
                   }},
        MemberCase{"MissingListTag", "INVENTORY", [](Json& j) { j["CurrencyItemDB"].erase("InventoryType"); },
                   [](DBStore& s) { EXPECT_EQ(s.INVENTORY().CurrencyItemDB.InventoryType, InventoryType::CurrencyItem); }},
        MemberCase{"MissingMemberAtTheTop", "INVENTORY", [](Json& j) { j.erase("CharSelectedDB"); },
                   [](DBStore& s) { EXPECT_EQ(s.INVENTORY().CharSelectedDB.CharacterType, CharacterItemType::None); }},
        MemberCase{"OlderSaveWithoutALaterField", "MISSION", [](Json& j) { j.erase("LstTotalProgressDB"); },
                   [](DBStore& s) {
                       // A list missing from the text comes back empty, while the daily counters
                       // beside it still hold the four carrots.
                       EXPECT_TRUE(s.MISSION().LstTotalProgressDB.empty());
                       const ProgressKey carrots{QuestType::Collected, CollectionType::Enemy, {}, {}, {}, {}, {}, {},
                                                 EnemyType::Carrot};
                       bool found = false;
                       for (const ProgressQuestDB& counter : s.MISSION().LstDailyProgressDB)
                           found = found || (counter.Matches(carrots) && counter.Progress == 4);
                       EXPECT_TRUE(found);
                   }},
        MemberCase{"NamesInAnotherCase", "MAP_SCROLLING",
                   [](Json& j) { j["maxlevelreached"] = j["MaxLevelReached"]; j.erase("MaxLevelReached"); }, NOTHING_MORE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBStoreTest, TwoCorruptionsInARowKeepTwoCopies) {
    StartSmall();
    // The first two damages happen at the same clock time and would share a name, so the second
    // copy gets a number. The third comes three hours later and gets a name of its own.
    PlayerPrefs::SetString("INVENTORY", "first damage");
    StartSmall();
    PlayerPrefs::SetString("INVENTORY", "second damage");
    StartSmall();
    now += 3 * HOUR;
    PlayerPrefs::SetString("INVENTORY", "third damage");
    StartSmall();

    EXPECT_EQ(PlayerPrefs::GetString(KeptAside("INVENTORY")), "first damage");
    EXPECT_EQ(PlayerPrefs::GetString(KeptAside("INVENTORY", 2)), "second damage");
    EXPECT_EQ(PlayerPrefs::GetString("INVENTORY.corrupt-20260302T130000Z"), "third damage");
    // Numbering starts anew with another moment, so the third text must not appear as copy 3 of
    // the first.
    EXPECT_FALSE(PlayerPrefs::HasKey(KeptAside("INVENTORY", 3)));
}

TEST_F(DBStoreTest, RecordsWrittenWithoutTheFlagGetTheFirstCharacterOnce) {
    StartSmall();
    // A start that wrote the records but not the flag, with the character still locked.
    auto broken = StartSmall();
    // Undoes the grant by hand: character locked, amount 0 and nobody selected.
    broken->INVENTORY().CharacterItemDB.LstItem[0].Unlock = false;
    broken->INVENTORY().CharacterItemDB.LstItem[0].Amount = 0;
    broken->INVENTORY().CharSelectedDB = {};
    // The edits above live in memory until this setter writes the record.
    broken->SetINVENTORY(broken->INVENTORY());
    // Without the flag the next start has to look at the character itself to decide whether a
    // grant is due.
    PlayerPrefs::DeleteKey("FREE_INITIALIZED");
    broken.reset();

    auto store = StartSmall();
    const CharacterItemDB& vorla = store->INVENTORY().CharacterItemDB.LstItem[0];
    EXPECT_TRUE(vorla.Unlock);
    EXPECT_EQ(store->INVENTORY().CharSelectedDB.CharacterType, CharacterItemType::Vorla);
    EXPECT_EQ(PlayerPrefs::GetString("FREE_INITIALIZED"), "True");
    // The first entry counts the first character's unlocks: one from the first start and one from
    // this repeated grant.
    EXPECT_EQ(store->MISSION().LstTotalProgressDB[0].Progress, 2);   // counted for the new unlock

    // With the character already owned, a lost flag grants nothing more.
    PlayerPrefs::DeleteKey("FREE_INITIALIZED");
    auto again = StartSmall();
    // Still 2: ownership is checked as well as the flag, so deleting the flag can't be used to
    // count another unlock.
    EXPECT_EQ(again->MISSION().LstTotalProgressDB[0].Progress, 2);
}

// ---- new-day checks ---------------------------------------------------------------------------

struct NewDayCase {
    const char* name;
    // Day 2 can complete on a later date just when day 1 has been claimed, so this decides between
    // the first two new-day outcomes.
    bool dayOneClaimed;
    bool allClaimed;
    int64_t offset;             // from the first start
    bool expectNewDay;
    // Means completed by the second start itself. It is false for AllClaimed, where day 2 was
    // complete beforehand.
    bool expectDayTwoCompleted;
};

class DBStoreNewDayTest : public DBStoreTest, public ::testing::WithParamInterface<NewDayCase> {};

TEST_P(DBStoreNewDayTest, DailyRewardAndMissionsFollowTheUtcDate) {
    const NewDayCase c = GetParam();
    const int64_t first = now;
    {
        auto store = StartSmall();
        DailyRewardDB& daily = store->DAILY_REWARD();
        if (c.dayOneClaimed || c.allClaimed) daily.LstDayReward[0].Claimed = true;
        // Sets day 2 to completed and claimed with the first start's tick, leaving nothing for a
        // new day to complete.
        if (c.allClaimed) daily.LstDayReward[1] = {2, true, true, first};
        store->SetDAILY_REWARD(daily);
        // Gives the daily counters something besides the login, so that the renewal has an entry
        // to drop.
        store->MISSION().AddProgressDB(4, QuestType::Collected, CollectionType::Enemy, CollectionLoginType::None,
                                       CollectionLevelType::None, CurrencyItemType::None, BoosterItemType::None,
                                       ChestItemType::None, GroupCharacterType::None, BossType::None, EnemyType::Carrot);
    }
    // Taken after the edits, as the exact texts that must survive when no new day begins.
    const std::string dailyBefore = PlayerPrefs::GetString("DAILY_REWARD");
    const std::string missionBefore = PlayerPrefs::GetString("MISSION");
    writes.clear();

    now = first + c.offset;
    auto store = StartSmall();

    if (!c.expectNewDay) {
        EXPECT_TRUE(writes.empty());
        EXPECT_EQ(PlayerPrefs::GetString("DAILY_REWARD"), dailyBefore);
        EXPECT_EQ(PlayerPrefs::GetString("MISSION"), missionBefore);
        // What follows describes a renewal and doesn't hold for these cases.
        return;
    }
    EXPECT_EQ(WritesOf("DAILY_REWARD"), 1u);
    EXPECT_EQ(WritesOf("MISSION"), 1u);   // one write for the whole daily renewal
    const DailyRewardDB& daily = store->DAILY_REWARD();
    EXPECT_EQ(daily.Ticks, now);
    // Day 2 is complete either because this start did it or because the setup had done so.
    EXPECT_EQ(daily.LstDayReward[1].Completed, c.expectDayTwoCompleted || c.allClaimed);
    // Three outcomes: the new moment when just completed, the first start's moment when the setup
    // filled it, and 0 while it is still open.
    EXPECT_EQ(daily.LstDayReward[1].TickLogin, c.expectDayTwoCompleted ? now : (c.allClaimed ? first : 0));
    EXPECT_EQ(daily.LstDayReward[0].TickLogin, first);   // an unclaimed day keeps its moment

    MissionDB& mission = store->MISSION();
    EXPECT_EQ(mission.Ticks, now);
    ASSERT_EQ(mission.LstDailyProgressDB.size(), 1u);   // yesterday's carrots are gone
    EXPECT_EQ(mission.LstDailyProgressDB[0].CollectionType, CollectionType::Login);
    EXPECT_EQ(mission.LstDailyProgressDB[0].Progress, 1);
    // The first start and this one. Logins are counted, not days gone by, so AllClaimed gives 2 as
    // well although 48 hours have passed.
    EXPECT_EQ(LoginDays(mission), 2);   // two login days in all
}

// The first start is at 10:00 UTC, so 13 hours stay within the date and 14 hours plus one tick
// just leave it. ClockSetBack lands on 04:00 of the day before: the date differs, but an earlier
// one must not count as a new day.
INSTANTIATE_TEST_SUITE_P(
    Days, DBStoreNewDayTest,
    ::testing::Values(
        NewDayCase{"SameDay", true, false, 13 * HOUR, false, false},               // 23:00 the same day
        NewDayCase{"NextDayAfterClaim", true, false, 14 * HOUR + 1, true, true},   // 00:00:00.0000001 next day
        NewDayCase{"NextDayUnclaimed", false, false, 24 * HOUR, true, false},
        NewDayCase{"AllClaimed", false, true, 48 * HOUR, true, false},
        NewDayCase{"ClockSetBack", true, false, -30 * HOUR, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBStoreTest, QuickRestartsAcrossUtcMidnightCountAsTwoDaysWhateverTheTimeZone) {
    // Nine hours ahead, both starts fall on the morning of 3 March, so a check by local date would
    // see a single day.
    const int64_t tokyo = 9 * HOUR;
    Clock::SetLocalOffsetOverride(&tokyo);
    now = Clock::FromDateTime({2026, 3, 2, 23, 59, 59, 900, 0});
    StartSmall();
    now += 2 * Clock::TICKS_PER_SECOND / 10;   // 00:00:00.1 UTC
    auto store = StartSmall();
    // Ends the override so that it doesn't carry over into other tests.
    Clock::SetLocalOffsetOverride(nullptr);
    // Day 1 was not claimed, so it keeps the first start's moment although the date has changed.
    EXPECT_EQ(store->DAILY_REWARD().LstDayReward[0].TickLogin, Clock::FromDateTime({2026, 3, 2, 23, 59, 59, 900, 0}));
    EXPECT_EQ(store->MISSION().Ticks, now);
    EXPECT_EQ(LoginDays(store->MISSION()), 2);
}

TEST_F(DBStoreTest, MissionCheckLaterInTheDayRenewsOnceAfterMidnight) {
    auto store = StartSmall();
    writes.clear();
    // The start has already counted today's login, so asking again on the same date changes
    // nothing.
    store->CheckLoginNewDayMission();
    EXPECT_TRUE(writes.empty());
    now += 20 * HOUR;   // past midnight, game still running
    // Asking about another mission type is enough to bring on the renewal; no restart is needed.
    EXPECT_FALSE(store->MISSION().OnCheckClaimMission(MissionType::Main));
    EXPECT_EQ(store->MISSION().Ticks, now);
    EXPECT_EQ(LoginDays(store->MISSION()), 2);
}

// ---- catalogue growth -------------------------------------------------------------------------

TEST_F(DBStoreTest, ContentAddedAfterTheFirstRunIsMergedOnLoad) {
    {
        auto store = StartSmall();
        // Leaves three stars on level 1 and level 2 as the highest reached, the progress that the
        // merge must keep.
        store->MAP_SCROLLING().SaveMapLevel(1, 3, nullptr);
        store->INVENTORY().ChestItemDB.LstItem[0].LstRewardChestDB[0].OpenedAmount = 4;
        // The opened amount was set directly on the record, which doesn't save by itself.
        store->INVENTORY().Save();
    }
    std::string items = db_test::SMALL_ITEMS;
    const std::string marker = R"("Weight":1,"RewardAmount":2})";
    // Inserts a third reward right behind the marked one. The marker must occur in SMALL_ITEMS
    // exactly as spelled here, since the position is worked out from it.
    items.insert(items.find(marker) + marker.size(),
                 R"(,{"RewardID":3,"ItemData":{"InventoryType":"BoosterItem","Type":"Speeberry"},"Weight":1,"RewardAmount":1})");
    // Grows the map in both ways: level 4 joins the existing page 2, and page 3 is new with level
    // 5.
    const char* map = R"({"LstMapData":[
        {"MapID":1,"LstLevelData":[{"LevelID":1},{"LevelID":2}]},
        {"MapID":2,"LstLevelData":[{"LevelID":3},{"LevelID":4}]},
        {"MapID":3,"LstLevelData":[{"LevelID":5}]}]})";
    auto grown = db_test::MakeCatalogues(items.c_str(), map);
    ASSERT_TRUE(grown->problems.empty()) << grown->problems.front();

    auto store = Start(grown->View());

    const MapScrollingDB& record = store->MAP_SCROLLING();
    ASSERT_EQ(record.LstMapDB.size(), 3u);
    EXPECT_EQ(record.LstMapDB[0].LstLevelDB[0].StarReceived, 3);   // progress kept
    EXPECT_EQ(record.MaxLevelReached, 2);
    ASSERT_EQ(record.LstMapDB[1].LstLevelDB.size(), 2u);
    EXPECT_EQ(record.LstMapDB[1].LstLevelDB[1].LevelID, 4);
    EXPECT_EQ(record.LstMapDB[2].LstLevelDB[0].LevelID, 5);
    const auto& rewards = store->INVENTORY().ChestItemDB.LstItem[0].LstRewardChestDB;
    ASSERT_EQ(rewards.size(), 3u);
    // The old reward keeps its count of 4, and the new one is added behind the existing two.
    EXPECT_EQ(rewards[0].OpenedAmount, 4);
    EXPECT_EQ(rewards[2].ItemRewardID, 3);
    // The merged records are what is stored.
    EXPECT_EQ(PlayerPrefs::GetString("MAP_SCROLLING"), EncodeRecord(record));
    // Equal texts show that the merge was written back and isn't just held in memory.
    EXPECT_EQ(PlayerPrefs::GetString("INVENTORY"), EncodeRecord(store->INVENTORY()));
}

// ---- saving -----------------------------------------------------------------------------------

TEST_F(DBStoreTest, MutationsSaveTheirRecordAndNamedExceptionsDoNot) {
    auto store = StartSmall();
    // One action and the key it must save. The steps share a store and run in the listed order, so
    // a later step sees what an earlier one removed or added.
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* savedKey;   // nullptr: must not write
    };
    InventoryDB& inventory = store->INVENTORY();
    MissionDB& mission = store->MISSION();
    const QuestDataSO& mainQuest = *catalogues->missionDataSO.GetMissionTypeSO(MissionType::Main)->LstQuest[0];
    const std::vector<Step> steps = {
        {"InventoryDB::Save", [&] { inventory.Save(); }, "INVENTORY"},
        {"GetItemInDB finding", [&] { inventory.GetItemInDB<BoosterItemDB>(InventoryType::BoosterItem, {}, BoosterItemType::Speeberry); }, nullptr},
        {"GetItemInDB creating", [&] {
             inventory.CurrencyItemDB.LstItem.pop_front();   // drop Star so that the lookup creates it
             inventory.GetCurrency(CurrencyItemType::Star);
         }, "INVENTORY"},
        {"GetItem creating without action", [&] {
             // Emptied so that the lookup has to create the entry. Done through the item list
             // itself, this doesn't save, unlike the lookup through the inventory above.
             inventory.ShardItemDB.LstItem.clear();
             inventory.ShardItemDB.GetItem(InventoryType::ShardItem, {}, {}, ShardItemType::VorlaShard, {}, {}, {});
         }, nullptr},
        {"SaveMapLevel", [&] { store->MAP_SCROLLING().SaveMapLevel(3, 0, nullptr); }, "MAP_SCROLLING"},
        {"AddProgressDB", [&] { mission.AddProgress(1, ProgressKey{QuestType::Used, CollectionType::Chest}); }, "MISSION"},
        {"GetProgressDB", [&] { mission.GetProgressDB(MissionType::Main, QuestType::Complete, CollectionType::Level, mainQuest); }, "MISSION"},
        {"GetMissionTypeDB building", [&] {
             // Drops the Main entry so that the next call has to build it from the catalogue;
             // building alone must not write.
             mission.LstMissionTypeDB.pop_back();
             mission.GetMissionTypeDB(MissionType::Main);
         }, nullptr},
        {"ResetDailyMission", [&] { store->ResetDailyMission(); }, "MISSION"},
        {"DAILY_REWARD setter", [&] { store->SetDAILY_REWARD(store->DAILY_REWARD()); }, "DAILY_REWARD"},
        {"FREE_INITIALIZED once true", [&] { store->SetFREE_INITIALIZED(false); }, nullptr},
    };
    for (const Step& step : steps) {
        // Cleared per step, so that a write is charged to the action that caused it.
        writes.clear();
        step.act();
        if (step.savedKey == nullptr) {
            EXPECT_TRUE(writes.empty()) << step.name;
        } else {
            // Comparing the whole list catches a second write or one to another record, not just a
            // missing save.
            EXPECT_EQ(writes, std::vector<std::string>{step.savedKey}) << step.name;
        }
    }
    // The attempt to set the flag back to false changed nothing, neither by a write nor in the
    // stored value.
    EXPECT_EQ(PlayerPrefs::GetString("FREE_INITIALIZED"), "True");
}

}  // namespace

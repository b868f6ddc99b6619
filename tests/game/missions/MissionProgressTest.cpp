/*
 * Checks how reported game events become mission progress, when that progress can be claimed, and
 * how the day's quests are picked. A report to MissionProgressHandler is turned into a
 * ProgressKey, and the mission record adds the amount to the matching counter in both its daily
 * and its total list. These tests must call StartWith first, because it builds the catalogues,
 * starts the store on them and empties the logs that the assertions read. The selection tests need
 * no store: they assemble a small catalogue from JSON text, seed the engine's random generator and
 * call SelectDailyQuests directly.
 */
#include "game/missions/MissionProgressHandler.h"

#include "tests/game/core/db/DBTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using db_test::StoreFixture;
using namespace kuvo;

namespace {

// Leaves every subtype field at its default. The caller sets the one that belongs to the
// collection type, such as CurrencyType for Currency.
ProgressKey Key(QuestType quest, CollectionType collection) {
    ProgressKey key;
    key.QuestType = quest;
    key.CollectionType = collection;
    return key;
}

// Searches with the key's own Matches rule rather than comparing all fields, and returns the first
// hit or null. The pointer leads into the record's list, so look it up again after a report
// instead of keeping it.
const ProgressQuestDB* FindCounter(const std::deque<ProgressQuestDB>& list, const ProgressKey& key) {
    for (const ProgressQuestDB& counter : list)
        if (counter.Matches(key)) return &counter;
    return nullptr;
}

// A store on the small catalogues plus the LevelByCharacter quests of the completion rule.
constexpr const char* LEVEL_BY_CHARACTER_MISSIONS = R"({"amountDailyRandom":0,"LstMission":[
 {"MissionType":"Daily","LstQuest":[
   {"QuestID":1,"ResetDaily":true,"QuestType":"Complete","CollectionType":"LevelByCharacter","CharacterType":"Grindle",
    "LstRequest":[{"RequestID":1,"RequestAmount":12,"EnableQuest":true}]}]},
 {"MissionType":"Achievement","LstQuest":[
   {"QuestID":1,"QuestType":"Complete","CollectionType":"LevelByCharacter","CharacterType":"Kappo",
    "LstRequest":[{"RequestID":1,"RequestAmount":20,"EnableQuest":true},{"RequestID":2,"RequestAmount":30,"EnableQuest":true}]}]}]})";

class MissionProgressTest : public StoreFixture {
protected:
    // Starts a store on the given mission JSON and the small versions of the other catalogues. A
    // catalogue problem stops it before the store exists, with the first problem as the message.
    void StartWith(const char* missions = db_test::SMALL_MISSIONS) {
        catalogues = db_test::MakeCatalogues(db_test::SMALL_ITEMS, db_test::SMALL_MAP, db_test::SMALL_DAILY, missions);
        ASSERT_TRUE(catalogues->problems.empty()) << catalogues->problems.front();
        store = Start(catalogues->View());
        // Starting a store already records the first login. Emptying the three logs afterwards
        // lets a test see only what its own reports wrote or logged.
        writes.clear();
        errors.clear();
        warnings.clear();
    }
    // Reads through the store, so it may be used only after StartWith.
    MissionDB& Mission() { return store->MISSION(); }

    // Declared before the store, so it is destroyed after it: the store was started on a view of
    // these catalogues.
    std::unique_ptr<DataStoreCatalogues> catalogues;
    std::unique_ptr<DBStore> store;
};

// One kind of report and the counter it should reach. `expected` is the counter's value after the
// report, not the amount added, which matters for the login row.
struct CountRow {
    const char* name;
    std::function<void()> report;
    ProgressKey key;
    int expected;
};

TEST_F(MissionProgressTest, EveryFeederCountsIntoItsKeyInBothLists) {
    StartWith();
    // Builds a key and lets `set` fill in its one subtype field, so each row can state its key in
    // a single expression.
    const auto key = [](QuestType q, CollectionType c, auto set) {
        ProgressKey k = Key(q, c);
        set(k);
        return k;
    };
    using K = ProgressKey&;
    // Every row has a different key, so no row adds to another's counter. Characters are counted
    // by family: Grindle3 counts for Grindle, Kappo2 for Kappo and Vorla4 for Vorla. The login row
    // calls AddProgress directly and expects 2, one from the store's start and one from its own
    // report.
    const std::vector<CountRow> rows = {
        {"CollectedCharacter", [] { MissionProgressHandler::AddCollected(CharacterItemType::Grindle3, 2); },
         key(QuestType::Collected, CollectionType::Character, [](K k) { k.CharacterType = GroupCharacterType::Grindle; }), 2},
        {"CollectedEnemy", [] { MissionProgressHandler::AddCollected(EnemyType::Tomato, 5); },
         key(QuestType::Collected, CollectionType::Enemy, [](K k) { k.EnemyType = EnemyType::Tomato; }), 5},
        {"CollectedBoss", [] { MissionProgressHandler::AddCollected(BossType::VolcanoCrab, 1); },
         key(QuestType::Collected, CollectionType::Boss, [](K k) { k.BossType = BossType::VolcanoCrab; }), 1},
        {"CollectedCurrency", [] { MissionProgressHandler::AddCollected(CurrencyItemType::Gem, 5); },
         key(QuestType::Collected, CollectionType::Currency, [](K k) { k.CurrencyType = CurrencyItemType::Gem; }), 5},
        {"CollectedBooster", [] { MissionProgressHandler::AddCollected(BoosterItemType::Mushize, 1); },
         key(QuestType::Collected, CollectionType::Booster, [](K k) { k.BoosterType = BoosterItemType::Mushize; }), 1},
        {"CollectedChest", [] { MissionProgressHandler::AddCollected(ChestItemType::Epic, 1); },
         key(QuestType::Collected, CollectionType::Chest, [](K k) { k.ChestType = ChestItemType::Epic; }), 1},
        {"UsedCurrency", [] { MissionProgressHandler::AddUsed(CurrencyItemType::Gem, 3); },
         key(QuestType::Used, CollectionType::Currency, [](K k) { k.CurrencyType = CurrencyItemType::Gem; }), 3},
        {"UsedBooster", [] { MissionProgressHandler::AddUsed(BoosterItemType::Speeberry, 1); },
         key(QuestType::Used, CollectionType::Booster, [](K k) { k.BoosterType = BoosterItemType::Speeberry; }), 1},
        {"UsedChest", [] { MissionProgressHandler::AddUsed(ChestItemType::Rare, 1); },
         key(QuestType::Used, CollectionType::Chest, [](K k) { k.ChestType = ChestItemType::Rare; }), 1},
        {"CraftedCharacter", [] { MissionProgressHandler::AddCrafted(CharacterItemType::Kappo2, 1); },
         key(QuestType::Crafted, CollectionType::Character, [](K k) { k.CharacterType = GroupCharacterType::Kappo; }), 1},
        {"CraftedBooster", [] { MissionProgressHandler::AddCrafted(BoosterItemType::Wooway, 3); },
         key(QuestType::Crafted, CollectionType::Booster, [](K k) { k.BoosterType = BoosterItemType::Wooway; }), 3},
        {"CompletedLevel", [] { MissionProgressHandler::AddCompletedLevel(CollectionType::Level, 7); },
         key(QuestType::Complete, CollectionType::Level, [](K k) { k.LevelType = CollectionLevelType::Level; }), 7},
        {"CollectedLevelByCharacter",
         [] { MissionProgressHandler::AddCollectedLevelByCharacter(CollectionType::LevelByCharacter, CharacterItemType::Vorla4, 1); },
         key(QuestType::Collected, CollectionType::LevelByCharacter, [](K k) { k.CharacterType = GroupCharacterType::Vorla; }), 1},
        {"Login", [this, &key] { Mission().AddProgress(1, key(QuestType::Collected, CollectionType::Login, [](K k) { k.LoginType = CollectionLoginType::Login; })); },
         key(QuestType::Collected, CollectionType::Login, [](K k) { k.LoginType = CollectionLoginType::Login; }), 2},
    };
    for (const CountRow& row : rows) {
        // Cleared for each row, because a report must save the MISSION record exactly once
        // although it changes two lists.
        writes.clear();
        row.report();
        EXPECT_EQ(writes, std::vector<std::string>{"MISSION"}) << row.name;
        // Looked up only after the report, since a key's first report is what puts its counter
        // into the lists.
        const ProgressQuestDB* daily = FindCounter(Mission().LstDailyProgressDB, row.key);
        const ProgressQuestDB* total = FindCounter(Mission().LstTotalProgressDB, row.key);
        ASSERT_NE(daily, nullptr) << row.name;
        ASSERT_NE(total, nullptr) << row.name;
        // The login of the first start is already in both lists.
        EXPECT_EQ(daily->Progress, row.expected) << row.name;
        EXPECT_EQ(total->Progress, row.expected) << row.name;
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

// Amounts are summed (5 + 4 = 9), but a level counter keeps its maximum: 7 followed by 3 stays 7,
// where a sum would give 10 and the latest value 3.
TEST_F(MissionProgressTest, SameKeyAddsUpAndLevelsKeepTheHighest) {
    StartWith();
    MissionProgressHandler::AddCollected(CurrencyItemType::Gem, 5);
    MissionProgressHandler::AddCollected(CurrencyItemType::Gem, 4);
    MissionProgressHandler::AddCompletedLevel(CollectionType::Level, 7);
    MissionProgressHandler::AddCompletedLevel(CollectionType::Level, 3);
    ProgressKey gem = Key(QuestType::Collected, CollectionType::Currency);
    gem.CurrencyType = CurrencyItemType::Gem;
    ProgressKey level = Key(QuestType::Complete, CollectionType::Level);
    level.LevelType = CollectionLevelType::Level;
    EXPECT_EQ(FindCounter(Mission().LstTotalProgressDB, gem)->Progress, 9);
    EXPECT_EQ(FindCounter(Mission().LstTotalProgressDB, level)->Progress, 7);
    EXPECT_EQ(FindCounter(Mission().LstDailyProgressDB, level)->Progress, 7);
    // Only the subtype of the collection type takes part in matching.
    gem.BossType = BossType::VolcanoCrab;
    EXPECT_NE(FindCounter(Mission().LstTotalProgressDB, gem), nullptr);
}

// A report that must be refused. `isError` picks the log in which the message is expected, and
// `times` is the exact number of entries there.
struct RejectRow {
    const char* name;
    std::function<void()> report;
    const char* message;
    bool isError;
    int times;
};

TEST_F(MissionProgressTest, UnsupportedReportsLogAndCountNothing) {
    StartWith();
    // The two rows that call AddProgress directly expect their message twice, and the rows that go
    // through the handler expect it once. The cast of 13 makes a character value that the handler
    // cannot assign to a family, and it is refused with the same error as None.
    const std::vector<RejectRow> rows = {
        {"CollectedShard", [] { MissionProgressHandler::AddCollected(ShardItemType::VorlaShard, 1); },
         "Quest AddCollected not handle this case ShardItemType", false, 1},
        {"UsedEnemy", [] { MissionProgressHandler::AddUsed(EnemyType::Carrot, 1); },
         "Quest AddUsed not handle this case EnemyType", false, 1},
        {"CraftedChest", [] { MissionProgressHandler::AddCrafted(ChestItemType::Rare, 1); },
         "Quest AddCrafted not handle this case ChestItemType", false, 1},
        {"CraftedNoCharacter", [] { MissionProgressHandler::AddCrafted(CharacterItemType::None, 1); },
         "Quest progress not handle this case objectType", true, 1},
        {"CollectedCharacter13", [] { MissionProgressHandler::AddCollected(static_cast<CharacterItemType>(13), 1); },
         "Quest progress not handle this case objectType", true, 1},
        {"LevelWrongCollection", [] { MissionProgressHandler::AddCompletedLevel(CollectionType::Enemy, 3); },
         "Quest progress not handle this case collectionLevel", false, 1},
        {"ByCharacterNone",
         [] { MissionProgressHandler::AddCompletedLevelByCharacter(CollectionType::LevelByCharacter, CharacterItemType::None, 3); },
         "Quest progress not handle this case objectType", false, 1},
        {"ByCharacterWrongCollection",
         [] { MissionProgressHandler::AddCollectedLevelByCharacter(CollectionType::Level, CharacterItemType::Vorla, 1); },
         "Quest progress not handle this case collectionLevel", false, 1},
        {"CollectionNone", [this] { Mission().AddProgress(1, Key(QuestType::Collected, CollectionType::None)); },
         "Why go here?!!", true, 2},
        {"CompleteCurrency", [this] { Mission().AddProgress(1, Key(QuestType::Complete, CollectionType::Currency)); },
         "Not handle", false, 2},
    };
    for (const RejectRow& row : rows) {
        errors.clear();
        warnings.clear();
        // Measured anew for each row and compared afterwards, because the lists are not empty: the
        // login counter is there from the start.
        const size_t daily = Mission().LstDailyProgressDB.size();
        const size_t total = Mission().LstTotalProgressDB.size();
        row.report();
        const auto& logged = row.isError ? errors : warnings;
        ASSERT_EQ(logged.size(), static_cast<size_t>(row.times)) << row.name;
        EXPECT_NE(logged[0].find(row.message), std::string::npos) << row.name << ": " << logged[0];
        EXPECT_EQ(Mission().LstDailyProgressDB.size(), daily) << row.name;
        EXPECT_EQ(Mission().LstTotalProgressDB.size(), total) << row.name;
    }
}

// ---- completing a level with a character family -------------------------------------------

TEST_F(MissionProgressTest, LevelByCharacterCountsOnlyTheLevelTheCurrentRequestAsks) {
    // In this catalogue the daily Grindle quest asks for level 12, and the Kappo achievement asks
    // for level 20 first and 30 later. Vorla has no quest at all.
    StartWith(LEVEL_BY_CHARACTER_MISSIONS);
    ProgressKey grindle = Key(QuestType::Complete, CollectionType::LevelByCharacter);
    grindle.CharacterType = GroupCharacterType::Grindle;
    ProgressKey vorla = grindle;
    vorla.CharacterType = GroupCharacterType::Vorla;
    ProgressKey kappo = grindle;
    kappo.CharacterType = GroupCharacterType::Kappo;

    MissionProgressHandler::AddCompletedLevelByCharacter(CollectionType::LevelByCharacter, CharacterItemType::Grindle2, 11);
    // Level 11 is not the 12 that the request asks for, so nothing is added. The counter exists
    // all the same, with a progress of 0, which is why it can be read without a null check.
    EXPECT_EQ(FindCounter(Mission().LstDailyProgressDB, grindle)->Progress, 0);
    EXPECT_TRUE(HasWarningContaining("Null data!"));   // no Achievement quest for Grindle
    MissionProgressHandler::AddCompletedLevelByCharacter(CollectionType::LevelByCharacter, CharacterItemType::Grindle2, 12);
    EXPECT_EQ(FindCounter(Mission().LstDailyProgressDB, grindle)->Progress, 1);
    MissionProgressHandler::AddCompletedLevelByCharacter(CollectionType::LevelByCharacter, CharacterItemType::Vorla, 12);
    // With no Vorla quest there is no level to compare with, so the counter is created but stays
    // at 0.
    EXPECT_EQ(FindCounter(Mission().LstDailyProgressDB, vorla)->Progress, 0);

    MissionProgressHandler::AddCompletedLevelByCharacter(CollectionType::LevelByCharacter, CharacterItemType::Kappo3, 20);
    EXPECT_EQ(FindCounter(Mission().LstTotalProgressDB, kappo)->Progress, 1);
    // Both can be claimed with a progress of just 1. For LevelByCharacter the RequestAmount (12
    // and 20 here) names the level to complete, not how many times to do it.
    EXPECT_TRUE(Mission().OnCheckClaimMission(MissionType::Daily));
    EXPECT_TRUE(Mission().OnCheckClaimMission(MissionType::Achievement));
}

// Three stages: with the login reward taken nothing is claimable, then a Main quest is but leaves
// the overall check false, and at last ten Carrots turn it true.
TEST_F(MissionProgressTest, OnlyDailyAndAchievementRequestsLightTheMissionDot) {
    StartWith();
    MissionTypeDB* daily = Mission().FindMissionTypeDB(MissionType::Daily);
    ASSERT_NE(daily, nullptr);
    // The login counted at the store's start already fulfils this request. Left unclaimed, it
    // would make the next check true before the test has reported anything.
    daily->GetQuestDB(1)->LstRequest[0].Claimed = true;   // the login reward is taken
    EXPECT_FALSE(Mission().CheckClaimMission());
    MissionProgressHandler::AddCompletedLevel(CollectionType::Level, 2);
    EXPECT_TRUE(Mission().OnCheckClaimMission(MissionType::Main));
    EXPECT_FALSE(Mission().CheckClaimMission());
    MissionProgressHandler::AddCollected(EnemyType::Carrot, 10);
    EXPECT_TRUE(Mission().CheckClaimMission());
}

// A quest without requests gives null. With request 1 claimed the answer is 2, and once all three
// are claimed it stays on the last one, 3.
TEST(QuestRecord, CurrentRequestIsTheFirstUnclaimedOrTheLast) {
    QuestDB quest;
    EXPECT_EQ(quest.GetCurrentRequestDB(), nullptr);
    quest.LstRequest = {RequestDB(1, true), RequestDB(2, false), RequestDB(3, false)};
    EXPECT_EQ(quest.GetCurrentRequestDB()->RequestID, 2);
    for (RequestDB& request : quest.LstRequest) request.Claimed = true;
    EXPECT_EQ(quest.GetCurrentRequestDB()->RequestID, 3);
}

// ---- the day's selection ------------------------------------------------------------------

std::unique_ptr<DataStoreCatalogues> DailyPool(const std::string& quests, int amountDailyRandom) {
    // Wraps the quest texts into a catalogue with a single Daily mission. `quests` goes between
    // the brackets as it is, so its entries must be joined by commas with none left at the end.
    const std::string missions = R"({"amountDailyRandom":)" + std::to_string(amountDailyRandom) +
                                 R"(,"LstMission":[{"MissionType":"Daily","LstQuest":[)" + quests + "]}]}";
    return db_test::MakeCatalogues(db_test::SMALL_ITEMS, db_test::SMALL_MAP, db_test::SMALL_DAILY, missions.c_str());
}

// All pool quests ask for Carrots, so only the ID tells them apart. `reset` marks a fixed quest,
// which is not drawn but placed ahead of the drawn ones.
std::string PoolQuest(int id, bool reset, const std::string& requests) {
    return R"({"QuestID":)" + std::to_string(id) + R"(,"ResetDaily":)" + (reset ? "true" : "false") +
           R"(,"QuestType":"Collected","CollectionType":"Enemy","EnemyType":"Carrot","LstRequest":[)" + requests + "]}";
}

// `stars` is the number of stars the player needs before the request may be offered. `enabled`
// switches the request off whatever the stars.
std::string Request(int id, int stars, bool enabled = true) {
    return R"({"RequestID":)" + std::to_string(id) + R"(,"RequestAmount":5,"TotalStarNeed":)" + std::to_string(stars) +
           R"(,"EnableQuest":)" + (enabled ? "true" : "false") + "}";
}

// Keeps the order of the selection and repeats an ID that occurs twice, so its size equals the
// number of quests.
std::vector<int> Ids(const std::deque<QuestDB>& quests) {
    std::vector<int> ids;
    for (const QuestDB& quest : quests) ids.push_back(quest.QuestID);
    return ids;
}

TEST(DailySelection, FixedQuestsComeFirstThenTheDrawTakesAllWhenThePoolIsSmall) {
    auto c = DailyPool(PoolQuest(1, false, Request(1, 0)) + "," + PoolQuest(2, true, Request(1, 0)) + "," +
                           PoolQuest(3, false, Request(1, 0)),
                       3);
    ASSERT_TRUE(c->problems.empty());
    engine::Random::InitState(1);
    // Up to three quests are to be drawn, but only 1 and 3 are in the pool, as 2 is fixed. The
    // result is therefore one fixed and two drawn quests, not four.
    const auto selected = SelectDailyQuests(*c->missionDataSO.GetMissionTypeSO(MissionType::Daily), 3, 0);
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0].QuestID, 2);
    // Sorted before comparing, since the order of the draw depends on the random generator.
    std::vector<int> drawn = {selected[1].QuestID, selected[2].QuestID};
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 3}));
    for (const QuestDB& quest : selected) EXPECT_EQ(quest.LstRequest.size(), 1u);
}

TEST(DailySelection, UnqualifiedQuestsAreDiscardedWithoutCountingTowardsTheDraw) {
    std::string quests;
    for (int id = 1; id <= 4; ++id) quests += PoolQuest(id, false, Request(1, 0)) + ",";
    quests += PoolQuest(5, false, Request(1, 50) + "," + Request(2, 0, false));   // needs 50 stars or is off
    quests += "," + PoolQuest(6, true, Request(1, 80));                             // fixed, but out of reach
    auto c = DailyPool(quests, 3);
    ASSERT_TRUE(c->problems.empty());
    // Refers into the catalogue owned by `c`, which must outlive every selection below.
    const MissionTypeDataSO& daily = *c->missionDataSO.GetMissionTypeSO(MissionType::Daily);
    // One seed might never draw quest 5. Forty seeds make it very likely that it comes up and has
    // to be passed over, while the selection must still hold three quests.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        // 49 stars are one short of quest 5's first request, and its second is disabled, so it has
        // nothing to offer. Quest 6 needs 80 and is left out although it is fixed.
        const std::vector<int> ids = Ids(SelectDailyQuests(daily, 3, 49));
        ASSERT_EQ(ids.size(), 3u) << seed;
        for (int id : ids) EXPECT_TRUE(id >= 1 && id <= 4) << seed;
    }
    // With the stars the gated request qualifies, but never the disabled one.
    bool offeredFive = false;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        // Exactly 50 stars are enough: the limit is inclusive.
        for (const QuestDB& quest : SelectDailyQuests(daily, 3, 50)) {
            if (quest.QuestID != 5) continue;
            offeredFive = true;
            EXPECT_EQ(quest.LstRequest[0].RequestID, 1);
        }
    }
    // Without this check the loop above would also pass if quest 5 were never selected, and its
    // assertion would never have run.
    EXPECT_TRUE(offeredFive);
}

}  // namespace

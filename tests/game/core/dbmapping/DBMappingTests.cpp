/*
 * Checks the static DBMapping functions, and the reward lookups of GameRewardSetting, against a
 * real data store started on the shipped catalogues. The calls reach the store through the
 * current-store pointer, so the fixture starts one and makes it current, while the tests without
 * the fixture clear that pointer to pin down the fallback answers. Results are checked in the live
 * records, in the preference text or in a second store started on the same preferences. Booster
 * slots, settings, event listeners and the currency handler are held outside the store, so they
 * are reset separately around each test.
 */
#include "game/core/DBMapping.h"

#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/events/EventDispatcher.h"
#include "game/core/save/DataManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/records/ItemDataSO.h"
#include "tests/support/ExpectLog.h"

#include "engine/core/Clock.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include "SourcePaths.h"

namespace kuvo {
namespace {

// Loaded once per process and shared as const, so each test starts its own store without reading
// the content again.
const DataStoreCatalogues& Catalogues() {
    static const DataStoreCatalogues loaded = [] {
        DataStoreCatalogues c;
        LoadDataStoreCatalogues(GAME_CONTENT_DIR, c);
        return c;
    }();
    return loaded;
}

// A started data store on an empty preference store, made current like the DBController does.
class DBMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        engine::Clock::SetUtcNowSource([] { return engine::Clock::FromDateTime({2026, 4, 1, 9, 0, 0}); });
        // This record is static and outlives the store, so slots unlocked by one test would
        // otherwise show up in the next.
        SaveLoadSystem::DataManager::boosterDB = {};
        store = std::make_unique<DBStore>(Catalogues().View());
        store->Initializing();
        // Done after Initializing, so DBMapping never sees a store whose records are not yet set
        // up.
        DBStore::SetCurrent(store.get());
    }
    void TearDown() override {
        // The store member is destroyed after TearDown, so the current pointer is cleared while
        // the store still exists.
        DBStore::SetCurrent(nullptr);
        // Tests install handlers and settings that refer to their own local variables, so none of
        // them may stay set once the test is over.
        DBMapping::SetTempCurrencyHandler(nullptr);
        GameSettings::SetCurrent(nullptr);
        EventDispatcher::RemoveAll();
        engine::Clock::SetUtcNowSource(nullptr);
        engine::PlayerPrefs::DeleteAll();
        SaveLoadSystem::DataManager::boosterDB = {};
    }
    InventoryDB& Inventory() { return store->INVENTORY(); }
    // The lookup takes one selector per item kind, in a fixed order, and those before the wanted
    // one are filled with None. The result is dereferenced directly, so the item must have a
    // record. The overloads are chosen by the enum type of the argument.
    int Amount(BoosterItemType t) { return Inventory().GetItemInDB<BoosterItemDB>(InventoryType::BoosterItem, CurrencyItemType::None, t)->Amount; }
    int Amount(ShardItemType t) {
        return Inventory().GetItemInDB<ShardItemDB>(InventoryType::ShardItem, CurrencyItemType::None, BoosterItemType::None, t)->Amount;
    }
    int Amount(ChestItemType t) {
        return Inventory().GetItemInDB<ChestItemDB>(InventoryType::ChestItem, CurrencyItemType::None, BoosterItemType::None,
                                                    ShardItemType::None, EventItemType::None, CharacterItemType::None, t)->Amount;
    }
    // Returns the live record, so a reference taken from it is good only until store is replaced.
    CharacterItemDB& Character(CharacterItemType t) {
        return *Inventory().GetItemInDB<CharacterItemDB>(InventoryType::CharacterItem, CurrencyItemType::None, BoosterItemType::None,
                                                         ShardItemType::None, EventItemType::None, t);
    }
    // What a restart would read back from the preference store.
    std::unique_ptr<DBStore> Restart() {
        // The new store reads the same preferences but is not made current; the caller has to do
        // that before DBMapping will use it.
        auto again = std::make_unique<DBStore>(Catalogues().View());
        again->Initializing();
        return again;
    }

    std::unique_ptr<DBStore> store;
};

// Runs without the fixture, so it clears the current store itself. Queries still answer without a
// store: the highest level reads as 1 and only the Map tab is open.
TEST(DBMappingWithoutStore, AnswersFirstRunValuesAndGrantsNothing) {
    DBStore::SetCurrent(nullptr);
    EXPECT_EQ(DBMapping::MaxLevelReached(), 1);
    EXPECT_FALSE(DBMapping::UnlockMission());
    EXPECT_FALSE(DBMapping::UnlockDailyReward());
    EXPECT_TRUE(DBMapping::UnlockNavigationBarFeature(ContentType::Map));
    EXPECT_FALSE(DBMapping::UnlockNavigationBarFeature(ContentType::Shop));
    EXPECT_EQ(DBMapping::TotalGem(), 0);
    EXPECT_EQ(DBMapping::GetGroupCharacterType(CharacterItemType::Kappo), GroupCharacterType::None);
    // Declared after the plain queries, so just the grants and the list lookup below run under the
    // expected error.
    testing_support::ExpectLog log(engine::LogLevel::Error, "Can't find DBController");
    DBMapping::AddBooster(BoosterItemType::Sunflow, 1);
    DBMapping::AddReward({RewardType::Character, "Kappo", 1});
    // The gain callback fails the test if it runs, which shows that stars are not reported as
    // gained when there is nowhere to keep them.
    DBMapping::SaveLevelStar(1, 3, [](int) { ADD_FAILURE() << "no store, no gain"; });
    EXPECT_EQ(DBMapping::ListBoosterItem(), nullptr);
}

// The table pins each threshold from both sides. Missions are closed at 3 and open at 4, the daily
// reward and star chest are closed at 5 and open at 6, and the three tabs open at 2. Map is open
// at every level, while Multiple and None stay closed.
TEST_F(DBMappingTest, UnlocksOpenStrictlyAboveTheirLevel) {
    struct Case { int Max; bool Mission, Daily, StarChest, Shop, Character, Inventory; };
    const Case cases[] = {
        {1, false, false, false, false, false, false}, {2, false, false, false, true, true, true},
        {3, false, false, false, true, true, true},    {4, true, false, false, true, true, true},
        {5, true, false, false, true, true, true},     {6, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Set straight in the live record, so the unlock answers have to follow the record as it
        // is at the time of the call.
        store->MAP_SCROLLING().MaxLevelReached = c.Max;
        EXPECT_EQ(DBMapping::UnlockMission(), c.Mission) << c.Max;
        EXPECT_EQ(DBMapping::UnlockDailyReward(), c.Daily) << c.Max;
        EXPECT_EQ(DBMapping::UnlockStarChest(), c.StarChest) << c.Max;
        EXPECT_EQ(DBMapping::UnlockNavigationBarFeature(ContentType::Shop), c.Shop) << c.Max;
        EXPECT_EQ(DBMapping::UnlockNavigationBarFeature(ContentType::Character), c.Character) << c.Max;
        EXPECT_EQ(DBMapping::UnlockNavigationBarFeature(ContentType::Inventory), c.Inventory) << c.Max;
        EXPECT_TRUE(DBMapping::UnlockNavigationBarFeature(ContentType::Map));
        EXPECT_FALSE(DBMapping::UnlockNavigationBarFeature(ContentType::Multiple));
        EXPECT_FALSE(DBMapping::UnlockNavigationBarFeature(ContentType::None));
    }
}

// Rewards carry their item as text, and each type leads to a different record. The booster is
// granted as 2 and then 1 to show that grants add up to 3, and the amounts are read again after a
// restart to prove they were saved.
TEST_F(DBMappingTest, AddRewardGrantsEachKindIntoItsRecordAndSavesIt) {
    int gemEvents = 0;
    auto gemChip = EventDispatcher::Register(EventId::CurrencyGem, [&](const std::any&) { ++gemEvents; });
    const int gems = DBMapping::TotalGem();
    DBMapping::AddReward({RewardType::Currency, "Gem", 20});
    DBMapping::AddReward({RewardType::Shard, "MushizeShard", 5});
    DBMapping::AddReward({RewardType::Chest, "Rare", 1});
    DBMapping::AddReward({RewardType::Booster, "Sunflow", 2});
    DBMapping::AddReward({RewardType::Booster, "Sunflow", 1});
    DBMapping::AddReward({RewardType::Character, "Kappo2", 7});
    EXPECT_EQ(DBMapping::TotalGem(), gems + 20);
    // Six rewards are granted but only one is in gems, so the listener counts a single event.
    EXPECT_EQ(gemEvents, 1);
    std::unique_ptr<DBStore> again = Restart();
    // The new store becomes current before the old one is released by the move, so the pointer
    // never refers to a destroyed store. Moving the unique_ptr leaves the store at the same
    // address.
    DBStore::SetCurrent(again.get());
    store = std::move(again);
    EXPECT_EQ(DBMapping::TotalGem(), gems + 20);
    EXPECT_EQ(Amount(ShardItemType::MushizeShard), 5);
    EXPECT_EQ(Amount(ChestItemType::Rare), 1);
    EXPECT_EQ(Amount(BoosterItemType::Sunflow), 3);
    // A character is owned once: the reward asked for 7, yet the record holds 1 and is unlocked.
    EXPECT_EQ(Character(CharacterItemType::Kappo2).Amount, 1);
    EXPECT_TRUE(Character(CharacterItemType::Kappo2).Unlock);
    EXPECT_EQ(DBMapping::GetGroupCharacterType(CharacterItemType::Kappo2), GroupCharacterType::Kappo);
}

// Covers both ways a reward can be empty: a real type with the name None, and the type None with a
// real name. The stored text is compared as a whole, so a change to any inventory item would show.
TEST_F(DBMappingTest, RewardsThatNameNothingGrantNothing) {
    const std::string before = engine::PlayerPrefs::GetString("INVENTORY");
    DBMapping::AddReward({RewardType::EventItem, "None", 3});
    DBMapping::AddReward({RewardType::None, "Gem", 3});
    EXPECT_EQ(engine::PlayerPrefs::GetString("INVENTORY"), before);
}

TEST_F(DBMappingTest, CharacterAndBoosterEdges) {
    DBMapping::AddCharacter(CharacterItemType::Vorla, 5);   // already owned on a first start
    EXPECT_EQ(Character(CharacterItemType::Vorla).Amount, 1);
    DBMapping::AddBooster(BoosterItemType::Wooway, 2);
    // Spending 3 after a grant of 2 stops at 0 and does not leave a negative stock.
    DBMapping::SpendBooster(BoosterItemType::Wooway, 3);
    EXPECT_EQ(Amount(BoosterItemType::Wooway), 0);
    ASSERT_NE(DBMapping::ListBoosterItem(), nullptr);
    // Compares addresses: the caller gets the store's own list, not a copy, so it sees later
    // grants.
    EXPECT_EQ(DBMapping::ListBoosterItem(), &Inventory().BoosterItemDB.LstItem);
}

// Amounts near the int limits hold at the limit instead of wrapping round to negative stock.
TEST_F(DBMappingTest, GrantsAndSpendsSaturateAtTheIntLimits) {
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    // Here amount returns a reference to the live record, so the same function sets the starting
    // value and reads the result, while change goes through DBMapping.
    struct Case {
        const char* name;
        std::function<int&()> amount;
        std::function<void()> change;
        int start;
        int expected;
    };
    // Braces give zero-valued selectors for the kinds that are not being looked up.
    const auto booster = [this]() -> int& {
        return Inventory().GetItemInDB<BoosterItemDB>(InventoryType::BoosterItem, {}, BoosterItemType::Sunflow)->Amount;
    };
    const auto shard = [this]() -> int& {
        return Inventory().GetItemInDB<ShardItemDB>(InventoryType::ShardItem, {}, {}, ShardItemType::MushizeShard)->Amount;
    };
    const auto chest = [this]() -> int& {
        return Inventory().GetItemInDB<ChestItemDB>(InventoryType::ChestItem, {}, {}, {}, {}, {}, ChestItemType::Rare)->Amount;
    };
    const auto gem = [this]() -> int& { return Inventory().GetCurrency(CurrencyItemType::Gem)->Amount; };
    // Each sum would leave the int range. MAX - 2 plus 5 is 3 too high and holds at MAX, and -5
    // plus MIN holds at MIN. Spending MIN means subtracting it, so 3 grows by 2147483648 and also
    // holds at MAX; MIN cannot simply be negated as an int.
    const Case cases[] = {
        {"booster", booster, [] { DBMapping::AddBooster(BoosterItemType::Sunflow, 5); }, MAX - 2, MAX},
        {"shard", shard, [] { DBMapping::AddShard(ShardItemType::MushizeShard, MAX); }, MAX, MAX},
        {"chest", chest, [] { DBMapping::AddChest(ChestItemType::Rare, 10); }, MAX - 1, MAX},
        {"currency", gem, [] { DBMapping::AddCurrencyReward(CurrencyItemType::Gem, 7); }, MAX - 3, MAX},
        {"negative booster grant", booster, [] { DBMapping::AddBooster(BoosterItemType::Sunflow, MIN); }, -5, MIN},
        {"spending a negative amount", booster, [] { DBMapping::SpendBooster(BoosterItemType::Sunflow, MIN); }, 3, MAX},
    };
    for (const Case& c : cases) {
        c.amount() = c.start;
        c.change();
        EXPECT_EQ(c.amount(), c.expected) << c.name;
    }
}

// With a handler set, the grant goes to it instead of the record, so the gem total stays as it
// was. The reward names its currency by the number 3, which must resolve to Gem just as the name
// does.
TEST_F(DBMappingTest, ACurrencyHandlerTakesOverCurrencyGrants) {
    std::vector<std::pair<CurrencyItemType, int>> handled;
    DBMapping::SetTempCurrencyHandler([&](CurrencyItemType t, int n) { handled.emplace_back(t, n); });
    const int gems = DBMapping::TotalGem();
    DBMapping::AddReward({RewardType::Currency, "3", 9});
    EXPECT_EQ(handled, (std::vector<std::pair<CurrencyItemType, int>>{{CurrencyItemType::Gem, 9}}));
    EXPECT_EQ(DBMapping::TotalGem(), gems);
}

// The gain is the new star count less the recorded one, never below 0: 2 over 0 pays 2, 3 over 1
// pays 2, and 2 over 3 pays nothing. Clearing the level equal to the maximum raises the maximum by
// one even when no star is gained, while an older level leaves it alone.
TEST_F(DBMappingTest, SaveLevelStarPaysOnlyTheImprovement) {
    struct Case { const char* Name; int Max; int Level; int Recorded; int Stars; int Gain; int NewMax; };
    const Case cases[] = {
        {"first clear of the frontier", 4, 4, 0, 2, 2, 5},
        {"frontier with fewer stars than recorded", 4, 4, 3, 2, 0, 5},
        {"older level improved", 6, 2, 1, 3, 2, 6},
        {"older level, same stars", 6, 2, 3, 3, 0, 6},
    };
    for (const Case& c : cases) {
        MapScrollingDB& map = store->MAP_SCROLLING();
        map.MaxLevelReached = c.Max;
        // A level may sit on any map page, so every page is searched for it. Setting its stars
        // here keeps a case independent of those before it.
        for (MapDB& page : map.LstMapDB)
            for (LevelDB& level : page.LstLevelDB)
                if (level.LevelID == c.Level) level.StarReceived = c.Recorded;
        const int stars = DBMapping::TotalStar();
        // Since told starts at 0, the check against Gain also holds when the callback is rightly
        // not called.
        int calls = 0, told = 0;
        DBMapping::SaveLevelStar(c.Level, c.Stars, [&](int gain) { ++calls; told = gain; });
        EXPECT_EQ(calls, c.Gain > 0 ? 1 : 0) << c.Name;
        EXPECT_EQ(told, c.Gain) << c.Name;
        EXPECT_EQ(DBMapping::TotalStar(), stars + c.Gain) << c.Name;
        EXPECT_EQ(DBMapping::MaxLevelReached(), c.NewMax) << c.Name;
    }
}

// Without settings the call logs an error and leaves the record at 0. With them, 1 unlocks nothing
// and 12 raises the record to 2; the later call with 2 shows that a lower value does not take
// slots back.
TEST_F(DBMappingTest, CheckUnlockSlotRaisesTheBoosterRecord) {
    testing_support::ExpectLog missing(engine::LogLevel::Error, "Can't find GameSettings");
    DBMapping::CheckUnlockSlot(12);
    EXPECT_EQ(SaveLoadSystem::DataManager::boosterDB.BoosterSlotUnlock, 0);
    std::optional<GameSettings> settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
    // Stops the test here if loading failed, because the next line dereferences the optional.
    ASSERT_TRUE(settings);
    GameSettings::SetCurrent(&*settings);
    DBMapping::CheckUnlockSlot(1);
    EXPECT_EQ(SaveLoadSystem::DataManager::boosterDB.BoosterSlotUnlock, 0);
    DBMapping::CheckUnlockSlot(12);
    EXPECT_EQ(SaveLoadSystem::DataManager::boosterDB.BoosterSlotUnlock, 2);
    DBMapping::CheckUnlockSlot(2);
    EXPECT_EQ(SaveLoadSystem::DataManager::boosterDB.BoosterSlotUnlock, 2);
}

// A dynamic_cast of a null pointer is null too, so each non-null check proves both that the
// definition was found and that it has the right type.
TEST_F(DBMappingTest, LevelRewardsResolveToTheirItemDefinitions) {
    const ItemDataSO* gem = GameRewardSetting::GetItemDataSO({RewardType::Currency, "Gem", 5});
    ASSERT_NE(dynamic_cast<const CurrencyItemDataSO*>(gem), nullptr);
    EXPECT_NE(dynamic_cast<const ChestItemDataSO*>(GameRewardSetting::GetItemDataSO({RewardType::Chest, "Epic", 1})), nullptr);
    EXPECT_NE(dynamic_cast<const CharacterItemDataSO*>(GameRewardSetting::GetItemDataSO({RewardType::Character, "Kappo4", 1})), nullptr);
    EXPECT_EQ(GameRewardSetting::GetItemDataSO({RewardType::EventItem, "None", 1}), nullptr);
    BoosterRewardSetting booster;
    // This setting holds the booster as an enum value, so no text has to be resolved.
    booster.boosterType = BoosterItemType::Pumpshole;
    EXPECT_NE(dynamic_cast<const BoosterItemDataSO*>(booster.GetItemDataSO()), nullptr);
    testing_support::ExpectLog log(engine::LogLevel::Error, "Can't find List");
    // An unknown number such as 99 is logged as an error as well as giving null, unlike the None
    // reward above, which was checked before the log expectation was set up.
    EXPECT_EQ(GameRewardSetting::GetItemDataSO({RewardType::Booster, "99", 1}), nullptr);
}

TEST(GameRewardSettingWithoutStore, ItemLookupsLogAndGiveNothing) {
    // Other tests in the process may have set a store, so the test clears it and does not rely on
    // running first.
    DBStore::SetCurrent(nullptr);
    testing_support::ExpectLog log(engine::LogLevel::Error, "Can't find data inventory SO");
    EXPECT_EQ(GameRewardSetting::GetItemDataSO({RewardType::Currency, "Gem", 5}), nullptr);
}

}  // namespace
}  // namespace kuvo

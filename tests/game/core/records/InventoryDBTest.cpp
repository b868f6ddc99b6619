/*
 * Exercises the inventory record together with the catalogue that describes its items, against a
 * store started from test catalogues. The fixture starts the store and then empties the captured
 * writes and errors, so a test sees just what its own calls cause. A lookup picks a list by
 * inventory kind and then an entry by subtype, and the failure tests differ in the stage that
 * gives up. The plain tests at the end need no store: they feed catalogue text to a reader and
 * pass a record through encoding and decoding.
 */
#include "game/core/records/InventoryDB.h"

#include "game/core/records/InventoryCatalogue.h"
#include "game/core/serialization/RecordJson.h"
#include "tests/game/core/db/DBTestSupport.h"

#include <gtest/gtest.h>

using db_test::StoreFixture;
using namespace kuvo;

namespace {

class InventoryDBTest : public StoreFixture {
protected:
    void SetUp() override {
        // The base set-up has to run before Start, which belongs to the shared store fixture.
        StoreFixture::SetUp();
        catalogues = db_test::MakeCatalogues();
        store = Start(catalogues->View());
        // What start-up wrote or logged is dropped here, so tests can compare the whole lists with
        // exact expectations instead of searching them.
        writes.clear();
        errors.clear();
    }
    // Gives a reference into the held record, so a test that edits the result changes what the
    // store will save, not a copy.
    InventoryDB& Inventory() { return store->INVENTORY(); }

    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while the catalogues behind its view still exist.
    std::unique_ptr<DataStoreCatalogues> catalogues;
    std::unique_ptr<DBStore> store;
};

// A currency that the catalogue knows but the record lacks is not an error: the lookup adds an
// entry with nothing in it, saves once and returns it.
TEST_F(InventoryDBTest, MissingEnergyIsCreatedEmptyAppendedLastAndSaved) {
    auto& currencies = Inventory().CurrencyItemDB.LstItem;
    // Relies on Energy being second in the starting list. With another order this would remove a
    // different currency, and the lookup would find Energy instead of creating it.
    currencies.erase(currencies.begin() + 1);   // drop Energy

    CurrencyItemDB* energy = Inventory().GetCurrency(CurrencyItemType::Energy);

    ASSERT_NE(energy, nullptr);
    // Comparing addresses proves that the result is the stored entry itself, so a later change
    // through the pointer reaches the record.
    EXPECT_EQ(energy, &currencies.back());
    EXPECT_EQ(energy->ItemID, 2);
    EXPECT_EQ(energy->Amount, 0);
    EXPECT_EQ(energy->ElapsedRecoveryTime, 0.0f);
    EXPECT_EQ(energy->LastRecoveryTick, 0);
    EXPECT_EQ(writes, std::vector<std::string>{"INVENTORY"});
    // The second lookup finds the entry just added; a second creation would give another address.
    EXPECT_EQ(Inventory().GetCurrency(CurrencyItemType::Energy), energy);
}

// A pointer from a lookup has to survive later additions. A container that moves its elements as
// it grows, as std::vector does, would fail here, since 200 additions force it to reallocate.
TEST_F(InventoryDBTest, EntriesStayPutWhileTheListGrows) {
    CharacterItemDB* vorla = Inventory().GetItemInDB<CharacterItemDB>(InventoryType::CharacterItem, {}, {}, {}, {},
                                                                         CharacterItemType::Vorla);
    ASSERT_NE(vorla, nullptr);
    for (int i = 0; i < 200; ++i) {
        Inventory().CharacterItemDB.LstItem.emplace_back(100 + i, 0, CharacterItemType::Kappo4, GroupCharacterType::Kappo, false);
    }
    Inventory().Save();
    // The address is compared before the old pointer is read, so a moved entry shows up as a
    // failed comparison as well.
    EXPECT_EQ(vorla, &Inventory().CharacterItemDB.LstItem.front());
    EXPECT_TRUE(vorla->Unlock);
}

TEST_F(InventoryDBTest, TwoEntriesOfOneSubtypeAlwaysGiveTheEarlierOne) {
    auto& boosters = Inventory().BoosterItemDB.LstItem;
    // The starting list already has Speeberry at its front, so this makes a duplicate with amount
    // 7. The first match wins and the later entry stays unreachable through the lookup.
    boosters.emplace_back(1, 7, BoosterItemType::Speeberry);
    EXPECT_EQ(Inventory().GetItemInDB<BoosterItemDB>(InventoryType::BoosterItem, {}, BoosterItemType::Speeberry),
              &boosters.front());
}

// One failing lookup. An empty firstError means that the lookup must give nothing without logging,
// which the test body checks as a separate branch.
struct LookupErrorCase {
    const char* name;
    InventoryType kind;
    BoosterItemType booster;
    const char* firstError;
};

class InventoryLookupErrorTest : public InventoryDBTest, public ::testing::WithParamInterface<LookupErrorCase> {};

TEST_P(InventoryLookupErrorTest, FailedLookupLogsAndGivesNothing) {
    const LookupErrorCase c = GetParam();
    // The text stored at start-up serves as the snapshot. It can be compared with EncodeRecord
    // below because storage holds the same encoding.
    const std::string before = engine::PlayerPrefs::GetString("INVENTORY");
    EXPECT_EQ(Inventory().GetItemInDB<BoosterItemDB>(c.kind, {}, c.booster), nullptr);
    if (std::string(c.firstError).empty()) {
        EXPECT_TRUE(errors.empty());
    } else {
        ASSERT_FALSE(errors.empty());
        // Just the first message is fixed; a failing lookup may log further ones as it returns
        // through its callers.
        EXPECT_EQ(errors.front(), c.firstError);
    }
    // Unlike a missing currency, these failures must not add an entry or save, so both storage and
    // the record stay as they were.
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(EncodeRecord(Inventory()), before);
}

// The rows fail at different stages: RandomItem and None have no list in the record, Wooway has no
// entry in the booster list, and the last row asks a list of currencies for a booster entry. The
// name becomes part of the test name, so it must be unique and use only characters that GoogleTest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryLookupErrorTest,
    ::testing::Values(LookupErrorCase{"RandomKind", InventoryType::RandomItem, BoosterItemType::Speeberry,
                                      "DB not saved this inventoryType RandomItem"},
                      LookupErrorCase{"NoneKind", InventoryType::None, BoosterItemType::Speeberry,
                                      "DB not saved this inventoryType None"},
                      LookupErrorCase{"UnknownBooster", InventoryType::BoosterItem, BoosterItemType::Wooway,
                                      "Can't find List<T> type Wooway"},
                      LookupErrorCase{"WrongEntryKind", InventoryType::CurrencyItem, BoosterItemType::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The catalogue is consulted even when the record has the entry, so a missing catalogue list makes
// the lookup fail. One message comes from the search by kind and the second from the step that
// needed its result.
TEST_F(InventoryDBTest, CatalogueWithoutTheListLogsTwiceEvenForAStoredEntry) {
    auto broken = db_test::MakeCatalogues();
    broken->inventoryDataSO.LstInventory.erase(broken->inventoryDataSO.LstInventory.begin());   // no currencies
    DBStore other(broken->View());
    DBStore::SetCurrent(&other);
    // Copies a record that already contains Energy, so the null result below can't be blamed on a
    // missing entry.
    other.INVENTORY() = Inventory();

    EXPECT_EQ(other.INVENTORY().GetCurrency(CurrencyItemType::Energy), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Can't find inventory type CurrencyItem");
    EXPECT_EQ(errors[1], "Can't find data inventory SO");
    // The local store dies at the end of this scope, so the current store is set back to the one
    // that the fixture keeps alive.
    DBStore::SetCurrent(store.get());
}

// A record saves through the store that holds it, whichever store is current, and a record left
// behind by its store saves nothing.
TEST_F(InventoryDBTest, RecordsSaveThroughTheStoreHoldingThem) {
    auto other = std::make_unique<DBStore>(catalogues->View());   // never made current
    other->INVENTORY() = Inventory();
    other->INVENTORY().GetCurrency(CurrencyItemType::Star)->Amount = 9;
    other->INVENTORY().Save();
    other->MAP_SCROLLING().MaxLevelReached = 7;
    other->MAP_SCROLLING().Save();
    EXPECT_EQ(Inventory().GetCurrency(CurrencyItemType::Star)->Amount, 0);   // the current store's record is its own
    EXPECT_EQ(store->MAP_SCROLLING().MaxLevelReached, 1);
    // Both stores write under the same keys, so storage now has the text of the store that was
    // never current, while the record in the current store is unchanged.
    EXPECT_EQ(Stored("INVENTORY"), nlohmann::json::parse(EncodeRecord(other->INVENTORY())));
    EXPECT_EQ(Stored("MAP_SCROLLING")["MaxLevelReached"], 7);

    // A copy handed to Save becomes the held record, as the store's setter does.
    InventoryDB copy = Inventory();
    copy.GetCurrency(CurrencyItemType::Star)->Amount = 5;
    copy.Save();
    EXPECT_EQ(Inventory().GetCurrency(CurrencyItemType::Star)->Amount, 5);

    // The copy is made while its store is alive and saved after the store is gone. Save has to
    // notice that and log, not reach for the destroyed holder.
    InventoryDB left = other->INVENTORY();
    other.reset();
    writes.clear();
    left.Save();
    EXPECT_TRUE(writes.empty());
    // A count of one also shows that the earlier saves in this test logged nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Can't find DBController: inventory not saved");
}

TEST_F(InventoryDBTest, ChestCounterLookupFindsOrLogs) {
    ChestItemDB& chest = Inventory().ChestItemDB.LstItem.front();
    // Id 2 is found silently and id 9 is not, so the single error below belongs to the miss. Its
    // text names both the chest type and the id.
    ASSERT_NE(chest.FindRewardChestDBWithID(2), nullptr);
    EXPECT_EQ(chest.FindRewardChestDBWithID(9), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Can't find rewardDB chest Common with id: 9");
}

// ---- catalogue ----------------------------------------------------------------------------

TEST_F(InventoryDBTest, CatalogueLookupsByKindSubtypeAndFamily) {
    const InventoryDataSO& items = catalogues->inventoryDataSO;
    const ItemsInventoryDataSO* shards = items.GetInventoryDataSO(InventoryType::ShardItem);
    ASSERT_NE(shards, nullptr);
    // A lookup by random type gives a list, since several items may share one. No match gives an
    // empty list and, as the check further down shows, no error.
    const auto boosterShards = shards->GetItemDataSO(RandomItemType::RandomBoosterShard);
    ASSERT_EQ(boosterShards.size(), 1u);
    EXPECT_EQ(boosterShards[0]->GetShardType(), ShardItemType::SpeeberryShard);
    EXPECT_TRUE(shards->GetItemDataSO(RandomItemType::None).empty());
    EXPECT_EQ(shards->GetShardItemDataSO(CharacterItemType::Vorla)->GetShardType(), ShardItemType::VorlaShard);
    // Found, but not of the asked kind.
    EXPECT_EQ(shards->GetItemDataSO<CharacterShardItemDataSO>(ShardItemType::SpeeberryShard), nullptr);
    // The same entry is found when asked for as its real type, so the null above comes from the
    // type check and not from a failed search.
    EXPECT_NE(shards->GetItemDataSO<BoosterShardItemDataSO>(ShardItemType::SpeeberryShard), nullptr);

    const ItemsInventoryDataSO* chests = items.GetInventoryDataSO(InventoryType::ChestItem);
    const auto* common = chests->GetItemDataSO<ChestItemDataSO>(ChestItemType::Common);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->FindRewardChestSOWithID(2)->ItemData->GetRandomType(), RandomItemType::RandomBoosterShard);
    // A checkpoint: the empty list and the wrong-type null above are silent answers. The two calls
    // that follow log one message each.
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(common->GetBoosterType(), BoosterItemType::None);
    EXPECT_EQ(items.GetInventoryDataSO(InventoryType::None), nullptr);
    const std::vector<std::string> expected = {"Can't call BoosterItemType here!", "Can't find inventory type None"};
    EXPECT_EQ(errors, expected);
}

// A bad entry costs no more than itself. Reading goes on and the reader collects the problems in
// the order it meets them, so the Ruby comes before the reward.
TEST(InventoryCatalogue, BrokenEntriesAreReportedAndSkipped) {
    AssetReader reader("items.json", /*logAsRecorded=*/true);
    InventoryDataSO items;
    ReadInventoryCatalogue(*reader.ParseObjectText(R"({"LstInventory":[
        {"InventoryType":"CurrencyItem","LstItem":[{"ItemID":1,"CurrencyItemType":"Ruby"},{"ItemID":2,"CurrencyItemType":"Gem"}]},
        {"InventoryType":"ChestItem","LstItem":[{"ItemID":1,"ChestItemType":"Rare","OpenAmount":1,
          "LstRewardChest":[{"RewardID":1,"ItemData":{"InventoryType":"BoosterItem","Type":"Speeberry"},"Weight":1,"RewardAmount":1}]}]}]})"),
                           reader, items);
    ASSERT_EQ(items.LstInventory.size(), 2u);
    EXPECT_EQ(items.LstInventory[0].LstItem.size(), 1u);   // the Ruby is dropped
    // The cast is valid because this list was read as ChestItem, whose entries are chest items;
    // nothing checks it at run time.
    const auto& chest = static_cast<const ChestItemDataSO&>(*items.LstInventory[1].LstItem[0]);
    EXPECT_TRUE(chest.LstRewardChest.empty());               // its reward names a missing item
    ASSERT_EQ(reader.GetProblems().size(), 2u);
    EXPECT_NE(reader.GetProblems()[0].find("names no member: Ruby"), std::string::npos);
    EXPECT_NE(reader.GetProblems()[1].find("names no item of the catalogue"), std::string::npos);
}

TEST(InventoryRecordText, EveryFieldRoundTripsExactly) {
    InventoryDB record;
    // The tick count lies far above 2^53, about 9.007e15, so it would lose its last digits if it
    // passed through a double on the way.
    record.CurrencyItemDB.LstItem.emplace_back(2, 3, CurrencyItemType::Energy, 12.5f, 3'155'378'975'999'999'999);
    record.ShardItemDB.LstItem.emplace_back(4, 17, ShardItemType::KappoShard, RandomItemType::RandomCharacterShard);
    record.ChestItemDB.LstItem.emplace_back(6, 2, ChestItemType::Mystery);
    record.ChestItemDB.LstItem[0].LstRewardChestDB.push_back({3, 9});
    record.CharSelectedDB = {InventoryType::CharacterItem, CharacterItemType::Grindle2, GroupCharacterType::Grindle};

    const std::string text = EncodeRecord(record);
    InventoryDB back;
    std::string error;
    ASSERT_TRUE(DecodeRecord(text, back, error)) << error;
    // Equal texts alone would miss a number rounded by the first encoding, because the rounded
    // value encodes the same way again. That is why two numbers are also compared with their
    // originals.
    EXPECT_EQ(EncodeRecord(back), text);
    EXPECT_EQ(back.CurrencyItemDB.LstItem[0].LastRecoveryTick, 3'155'378'975'999'999'999);
    EXPECT_EQ(back.CurrencyItemDB.LstItem[0].ElapsedRecoveryTime, 12.5f);
}

}  // namespace

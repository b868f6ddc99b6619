/*
 * Feeds the inventory reader a text full of mistakes and checks the problems it reports, word for
 * word and in order, and then what it kept. The reader doesn't stop at a mistake, so one pass
 * finds them all. Rewards refer to items by type, which is why they are looked up once the lists
 * are complete.
 */
#include "game/core/records/InventoryCatalogue.h"

#include <gtest/gtest.h>

using namespace kuvo;

namespace {

// Problems name the file and the exact place, chest rewards (read after every list) included.
TEST(InventoryCatalogueProblems, NameTheFileAndThePlace) {
    // The name serves as the prefix of the messages; the JSON itself comes from the text below.
    AssetReader reader("items.json");
    InventoryDataSO items;
    // Rewards 3 and 4 name the Gem, which the first list holds, so only their weights are
    // reported.
    ReadInventoryCatalogue(*reader.ParseObjectText(R"({"LstInventory":[
        {"InventoryType":"CurrencyItem","LstItem":[{"ItemID":1,"CurrencyItemType":"Ruby"},7,{"CurrencyItemType":"Gem"}]},
        {"InventoryType":"None"},
        {"InventoryType":"ChestItem","LstItem":[{"ItemID":1,"ChestItemType":"Rare","OpenAmount":1,
          "LstRewardChest":[{"RewardID":1,"ItemData":{"InventoryType":"BoosterItem","Type":"Speeberry"},"Weight":1,"RewardAmount":1},
                            {"RewardID":2,"Weight":1,"RewardAmount":1},
                            {"RewardID":3,"ItemData":{"InventoryType":"CurrencyItem","Type":"Gem"},"Weight":-1,"RewardAmount":1},
                            {"RewardID":4,"ItemData":{"InventoryType":"CurrencyItem","Type":"Gem"},"RewardAmount":1}]}]}]})"),
                           reader, items);
    const std::vector<std::string> expected = {
        "items.json: items.LstInventory[0].LstItem[0].CurrencyItemType names no member: Ruby",
        "items.json: items.LstInventory[0].LstItem[1] is not an object",
        "items.json: items.LstInventory[0].LstItem[2].ItemID is missing",
        "items.json: items.LstInventory[1] has InventoryType None",
        "items.json: items.LstInventory[2].LstItem[0].LstRewardChest[0].ItemData names no item of the catalogue: BoosterItem Speeberry",
        "items.json: items.LstInventory[2].LstItem[0].LstRewardChest[1].ItemData is missing",
        "items.json: items.LstInventory[2].LstItem[0].LstRewardChest[2].Weight is negative",
        "items.json: items.LstInventory[2].LstItem[0].LstRewardChest[3].Weight is missing",
    };
    EXPECT_EQ(reader.GetProblems(), expected);
    // The list of type None is dropped, so the chest list, index 2 in the messages, is index 1
    // here.
    ASSERT_EQ(items.LstInventory.size(), 2u);
    EXPECT_EQ(items.LstInventory[0].LstItem.size(), 1u);   // the Gem is kept; a missing ItemID is only reported
    // All four rewards have a problem and are left out, but their chest stays.
    EXPECT_TRUE(static_cast<const ChestItemDataSO&>(*items.LstInventory[1].LstItem[0]).LstRewardChest.empty());
}

}  // namespace

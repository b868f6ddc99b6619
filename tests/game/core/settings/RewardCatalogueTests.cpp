/*
 * Checks how a reward given as a kind plus item text finds its entry in the reward catalogue.
 * MapReward turns the text into the item type of its own kind, and GameRewardSetting then looks
 * for that item among the entries of the kind. The fixture parses a small catalogue through an
 * AssetReader before each of its tests. A failed lookup is a silent null, whereas asking a reward
 * setting for another kind's item type logs an error.
 */
#include "game/core/settings/GameRewardSetting.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

namespace kuvo {
namespace {

TEST(MapReward, ParsesTheItemTypeOfItsOwnKind) {
    struct Case { const char* Text; int Currency; };
    // Names match by exact case once blanks around them are removed. Whole numbers are taken by
    // value, so "99" gives 99, while "3.0" and 99999999999, which is too large for a 32-bit int,
    // give 0.
    const Case cases[] = {
        {"Gem", 3}, {" Gem\t", 3}, {"gem", 0}, {"3", 3}, {"+3", 3}, {"99", 99}, {"-1", -1},
        {"", 0}, {"Gem, Star", 0}, {"3.0", 0}, {"99999999999", 0},
    };
    for (const Case& c : cases) {
        MapReward reward{RewardType::Currency, c.Text, 1};
        EXPECT_EQ(static_cast<int>(reward.GetCurrencyType()), c.Currency) << '"' << c.Text << '"';
    }
}

TEST(MapReward, GettersOfOtherKindsAnswerNone) {
    const MapReward currency{RewardType::Currency, "Gem", 5};
    // A getter of another kind answers None quietly, so code may try the getters without looking
    // at the kind first.
    EXPECT_EQ(currency.GetShardItemType(), ShardItemType::None);
    EXPECT_EQ(currency.GetChestItemType(), ChestItemType::None);
    EXPECT_EQ(currency.GetBoosterType(), BoosterItemType::None);
    EXPECT_EQ(currency.GetCharacterItemType(), CharacterItemType::None);
    EXPECT_EQ((MapReward{RewardType::Shard, "Kappo4Shard", 1}).GetShardItemType(), ShardItemType::Kappo4Shard);
    EXPECT_EQ((MapReward{RewardType::Chest, "Epic", 1}).GetChestItemType(), ChestItemType::Epic);
    EXPECT_EQ((MapReward{RewardType::Booster, "Wooway", 1}).GetBoosterType(), BoosterItemType::Wooway);
    EXPECT_EQ((MapReward{RewardType::Character, "Grindle3", 1}).GetCharacterItemType(), CharacterItemType::Grindle3);
}

class GameRewardSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetReader reader("rewards");
        auto doc = reader.ParseText(R"({
          "CurrencyRewardSettings": [{"$type": "CurrencyRewardSetting", "currencyType": "Gem", "amount": 20, "icon": "💎"}],
          "ShardRewardSettings": [{"$type": "ShardRewardSetting", "shardItemType": "MushizeShard", "amount": 5}],
          "ChestRewardSettings": [
            {"$type": "ChestRewardSetting", "chestItemType": "Rare", "Description": "first"},
            {"$type": "ChestRewardSetting", "chestItemType": "Rare", "Description": "second"}],
          "BoosterRewardSettings": [{"$type": "BoosterRewardSetting", "boosterType": "Sunflow"}],
          "CharacterRewardSettings": [{"$type": "CharacterRewardSetting", "characterItemType": "Kappo"}]
        })");
        ASSERT_TRUE(doc);
        // Read gets the same reader, so problems with single entries land in the list that the
        // next assertion checks.
        catalogue = GameRewardSetting::Read(*doc, reader);
        // The streamed text is evaluated only when the assertion fails, so front() isn't called on
        // an empty list.
        ASSERT_FALSE(reader.HasProblems()) << reader.GetProblems().front();
    }
    GameRewardSetting catalogue;
};

TEST_F(GameRewardSettingTest, FindsTheFirstRewardOfTheSameItem) {
    const IRewardSetting* gem = catalogue.GetRewardSetting({RewardType::Currency, "Gem", 1});
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->amount, 20);
    EXPECT_EQ(gem->GetRewardType(), RewardType::Currency);
    // Both chest entries are Rare and differ in their Description, which shows that the earlier
    // one wins.
    EXPECT_EQ(catalogue.GetRewardSetting({RewardType::Chest, "Rare", 1})->Description, "first");
    EXPECT_NE(catalogue.GetRewardSetting({RewardType::Shard, "MushizeShard", 1}), nullptr);
    // The only booster entry is written as Sunflow, yet the text "8" finds it: the lookup compares
    // parsed values, not strings.
    EXPECT_NE(catalogue.GetRewardSetting({RewardType::Booster, "8", 1}), nullptr);
    EXPECT_NE(catalogue.GetRewardSetting({RewardType::Character, "Kappo", 1}), nullptr);
}

TEST_F(GameRewardSettingTest, MissesGiveNullAndLogNothing) {
    testing_support::ExpectLog log;
    // The rows miss for different reasons: Star has no entry, "gem" fails on its case, the fixture
    // lists no event items, and the last two kinds have no list to search.
    EXPECT_EQ(catalogue.GetRewardSetting({RewardType::Currency, "Star", 1}), nullptr);
    EXPECT_EQ(catalogue.GetRewardSetting({RewardType::Currency, "gem", 1}), nullptr);
    EXPECT_EQ(catalogue.GetRewardSetting({RewardType::EventItem, "None", 1}), nullptr);
    EXPECT_EQ(catalogue.GetRewardSetting({RewardType::None, "Gem", 1}), nullptr);
    EXPECT_EQ(catalogue.GetRewardSetting({static_cast<RewardType>(42), "Gem", 1}), nullptr);
    // A miss is a normal answer here, so it must not fill the log.
    EXPECT_TRUE(log.Messages().empty());
}

TEST(RewardSetting, AskingAKindForAnotherItemTypeLogsAndAnswersNone) {
    ShardRewardSetting shard;
    shard.shardItemType = ShardItemType::SunflowShard;
    EXPECT_EQ(shard.GetShardItemType(), ShardItemType::SunflowShard);
    EXPECT_EQ(shard.GetRewardType(), RewardType::Shard);
    // Created after the valid calls above, so the count below covers just the two wrong ones.
    testing_support::ExpectLog log;
    EXPECT_EQ(shard.GetCurrencyType(), CurrencyItemType::None);
    EXPECT_EQ(shard.GetEventItemType(), EventItemType::None);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't call CurrencyItemType here!"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 2);
}

// The entry is valid by itself but stands in the chest list. It is reported once and dropped, so a
// list holds no reward of a foreign kind.
TEST(GameRewardSettingReader, ARewardInTheListOfAnotherKindIsReported) {
    AssetReader reader("rewards");
    auto doc = reader.ParseText(R"({"ChestRewardSettings": [{"$type": "ShardRewardSetting", "shardItemType": "WoowayShard"}]})");
    ASSERT_TRUE(doc);
    GameRewardSetting catalogue = GameRewardSetting::Read(*doc, reader);
    EXPECT_EQ(reader.GetProblems().size(), 1u);
    EXPECT_TRUE(catalogue.ChestRewardSettings.empty());
}

}  // namespace
}  // namespace kuvo

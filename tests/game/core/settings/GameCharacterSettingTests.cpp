/*
 * Tests the character catalogue: reading it from JSON, looking up players, enemies, bosses and
 * growth steps, and deriving camera and display values from sizes. Most tests share one small
 * authored catalogue, which the fixture parses afresh for each of them. Its odd entries are
 * deliberate: an empty slot, a repeated level, a boss among the enemies and steps out of size
 * order each decide an expected result below. The last two tests stand alone, one on the scale
 * function and one on how the reader reports broken input.
 */
#include "game/core/settings/GameCharacterSetting.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

namespace kuvo {
namespace {

// A small catalogue: two players, enemies with a boss and a player mixed in, two bosses.
const char* FIXTURE = R"({
  "ListPlayerSetting": [
    {"$type": "PlayerSetting", "Name": "Grindle", "Icon": "🐱", "characterItemType": "Grindle", "groupCharacterType": "Grindle",
     "settings": [{"Level": 1, "Size": 1, "Speed": 5}, {"Level": 2, "Size": 2, "Speed": 6}]},
    {"$type": "PlayerSetting", "Name": "Grindle again", "characterItemType": "Grindle"}
  ],
  "ListEnemySetting": [
    {"$type": "EnemySetting", "Name": "Tomato", "Icon": "🍅", "enemyType": "Tomato",
     "settings": [{"Id": {"Part1": 7, "Part4": 9}, "Level": 1, "Size": 1.5}, null, {"Level": 3, "Size": 2.25, "Point": 3}, {"Level": 3, "Size": 9}]},
    {"$type": "BossSetting", "Name": "Stray boss", "bossType": "PeachFrog"},
    {"$type": "EnemySetting", "Name": "Carrot", "enemyType": "Carrot"}
  ],
  "ListBossSetting": [
    {"$type": "BossSetting", "Name": "Boar", "bossType": "Boar", "settings": [{"Level": 1, "Size": 4}]},
    {"$type": "BossSetting", "Name": "Turtle", "bossType": "RadishTurtle",
     "settings": [{"Level": 1, "Size": 3, "Range": 6}, {"Level": 2, "Size": 5}]}
  ],
  "levelUpSettings": [
    {"Level": 1, "Size": 4, "Target": 3, "CameraFOV": 50},
    {"Level": 2, "Size": 2.3, "Target": 5, "CameraFOV": 45},
    {"Level": 3, "Size": 1, "Target": 8, "CameraFOV": 40},
    {"Level": 4, "Size": 6, "Target": 12, "CameraFOV": 60}
  ]
})";

class GameCharacterSettingTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a half-read
    // catalogue. The front() call is evaluated only when there are problems, so it never touches
    // an empty list.
    void SetUp() override {
        AssetReader reader("fixture");
        auto doc = reader.ParseText(FIXTURE);
        ASSERT_TRUE(doc.has_value());
        catalogue = GameCharacterSetting::Read(*doc, reader);
        ASSERT_FALSE(reader.HasProblems()) << reader.GetProblems().front();
    }
    GameCharacterSetting catalogue;
};

TEST_F(GameCharacterSettingTest, ReadsTheKindsByTheirTags) {
    ASSERT_EQ(catalogue.ListPlayerSetting.size(), 2u);
    ASSERT_EQ(catalogue.ListEnemySetting.size(), 3u);
    EXPECT_NE(dynamic_cast<PlayerSetting*>(catalogue.ListPlayerSetting[0].get()), nullptr);
    // The tag decides the type, not the list: a BossSetting listed among the enemies is still read
    // as a boss.
    EXPECT_NE(dynamic_cast<BossSetting*>(catalogue.ListEnemySetting[1].get()), nullptr);
    const CharacterSetting& tomato = *catalogue.ListEnemySetting[0];
    ASSERT_EQ(tomato.settings.size(), 4u);
    EXPECT_EQ(tomato.settings[1], nullptr);                // an empty authored slot stays empty
    EXPECT_FLOAT_EQ(tomato.settings[0]->WanderTime, 2.0f);  // defaults of a level entry
    EXPECT_FLOAT_EQ(tomato.settings[0]->IdleTime, 1.0f);
    // Parts 2 and 3 are left out in the fixture and read as zero.
    EXPECT_EQ(tomato.settings[0]->Id, SerializableGuid(7, 0, 0, 9));
    EXPECT_EQ(tomato.settings[2]->Id, SerializableGuid::Empty);
    EXPECT_EQ(tomato.GetCharacterType(), CharacterType::Enemy);
    EXPECT_TRUE(catalogue.ListBossSetting[0]->isBoss());
}

// A kind answers the getters that do not concern it with base values. For the enemy type that
// value is Carrot, a real kind rather than a None, so a player or a boss can pass for a carrot in
// a lookup by enemy type.
TEST_F(GameCharacterSettingTest, BaseAnswersOfTheKinds) {
    const CharacterSetting& player = *catalogue.ListPlayerSetting[0];
    const CharacterSetting& boss = *catalogue.ListBossSetting[0];
    EXPECT_EQ(player.GetEnemyType(), EnemyType::Carrot);
    EXPECT_FALSE(player.isBoss());
    EXPECT_EQ(player.GetBossType(), BossType::None);
    EXPECT_EQ(boss.GetEnemyType(), EnemyType::Carrot);
    EXPECT_EQ(boss.GetCharacterItemType(), CharacterItemType::None);
    EXPECT_EQ(boss.GetGroupCharacterType(), GroupCharacterType::None);
}

TEST_F(GameCharacterSettingTest, LookupsTakeTheFirstMatchInAuthoredOrder) {
    EXPECT_EQ(catalogue.GetPlayerSetting(CharacterItemType::Grindle)->Name, "Grindle");
    EXPECT_EQ(catalogue.GetPlayerSetting(CharacterItemType::Kappo), nullptr);
    EXPECT_EQ(catalogue.GetEnemySetting(EnemyType::Tomato)->Name, "Tomato");
    // The stray boss answers Carrot through the base getter and comes before the real carrot.
    EXPECT_EQ(catalogue.GetEnemySetting(EnemyType::Carrot)->Name, "Stray boss");
    EXPECT_EQ(catalogue.GetEnemySetting(EnemyType::Banana), nullptr);
    // The search has to pass the empty slot at index 1 to reach this entry. The later Level 3
    // entry, with Size 9, is never returned.
    EXPECT_EQ(catalogue.GetEnemySettingByLevel(EnemyType::Tomato, 3)->Point, 3);   // first of two Level 3
    EXPECT_EQ(catalogue.GetEnemySettingByLevel(EnemyType::Tomato, 2), nullptr);
    EXPECT_EQ(catalogue.GetEnemySettingByLevel(EnemyType::Banana, 1), nullptr);
    EXPECT_NE(catalogue.GetEnemySettingBySize(EnemyType::Tomato, 2.25f), nullptr);
    // 2.25 is exact in binary and 2.2500002f is the next float above it, so even the smallest
    // difference is a miss.
    EXPECT_EQ(catalogue.GetEnemySettingBySize(EnemyType::Tomato, 2.2500002f), nullptr);   // exact only
}

TEST_F(GameCharacterSettingTest, BossFallbackToTheFirstKind) {
    // Boar is listed first, yet None gives Turtle: the fallback goes to the RadishTurtle kind, not
    // to the first entry in the list.
    EXPECT_EQ(catalogue.GetBossSetting(BossType::None)->Name, "Turtle");
    EXPECT_EQ(catalogue.GetBossSetting(BossType::RadishTurtle), catalogue.GetBossSetting(BossType::None));
    EXPECT_EQ(catalogue.GetBossSetting(BossType::Boar)->Name, "Boar");
    EXPECT_EQ(catalogue.GetBossSetting(BossType::VolcanoCrab), nullptr);
    EXPECT_FLOAT_EQ(catalogue.GetBossSettingByLevel(BossType::None, 2)->Size, 5.0f);
    EXPECT_FLOAT_EQ(catalogue.GetBossSettingByLevel(BossType::Boar, 1)->Size, 4.0f);
    // Turtle has a level 2 but Boar does not. A missing level gives null and does not fall back to
    // another boss.
    EXPECT_EQ(catalogue.GetBossSettingByLevel(BossType::Boar, 2), nullptr);
    EXPECT_NE(catalogue.GetBossSettingBySize(BossType::None, 3.0f), nullptr);
    // Size 4 exists only on Boar, so a size search stays within the chosen boss.
    EXPECT_EQ(catalogue.GetBossSettingBySize(BossType::RadishTurtle, 4.0f), nullptr);
}

// The argument is the current level and the answer is the entry for the level after it: 2 gives
// level 3, whose Target is 8.
TEST_F(GameCharacterSettingTest, NextGrowthStepIsOneLevelUp) {
    EXPECT_EQ(catalogue.GetLevelUpSetting(0)->Level, 1);
    EXPECT_EQ(catalogue.GetLevelUpSetting(2)->Target, 8);
    EXPECT_EQ(catalogue.GetLevelUpSetting(4), nullptr);   // the highest authored level
    // Adding one to the largest int would overflow, which is undefined for signed integers, so the
    // lookup has to answer null without relying on that sum.
    EXPECT_EQ(catalogue.GetLevelUpSetting(std::numeric_limits<int>::max()), nullptr);
}

// The size is rounded to a whole number, with halves going to the even neighbour, and the largest
// step not above it gives the field of view. For 4.4 that is 4, which meets the step of size 4 and
// gives 50. The step sizes themselves are not rounded.
TEST_F(GameCharacterSettingTest, CameraFieldOfViewBySize) {
    struct Case { float Size; float Fov; };
    const Case cases[] = {
        {6.0f, 60.0f}, {100.0f, 60.0f}, {4.4f, 50.0f},
        {2.5f, 40.0f},   // rounds to 2: the 2.3 step is above it
        {3.5f, 50.0f},   // rounds to 4
        {2.6f, 45.0f},   // rounds to 3: matches the unrounded 2.3
        {1.0f, 40.0f},
        {0.4f, 50.0f},   // below every step: the first authored entry, not the smallest
        {-2.5f, 50.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(catalogue.GetLevelUpCameraSetting(c.Size), c.Fov) << c.Size;
    EXPECT_FLOAT_EQ(catalogue.levelUpSettings[0].Size, 4.0f);   // the authored table is not reordered
}

// The level is a position counted from one, so 4 reads settings[3], whose own Level is 3. Whatever
// cannot be found gives a size of 1.
TEST_F(GameCharacterSettingTest, LevelSizeByPosition) {
    EXPECT_FLOAT_EQ(catalogue.GetLevelSize(EnemyType::Tomato, 1), 1.5f);
    EXPECT_FLOAT_EQ(catalogue.GetLevelSize(EnemyType::Tomato, 2), 1.0f);    // empty slot
    EXPECT_FLOAT_EQ(catalogue.GetLevelSize(EnemyType::Tomato, 4), 9.0f);    // by position, not by Level
    // Opened only now, so the count covers just the three calls below: a position past the end,
    // position zero and an enemy with no entry. Each logs one error.
    testing_support::ExpectLog log;
    EXPECT_FLOAT_EQ(catalogue.GetLevelSize(EnemyType::Tomato, 5), 1.0f);
    EXPECT_FLOAT_EQ(catalogue.GetLevelSize(EnemyType::Tomato, 0), 1.0f);
    EXPECT_FLOAT_EQ(catalogue.GetLevelSize(EnemyType::Banana, 1), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 3);
}

// Unlike GetLevelSize, these lookups treat a missing entry as a normal answer: they return null
// and stay silent.
TEST_F(GameCharacterSettingTest, MissingEntriesLogNothing) {
    testing_support::ExpectLog log;
    EXPECT_EQ(catalogue.GetPlayerSetting(CharacterItemType::Kappo4), nullptr);
    EXPECT_EQ(catalogue.GetEnemySetting(EnemyType::Watermelon), nullptr);
    EXPECT_EQ(catalogue.GetBossSetting(BossType::ChiliScorpion), nullptr);
    EXPECT_EQ(catalogue.GetBossSettingByLevel(BossType::RadishTurtle, 9), nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

// The scale is the square root of the size, rounded to two decimals and never below 1. Size 5
// gives 2.236, so 2.24, while 0.25 would give 0.5 and is raised to 1.
TEST(CharacterDisplayScale, SquareRootWithTwoDecimalsAboveOne) {
    struct Case { float Size; float Scale; };
    const Case cases[] = {{0.25f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {2.0f, 1.41f}, {4.0f, 2.0f},
                          {5.0f, 2.24f}, {10.0f, 3.16f}, {1.5625f, 1.25f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CharacterDisplayScale(c.Size), c.Scale) << c.Size;
}

TEST(GameCharacterSettingReader, BrokenEntriesAreReportedAndSkipped) {
    AssetReader reader("characters.json");
    auto doc = reader.ParseText(R"({"ListPlayerSetting": [{"Name": "no tag"}, {"$type": "Wizard"}, 7,
        {"$type": "PlayerSetting", "characterItemType": "Kappo9", "Price": "cheap", "settings": [{"Size": "big"}]}],
        "levelUpSettings": {"Level": 1}})");
    ASSERT_TRUE(doc);
    GameCharacterSetting catalogue = GameCharacterSetting::Read(*doc, reader);
    // Seven problems: the entry without a tag, the unknown tag, the bare number, the unknown
    // Kappo9, the text Price, the text Size, and levelUpSettings being an object instead of a
    // list.
    EXPECT_EQ(reader.GetProblems().size(), 7u);
    // The three unusable entries still take up their places, so the readable one stays at index 3.
    ASSERT_EQ(catalogue.ListPlayerSetting.size(), 4u);
    const CharacterSetting* kept = catalogue.ListPlayerSetting[3].get();
    ASSERT_NE(kept, nullptr);
    // A bad field does not cost the whole entry: the unknown name reads as None and the text size
    // as 0.
    EXPECT_EQ(kept->GetCharacterItemType(), CharacterItemType::None);
    EXPECT_FLOAT_EQ(kept->settings[0]->Size, 0.0f);
    EXPECT_TRUE(catalogue.levelUpSettings.empty());
}

}  // namespace
}  // namespace kuvo

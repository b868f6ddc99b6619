/*
 * Exercises the star rating, the booster slot unlocks and the tutorial lookups of GameEnvSettings.
 * The tests fill the public lists by hand, so no content file is involved. The order of a list
 * matters: the star search takes the last entry that is reached, while the tutorial lookup takes
 * the first match. With an empty list, the star rating and the highest tutorial level both come
 * back as 0 with one error in the log.
 */
#include "game/core/settings/GameEnvSettings.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kuvo {
namespace {

// On a map of 60 s these rates are reached with 0, 15 and 30 s left.
GameEnvSettings ThreeStars() {
    GameEnvSettings env;
    env.levelStarSettings = {{0.0f, 1}, {0.25f, 2}, {0.5f, 3}};
    return env;
}

// Only the ratio of TimeLeft to MapTime counts. Thresholds are kept in the order given, as some
// cases depend on it.
struct StarCase {
    const char* Name;
    std::vector<GameEnvSettings::LevelStarSetting> Thresholds;
    float TimeLeft;
    float MapTime;
    int Stars;
};

TEST(GameEnvSettings, GetLevelStarFollowsTheThresholdsFromTheEnd) {
    const std::vector<GameEnvSettings::LevelStarSetting> ascending = {{0.0f, 1}, {0.25f, 2}, {0.5f, 3}};
    // The lowest rate here is above zero, so a ratio such as 6 / 60 = 0.1 reaches no entry and
    // shows the fallback.
    const std::vector<GameEnvSettings::LevelStarSetting> highFloor = {{0.3f, 2}, {0.6f, 3}};
    // In the unsorted case 54 / 60 = 0.9 reaches both 0.8 and 0.2. The search runs from the end
    // and meets 0.2 first, so it gives 2 stars and not 3.
    const StarCase cases[] = {
        {"exactly at a threshold earns it", ascending, 30.0f, 60.0f, 3},
        {"just below a threshold", ascending, 29.9f, 60.0f, 2},
        {"a quarter left", ascending, 15.0f, 60.0f, 2},
        {"nothing left", ascending, 0.0f, 60.0f, 1},
        {"below every threshold gives the first entry", highFloor, 6.0f, 60.0f, 2},
        {"0 of 0 is NaN and gives the first entry", highFloor, 0.0f, 0.0f, 2},
        {"time left on a map of 0 s is infinite and reaches the last", highFloor, 5.0f, 0.0f, 3},
        {"a negative ratio gives the first entry", ascending, -5.0f, 60.0f, 1},
        {"equal rates: the later entry wins", {{0.0f, 1}, {0.5f, 2}, {0.5f, 3}}, 30.0f, 60.0f, 3},
        {"unsorted: the entry nearest the end that is reached", {{0.0f, 1}, {0.8f, 3}, {0.2f, 2}}, 54.0f, 60.0f, 2},
    };
    for (const StarCase& c : cases) {
        GameEnvSettings env;
        env.levelStarSettings = c.Thresholds;
        EXPECT_EQ(env.GetLevelStar(c.TimeLeft, c.MapTime), c.Stars) << c.Name;
    }
}

TEST(GameEnvSettings, GetLevelStarReliesOnIeeeInfinityAndNaN) {
    // The rule leans on IEEE division: x/0 is +inf and 0/0 is NaN. A build with fast-math breaks it.
    volatile float zero = 0.0f;
    // The volatile divisor keeps the division at run time, where the settings code does its own.
    EXPECT_TRUE(std::isinf(5.0f / zero));
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_EQ(ThreeStars().GetLevelStar(std::numeric_limits<float>::infinity(), 60.0f), 3);
    // NaN compares false even with the rate 0.0, so no entry is reached and the first one answers.
    EXPECT_EQ(ThreeStars().GetLevelStar(std::numeric_limits<float>::quiet_NaN(), 60.0f), 1);
}

TEST(GameEnvSettings, GetLevelStarWithoutThresholdsLogsAndGivesNoStars) {
    testing_support::ExpectLog log;
    EXPECT_EQ(GameEnvSettings{}.GetLevelStar(10.0f, 60.0f), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1);
}

TEST(GameEnvSettings, CheckUnlockSlotCallsEveryReachedEntryInOrder) {
    GameEnvSettings env;
    env.LevelSlotBoosterUnlocks = {{2, 1}, {12, 2}, {20, 3}};
    struct Case { int Level; std::vector<int> Calls; };
    // Level 12 expects calls for slots 1 and 2, not just for the newest one, so the callback has
    // to cope with slots that are already open.
    const Case cases[] = {{1, {}}, {2, {1}}, {11, {1}}, {12, {1, 2}}, {19, {1, 2}}, {20, {1, 2, 3}}, {40, {1, 2, 3}}};
    for (const Case& c : cases) {
        std::vector<int> calls;
        env.CheckUnlockSlot(c.Level, [&](int slot) { calls.push_back(slot); });
        EXPECT_EQ(calls, c.Calls) << "level " << c.Level;
    }
}

TEST(GameEnvSettings, CheckUnlockSlotNeverLowersARaisedCount) {
    // Stands in for the booster record: raises only, saves on every call.
    struct Record { int Slots = 3; int Saves = 0; void UnlockBoosterSlot(int i) { if (i > Slots) Slots = i; ++Saves; } } record;
    GameEnvSettings env;
    env.LevelSlotBoosterUnlocks = {{2, 1}, {12, 2}};
    env.CheckUnlockSlot(12, [&](int slot) { record.UnlockBoosterSlot(slot); });
    // Slots 1 and 2 lie below the 3 already held, so the count stays while both calls still save.
    EXPECT_EQ(record.Slots, 3);
    EXPECT_EQ(record.Saves, 2);
}

TEST(GameEnvSettings, TutorialLookups) {
    GameEnvSettings env;
    env.TutorialLevels = {{1, 2, 3}, {4, 5, 1}, {3, 5, 2}};
    EXPECT_TRUE(env.IsTutorialLevel(4));
    // 2 occurs in the first entry as its step and not as its LevelID, so a lookup that mixed up
    // the two would fail here.
    EXPECT_FALSE(env.IsTutorialLevel(2));
    ASSERT_NE(env.GetTutorialLevel(5), nullptr);
    EXPECT_EQ(env.GetTutorialLevel(5)->LevelID, 4);   // the earlier of two entries with step 5
    EXPECT_EQ(env.GetTutorialLevel(9), nullptr);
    // The highest LevelID sits in the middle entry; taking the last entry would give 3.
    EXPECT_EQ(env.GetMaxTutorialLevel(), 4);
    testing_support::ExpectLog log;
    EXPECT_EQ(GameEnvSettings{}.GetMaxTutorialLevel(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1);
}

}  // namespace
}  // namespace kuvo

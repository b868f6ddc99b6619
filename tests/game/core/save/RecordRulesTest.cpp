/*
 * Checks the rules that the saved records apply to their own data: limits on amounts, day-based
 * gates, timers, configuration texts and booster choices. The fixture gives a fixed clock that
 * tests move by hand, so day changes and expiry are exact instead of depending on the real time.
 * Most tests work on the shared holders in DataManager, and the timer tests also use local records
 * to start from a chosen state. The later tests cover the text forms of ids and numbers, and the
 * component that selects the storage mode.
 */
#include "tests/game/core/save/RecordStoreFixture.h"

#include <climits>

using namespace save_test;
using kuvo::BoosterItemType;
using engine::LogLevel;

namespace {
class RecordRulesTest : public RecordStoreFixture {};
}  // namespace

// Half an hour and one second are enough to free the chest, because the UTC day goes from 5 to 6.
// On 5 April the stored 5 matches again and the chest counts as taken, since neither month nor
// year is kept.
TEST_F(RecordRulesTest, FreeCommonChestComparesOnlyTheUtcDayOfTheMonth) {
    ShopDB& shop = DataManager::shopDB;
    EXPECT_TRUE(shop.IsGetCommonChest());          // never taken
    SetUtcNow(2024, 3, 5, 23, 30, 0);
    shop.SetCommonChest();
    EXPECT_EQ(shop.CommonChestKeyDate, 5);
    EXPECT_FALSE(shop.IsGetCommonChest());
    SetUtcNow(2024, 3, 6, 0, 0, 1);                // local time is already the 6th earlier; UTC decides
    EXPECT_TRUE(shop.IsGetCommonChest());
    SetUtcNow(2024, 4, 5, 8, 0, 0);                // a month later, same day: counts as taken
    EXPECT_FALSE(shop.IsGetCommonChest());
}

// A key is listed once however often it is set, while its count goes up. The second argument is
// the least count wanted: after two purchases 1 and 2 are met and 3 is not.
TEST_F(RecordRulesTest, PurchasesCountPerKey) {
    ShopDB& shop = DataManager::shopDB;
    shop.SetKey("pack");
    shop.SetKey("pack");
    EXPECT_EQ(shop.ListKeyOnce, (std::vector<std::string>{"pack"}));
    EXPECT_TRUE(shop.IsHasKey("pack"));
    EXPECT_TRUE(shop.IsHasKey("pack", 2));
    EXPECT_FALSE(shop.IsHasKey("pack", 3));
    EXPECT_FALSE(shop.IsHasKey("other"));
    // Zero purchases are not enough for a yes: the key itself has to be present.
    EXPECT_FALSE(shop.IsHasKey("other", 0));
}

TEST_F(RecordRulesTest, AnalyticsGatesOnceAndOncePerUtcDayOfTheMonth) {
    AnalyticDB& analytic = DataManager::analyticDB;
    EXPECT_TRUE(analytic.AddKeyOnce("FirstOpen"));
    EXPECT_FALSE(analytic.AddKeyOnce("FirstOpen"));
    EXPECT_TRUE(analytic.AddEventOnceDaily("DailyLogin"));
    EXPECT_FALSE(analytic.AddEventOnceDaily("DailyLogin"));
    // The clock starts at 10:00 UTC on 5 March, so a full day leads to the 6th, and 6 is the day
    // stored for the event.
    AdvanceSeconds(86'400);
    EXPECT_TRUE(analytic.AddEventOnceDaily("DailyLogin"));
    EXPECT_EQ(*analytic.DictDailyEvent.Find("DailyLogin"), 6);
}

TEST_F(RecordRulesTest, TutorialStepsAdvance) {
    TutorialDB& tutorial = DataManager::tutorialDB;
    tutorial.SetStep(3);
    tutorial.SetSubStep(4);
    // Setting a step that is already listed neither adds it twice nor resets the sub-step, which
    // stays 4.
    tutorial.SetStep(3);
    EXPECT_EQ(tutorial.ListStep, (std::vector<int>{3}));
    EXPECT_EQ(tutorial.SubStep, 4);
    EXPECT_TRUE(tutorial.IsHasStep(3));
    // Moving on starts the new step at sub-step 1 but does not list it: step 4 is current and
    // still not among the recorded steps.
    tutorial.NextStep();
    EXPECT_EQ(tutorial.Step, 4);
    EXPECT_EQ(tutorial.SubStep, 1);
    EXPECT_TRUE(tutorial.IsCurrentStep(4));
    EXPECT_FALSE(tutorial.IsHasStep(4));
}

TEST_F(RecordRulesTest, PlayerAmountsStayInRange) {
    PlayerDB& player = DataManager::playerDB;
    EXPECT_EQ(player.PlayerID(), "00000000-0000-0000-0000-000000000000");
    player.AddGem(4);
    // Spending more than there is stops at zero: 4 - 10 gives 0, not -6.
    player.SpendGem(10);
    EXPECT_EQ(player.Gem, 0);
    player.AddStar(INT_MAX);
    // The plain sum would overflow an int, which is undefined behaviour in C++, so the amount has
    // to stop at INT_MAX.
    player.AddStar(INT_MAX);
    EXPECT_EQ(player.Star, INT_MAX);
    // Negating INT_MIN doesn't fit an int either. Spending it amounts to adding 2^31, so the
    // result stops at the upper limit.
    player.SpendEnergy(INT_MIN);   // never wraps round
    EXPECT_EQ(player.Energy, INT_MAX);

    std::vector<bool> answers;
    // The callback tells whether the pair of numbers was new. Repeating 7 and 1 gives false, while
    // 7 with 2 is a different pair and is added.
    player.UnlockLevel(7, 1, [&](bool added) { answers.push_back(added); });
    player.UnlockLevel(7, 1, [&](bool added) { answers.push_back(added); });
    player.UnlockLevel(7, 2, [&](bool added) { answers.push_back(added); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
}

TEST_F(RecordRulesTest, VolumesStayWithinZeroAndOne) {
    SettingDB& setting = DataManager::settingDB;
    setting.SetSFX(1.5f);
    EXPECT_FLOAT_EQ(setting.SFXVolume, 1.0f);
    setting.SetMusic(-0.5f);
    EXPECT_FLOAT_EQ(setting.MusicVolume, 0.0f);
    storage_test::LogCapture log;
    // NaN compares false with both limits, so a clamp built on comparisons alone could let it
    // through. The setter keeps the old 1.0 and logs one error.
    setting.SetSFX(std::nanf(""));
    EXPECT_FLOAT_EQ(setting.SFXVolume, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RecordRulesTest, UnlimitedEnergyExtendsARunningPeriodOrStartsFromNow) {
    // Bought and expected times are in seconds. With 600 s still running the purchase is added on
    // top, 600 + 3600 = 4200; otherwise it counts from now and gives 3600.
    struct Case { const char* name; std::optional<std::string> stored; int64_t bought; int64_t expectedFromNow; };
    // Local noon on 5 March: 10:00 UTC plus the two hours of the fixture. The end time is stored
    // as local time, so the older form with 12:10:00 PM also lies 600 s ahead.
    const int64_t localNow = nowTicks + localOffset;
    const std::string running = kuvo::SaveLoadSystem::FormatLocalDateTime(localNow + 600 * engine::Clock::TICKS_PER_SECOND);
    const std::string ended = kuvo::SaveLoadSystem::FormatLocalDateTime(localNow - 5 * engine::Clock::TICKS_PER_SECOND);
    const Case cases[] = {
        {"600 s left", running, 3600, 4200},
        {"ended", ended, 3600, 3600},
        {"unset", std::nullopt, 3600, 3600},
        {"empty", std::string(), 3600, 3600},
        {"unreadable", std::string("soon"), 3600, 3600},
        {"older form, 600 s left", std::string("3/5/2024 12:10:00 PM"), 3600, 4200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, because saving the timer replaces the stored end time.
        GameDB game;
        game.InfiniteTimerDate = c.stored;
        game.SaveInfiniteEnergyTimer(static_cast<float>(c.bought));
        EXPECT_TRUE(game.HasInfiniteEnergyTimer());
        EXPECT_EQ((game.GetInfiniteEnergyTimer() - localNow) / engine::Clock::TICKS_PER_SECOND, c.expectedFromNow);
    }
    GameDB game;
    EXPECT_FALSE(game.HasInfiniteEnergyTimer());
    // Without a timer the end time is the present moment, so subtracting the current time gives
    // nothing left.
    EXPECT_EQ(game.GetInfiniteEnergyTimer(), localNow);
    game.SaveInfiniteEnergyTimer(1.0f);
    // The clock lands exactly on the end of the one-second period, and that moment no longer
    // counts as running.
    AdvanceSeconds(1);
    EXPECT_FALSE(game.HasInfiniteEnergyTimer());   // no time left
    game.RemoveInfiniteEnergyTimer();
    EXPECT_EQ(game.InfiniteTimerDate, std::optional<std::string>(""));
}

TEST_F(RecordRulesTest, UnlimitedEnergyRunsWhileAnyTimeIsLeft) {
    GameDB game;
    game.InfiniteTimerDate = kuvo::SaveLoadSystem::FormatLocalDateTime(nowTicks + localOffset + engine::Clock::TICKS_PER_SECOND);
    // Half a second would become 0 if the time left were cut to whole seconds. The check therefore
    // has to work in ticks: it still holds with one tick left and stops when the difference
    // reaches zero.
    nowTicks += engine::Clock::TICKS_PER_SECOND / 2;
    EXPECT_TRUE(game.HasInfiniteEnergyTimer());    // half a second left
    nowTicks += engine::Clock::TICKS_PER_SECOND / 2 - 1;
    EXPECT_TRUE(game.HasInfiniteEnergyTimer());    // one tick left
    nowTicks += 1;
    EXPECT_FALSE(game.HasInfiniteEnergyTimer());
}

TEST_F(RecordRulesTest, AdConfigTextsReplaceOnlyWhenTheyRead) {
    GameDB& game = DataManager::gameDB;
    // The text names one member; the other two have their first-run values, true and 10,
    // afterwards.
    EXPECT_TRUE(game.SaveAdBreakSettingConfig(R"({"AmountGemSkipAd":30})"));
    EXPECT_TRUE(game.adBreakSettingConfig.IsActiveAdBreak);
    EXPECT_EQ(game.adBreakSettingConfig.AmountGemSkipAd, 30);
    EXPECT_FLOAT_EQ(game.adBreakSettingConfig.CountDownTime, 10.0f);

    storage_test::LogCapture log;
    // These fail in different ways: some are no complete JSON, some are JSON but not an object,
    // and one has text where a number belongs. The loop checks that none of them replaces the 30
    // set above.
    for (const char* bad : {"null", "{\"AmountGemSkipAd\":", "[]", "{\"AmountGemSkipAd\":\"many\"}", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(game.SaveAdBreakSettingConfig(bad));
        EXPECT_EQ(game.adBreakSettingConfig.AmountGemSkipAd, 30);
    }
    // One error for each refused text. The capture starts after the good text was read, so it
    // counts refusals alone.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_TRUE(game.SaveAdSessionTimeConfig(R"({"LevelShowAd":6,"Unused":1})"));
    EXPECT_EQ(game.adSessionConfig.LevelShowAd, 6);
    EXPECT_FLOAT_EQ(game.adSessionConfig.InterstialAdTime, 60.0f);
    EXPECT_TRUE(game.SaveRewardAdTimeConfig(R"({"IsActive":false})"));
    EXPECT_FALSE(game.rewardAdTimeConfig.IsActive);
    EXPECT_FLOAT_EQ(game.rewardAdTimeConfig.Time, 30.0f);
}

TEST_F(RecordRulesTest, BoosterSlotsAndChoices) {
    BoosterDB& booster = DataManager::boosterDB;
    booster.UnlockBoosterSlot(2);
    // Unlocking a lower slot later keeps the higher one; the same holds for the setter, so the
    // number can't go down here.
    booster.UnlockBoosterSlot(1);
    EXPECT_EQ(booster.SlotUnlock(), 2);
    booster.SetSlotUnlock(1);
    EXPECT_EQ(booster.BoosterSlotUnlock, 2);

    // Entries with amount 0 are left out of the chosen list, so Mushize disappears.
    booster.SetUseBoosterData({{BoosterItemType::Speeberry, 1}, {BoosterItemType::Mushize, 0}});
    const auto& chosen = booster.GetListUseBoosterData();
    EXPECT_EQ(chosen, (std::vector<BoosterData>{{BoosterItemType::Speeberry, 1}}));
    // The getter gives the record's own list, not a copy.
    EXPECT_EQ(&chosen, &booster.ListUseBoosterData);

    // A booster that is already chosen is returned as it stands and the list keeps its size.
    // Sunflow is not chosen yet, so the next call appends it.
    EXPECT_EQ(booster.AddGetSelectBooster(BoosterItemType::Speeberry), BoosterData(BoosterItemType::Speeberry, 1));
    EXPECT_EQ(booster.ListUseBoosterData.size(), 1u);
    booster.AddGetSelectBooster(BoosterItemType::Sunflow);
    EXPECT_EQ(booster.ListUseBoosterData.size(), 2u);

    booster.SetInventoryBoosterData({{BoosterItemType::Wooway, 3}});
    // Wooway was stocked but never chosen, so this amount comes from the inventory list.
    EXPECT_EQ(booster.GetUseBoosterData(BoosterItemType::Wooway), std::optional(BoosterData(BoosterItemType::Wooway, 3)));
    EXPECT_EQ(booster.GetUseBoosterData(BoosterItemType::Manghost), std::nullopt);

    // With the debug source on, stored data is overruled: three slots instead of 2, and 9 of a
    // booster that had no entry. The source is static, so the fixture clears it before and after a
    // test.
    BoosterDB::SetDebugBoosterSource([] { return true; });
    EXPECT_EQ(booster.SlotUnlock(), 3);
    EXPECT_EQ(booster.GetUseBoosterData(BoosterItemType::Manghost), std::optional(BoosterData(BoosterItemType::Manghost, 9)));
    const auto debugStock = BoosterDB::GetDebugBoosterDatas();
    // The debug stock is separate from the answer of 9 above: it lists nine boosters with 100
    // apiece.
    ASSERT_EQ(debugStock.size(), 9u);
    EXPECT_EQ(debugStock.front(), BoosterData(BoosterItemType::Speeberry, 100));
    EXPECT_EQ(debugStock.back(), BoosterData(BoosterItemType::Wooway, 100));
}

TEST(RecordId, TextFormReadsTheFirstGroupsLittleEndian) {
    // The bytes count up from 00 in memory order on a little-endian machine. The first part is
    // printed as one number, the second as its low half 0504 and then its high half 0706, and the
    // last two byte by byte from the lowest, giving 08 09 0a and so on.
    kuvo::SerializableGuid guid{0x03020100u, 0x07060504u, 0x0B0A0908u, 0x0F0E0D0Cu};
    EXPECT_EQ(guid.ToString(), "03020100-0504-0706-0809-0a0b0c0d0e0f");
    EXPECT_EQ(kuvo::SerializableGuid{}.ToString(), "00000000-0000-0000-0000-000000000000");
}

namespace {
struct Sample {
    int64_t Ticks = 0;
    float Volume = 0.0f;
    uint32_t Part = 0;
    // Names the members and fixes their order in the text. Self is a template parameter, so one
    // listing can serve both a const record being written and a mutable one being filled.
    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Ticks", self.Ticks);
        v("Volume", self.Volume);
        v("Part", self.Part);
    }
};
}  // namespace

TEST(RecordJson, NumbersKeepTheirExactValues) {
    // The values sit where a detour would show: the ticks are above 2^53 and don't fit a double
    // exactly, 0.3f must print as 0.3 and read back as the same float, and the last is the largest
    // uint32_t, too big for an int.
    Sample s{639'339'263'999'990'001, 0.3f, 4'294'967'295u};
    const std::string text = kuvo::EncodeRecord(s);
    EXPECT_EQ(text, R"({"Ticks":639339263999990001,"Volume":0.3,"Part":4294967295})");
    Sample back;
    std::string problem;
    ASSERT_TRUE(kuvo::DecodeRecord(text, back, problem)) << problem;
    EXPECT_EQ(back.Ticks, s.Ticks);
    EXPECT_EQ(back.Volume, s.Volume);
    EXPECT_EQ(back.Part, s.Part);
    // Values that don't fit are refused, not rounded or cut: 1e400 exceeds a double, 1e39 fits a
    // double but not a float, -1 and 1.5 don't suit their integer types, and 9223372036854775808
    // is one more than an int64_t can hold.
    for (const char* bad : {R"({"Ticks":1e400,"Volume":1,"Part":1})", R"({"Ticks":1,"Volume":1e39,"Part":1})",
                            R"({"Ticks":1,"Volume":1,"Part":-1})", R"({"Ticks":1.5,"Volume":1,"Part":1})",
                            R"({"Ticks":9223372036854775808,"Volume":1,"Part":1})"}) {
        EXPECT_FALSE(kuvo::DecodeRecord(bad, back, problem)) << bad;
    }
}

#include "engine/core/GameObject.h"
#include "game/core/save/SaveLoadManager.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

TEST(SaveLoadManagerComponent, TheLiveInstanceChoosesTheStorageAndASecondOneDoesNot) {
    using kuvo::SaveLoadSystem::SaveLoadManager;
    testing_support::TestScene scene;
    auto addManager = [&scene](bool fileMode) -> engine::GameObject& {
        engine::GameObject& object = scene.AddObject("SaveLoadManager");
        // The object stays inactive while the component is added, so the mode is set before
        // activation makes the component take effect.
        object.SetActive(false);
        object.AddComponent<SaveLoadManager>().IsSaveJSON = fileMode;
        object.SetActive(true);
        return object;
    };
    engine::GameObject& first = addManager(true);
    EXPECT_TRUE(SaveLoadManager::IsFileMode());
    {
        // The warning is expected only inside this block, where the second manager becomes active.
        testing_support::ExpectLog expect(engine::LogLevel::Warning, "A second");
        addManager(false);
    }
    // A frame later the first manager's choice still stands, although the second one asked for the
    // other mode.
    scene.StepFrames(1);
    EXPECT_TRUE(SaveLoadManager::IsFileMode());
    engine::Destroy(&first);
    // Destruction gets a frame to take effect before the mode is read again.
    scene.StepFrames(1);
    EXPECT_FALSE(SaveLoadManager::IsFileMode());
}

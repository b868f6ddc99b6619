// Ad pacing: the interstitial countdown on scaled game time, and the ad break at a level's end,
// whose action runs exactly once on every road.
#include "AdsFixture.h"

#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/save/GameDB.h"
#include "tests/support/ExpectLog.h"

namespace kuvo::testing_ads {
namespace {

using SaveLoadSystem::DataManager;

class AdFlowTest : public AdsFixture {
protected:
    int actions = 0;
    std::function<void()> Action() {
        return [this] { ++actions; };
    }
    // The ad-break popup as a test stands it in: it remembers its close action, and closing
    // it calls that action as often as the test says.
    std::function<void()> closeAction;
    int opened = 0;
    void UsePopup() {
        AdFlow::SetAdBreakOpener([this](std::function<void()> onClosed) {
            ++opened;
            closeAction = std::move(onClosed);
            return true;
        });
    }
};

TEST_F(AdFlowTest, PacingStartsAtTheLevelThatShowsAdsAndCountsDownScaledTime) {
    AdFlow::Initialized();
    EXPECT_FALSE(AdFlow::IsInitialized);  // level 1 is below LevelShowAd 2
    EXPECT_EQ(AdFlow::InterstialAdTimeSession, 120.0f);

    SetMaxLevel(2);
    AdFlow::CheckAdBreak(Action());  // the first level end at level 2 starts pacing
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(AdFlow::IsInitialized);
    EXPECT_EQ(AdFlow::InterstialAdTimeSession, 60.0f);
    Step(30.0f);
    EXPECT_NEAR(AdFlow::GetSecondsLeft(), 30.0f, 0.11f);
    engine::Time::SetTimeScale(0.0f);  // paused: the countdown stands still
    Step(10.0f);
    EXPECT_NEAR(AdFlow::GetSecondsLeft(), 30.0f, 0.11f);
    engine::Time::SetTimeScale(1.0f);
    DataManager::gameDB.adSessionTimeStore.InterstialAdSessionTime = 12.0f;
    Step(29.5f);
    EXPECT_FALSE(AdFlow::CanShowInterstialAd);
    Step(0.7f);
    EXPECT_TRUE(AdFlow::CanShowInterstialAd);
    // Run out: the stored remainder is cleared and saved.
    EXPECT_EQ(DataManager::gameDB.adSessionTimeStore.InterstialAdSessionTime, 0.0f);
    EXPECT_NE(engine::PlayerPrefs::GetString("GAME_DB").find("\"InterstialAdSessionTime\":0"), std::string::npos);

    AdFlow::OnLoadAdSetting();  // an interstitial was shown: counting again
    EXPECT_FALSE(AdFlow::CanShowInterstialAd);
    EXPECT_NEAR(AdFlow::GetSecondsLeft(), 60.0f, 0.01f);
}

TEST_F(AdFlowTest, TheAdBreakOpensOnlyWhenActiveStartedAndDue) {
    UsePopup();
    // Not active: below the level, or switched off.
    AdFlow::CheckAdBreak(Action());
    SetMaxLevel(5);
    DataManager::gameDB.adBreakSettingConfig.IsActiveAdBreak = false;
    AdFlow::CheckAdBreak(Action());
    DataManager::gameDB.adBreakSettingConfig.IsActiveAdBreak = true;
    EXPECT_FALSE(AdFlow::IsInitialized);
    // Active, pacing not started: it starts; then the countdown runs.
    AdFlow::CheckAdBreak(Action());
    Step(59.0f);
    AdFlow::CheckAdBreak(Action());
    EXPECT_EQ(actions, 4);
    EXPECT_EQ(opened, 0);
    // Due: the popup opens and the action waits for it to close.
    Step(1.2f);
    AdFlow::CheckAdBreak(Action());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(actions, 4);
    closeAction();
    closeAction();  // a close reported twice still runs the level's end once
    EXPECT_EQ(actions, 5);
}

TEST_F(AdFlowTest, ADueBreakThatCantBeShownRunsTheActionAtOnce) {
    MakeAdBreakDue();
    // The top layer has no ad-break popup (none is registered in this run).
    testing_support::ExpectLog expect(engine::LogLevel::Warning, "AdBreakPopup");
    AdFlow::CheckAdBreak(Action());
    EXPECT_EQ(actions, 1);
}

TEST_F(AdFlowTest, DuringATutorialStepTheBreakStillOpensAndItsAdPassesAtOnce) {
    UsePopup();
    MakeAdBreakDue();
    TutorialManager::IsTutorial = true;
    AdFlow::CheckAdBreak(Action());
    ASSERT_EQ(opened, 1);
    // The popup asks for the interstitial: the gate is closed, so the shown path runs now.
    int shown = 0;
    AdFactory::ShowInterstitialAd([&] {
        ++shown;
        closeAction();
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(AdFlow::CanShowInterstialAd);  // pacing restarted
}

TEST_F(AdFlowTest, RemoteSettingsReplaceTheirRecordsAndRestartPacing) {
    SetMaxLevel(3);
    AdFlow::OnLoadAdEventConfig(R"({"IsActiveAdBreak": false})", "", R"({"LevelShowAd": 3, "InterstialAdTime": 15})");
    EXPECT_FALSE(DataManager::gameDB.adBreakSettingConfig.IsActiveAdBreak);
    EXPECT_EQ(DataManager::gameDB.adBreakSettingConfig.AmountGemSkipAd, 60);  // absent members keep their defaults
    EXPECT_TRUE(DataManager::gameDB.rewardAdTimeConfig.IsActive);
    EXPECT_EQ(DataManager::gameDB.adSessionConfig.LevelShowAd, 3);
    EXPECT_TRUE(AdFlow::IsInitialized);
    EXPECT_NEAR(AdFlow::GetSecondsLeft(), 15.0f, 0.01f);
}

TEST_F(AdFlowTest, LeavingKeepsTheSecondsLeftInTheGameRecord) {
    SetMaxLevel(2);
    AdFlow::OnLoadAdSetting();
    Step(20.0f);
    flow->SetEnabled(false);
    EXPECT_NEAR(DataManager::gameDB.adSessionTimeStore.InterstialAdSessionTime, 40.0f, 0.11f);
}

}  // namespace
}  // namespace kuvo::testing_ads

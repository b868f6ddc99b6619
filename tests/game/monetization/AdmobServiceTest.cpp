// The ad adapter on the local ad network, through the facade: ids, loads and the request
// events, interstitials that report as they open, rewarded ads that pay once and only when
// watched to the end, shows with nothing to show, and the banner kept to a level's end.
#include "AdsFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "game/monetization/AdmobService.h"
#include "tests/support/ExpectLog.h"

#include <algorithm>

namespace kuvo::testing_ads {
namespace {

engine::LocalAdNetworkSettings QuickNetwork() {
    engine::LocalAdNetworkSettings s;
    s.InitializeDelay = 0.2f;
    s.Banner = {1.0f, 0.3f};
    s.Interstitial = {1.0f, 0.3f};
    s.Rewarded = {1.0f, 0.3f};
    s.RewardedInterstitial = {1.0f, 0.3f};
    s.InterstitialLength = 1.0f;
    s.RewardedLength = 2.0f;
    return s;
}

class AdmobServiceTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        admob->testInterstitialAdUnitID = "test-i";
        admob->testRewardAdUnitID = "test-r";
        admob->testBannerAdUnitID = "test-b";
        admob->testInterstitialRewardAdUnitID = "test-ir";
        admob->AndroidInterstitialAdUnitID = "android-i";
        admob->AndroidRewardAdUnitID = "android-r";
        admob->AndroidBannerAdUnitID = "android-b";
        admob->AndroidInterstitialRewardAdUnitID = "android-ir";
        admob->Network = network;
        factory->UseTestAd = true;
    }
    void Start() {
        StartWith(admob);
        Step(0.6f);  // ready, and the first interstitial and rewarded ads loaded
        TakeSent();
    }
    int Count(const std::string& sent) {
        const auto& all = recorder->Sent;
        return static_cast<int>(std::count(all.begin(), all.end(), sent));
    }
    void InALevel(bool ended) {
        AdFactory::SetLevelHooks({[this] { return levelRunning; }, [this] { return levelEnded; }});
        levelRunning = true;
        levelEnded = ended;
    }
    static void PressClose() {
        engine::GameObject* close = engine::SceneManager::GetPersistentScene().FindGameObject("AdPanel/Card/BtnClose");
        ASSERT_NE(close, nullptr);
        close->GetComponent<engine::Button>()->Press();
    }

    std::shared_ptr<engine::LocalAdNetwork> network = engine::LocalAdNetwork::Create(QuickNetwork());
    std::shared_ptr<AdmobService> admob = std::make_shared<AdmobService>();
    bool levelRunning = false;
    bool levelEnded = false;
    int done = 0;
    int failed = 0;
};

TEST_F(AdmobServiceTest, StartsTheNetworkWithTheTestIdsAndLoadsTheFullScreenAds) {
    testing_support::ExpectLog expect(engine::LogLevel::Info, "Ad Initialized");
    StartWith(admob);
    EXPECT_EQ(admob->InterstitialAdUnitID, "test-i");
    EXPECT_EQ(admob->RewardAdUnitID, "test-r");
    EXPECT_EQ(admob->BannerAdUnitID, "test-b");
    EXPECT_EQ(admob->InterstitialRewardAdUnitID, "test-ir");
    EXPECT_EQ(network->GetRequestConfiguration().MaxAdContentRating, "G");
    EXPECT_FALSE(AdFactory::IsAvailable());
    Step(0.6f);
    EXPECT_TRUE(AdFactory::IsAvailable());
    EXPECT_TRUE(admob->IsAdLoaded(AdType::Interstial));
    EXPECT_TRUE(admob->IsAdLoaded(AdType::Reward));
    EXPECT_FALSE(admob->IsAdLoaded(AdType::Banner));  // no level: no banner
    EXPECT_EQ(Count("RequestRewardAd=True"), 2);
    AdFactory::LoadAd();  // both held and showable: nothing is loaded again
    Step(0.5f);
    EXPECT_EQ(Count("RequestRewardAd=True"), 2);

    factory->UseTestAd = false;
    admob->SetAdMobIDs();
    EXPECT_EQ(admob->InterstitialAdUnitID, "android-i");
    EXPECT_EQ(admob->BannerAdUnitID, "android-b");
}

TEST_F(AdmobServiceTest, AnInterstitialReportsAsItOpensAndAFreshOneIsLoadedForTheNextBreak) {
    Start();
    MakeAdBreakDue();
    AdFactory::ShowInterstitialAd([this] { ++done; });
    Step(0.1f);
    EXPECT_EQ(done, 1);  // the level's end goes on under the ad
    EXPECT_EQ(network->GetShowingFormat(), engine::AdFormat::Interstitial);
    EXPECT_EQ(Count("ShowInterstitialAd=True"), 1);
    EXPECT_EQ(Count("InterstitialAdImpression=True"), 1);
    EXPECT_FALSE(AdFlow::CanShowInterstialAd);
    Step(0.5f);
    EXPECT_TRUE(admob->IsAdLoaded(AdType::Interstial));
    Step(1.0f);
    EXPECT_FALSE(network->GetShowingFormat().has_value());
    EXPECT_EQ(done, 1);
}

TEST_F(AdmobServiceTest, NothingToShowOrANetworkNotReadyCountsAsAFailedAd) {
    engine::LocalAdNetworkSettings empty = QuickNetwork();
    empty.Interstitial.FillRate = 0.0f;
    network->SetSettings(empty);
    Start();
    EXPECT_FALSE(admob->IsAdLoaded(AdType::Interstial));
    MakeAdBreakDue();
    TakeSent();
    AdFactory::ShowInterstitialAd([this] { ++done; });
    Step(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Count("ShowInterstitialAd=False"), 1);
    EXPECT_FALSE(network->GetShowingFormat().has_value());

    // A second network that is still starting: the gift fails instead of waiting for good.
    auto starting = std::make_shared<AdmobService>();
    engine::LocalAdNetworkSettings slow = QuickNetwork();
    slow.InitializeDelay = 10.0f;
    starting->Network = engine::LocalAdNetwork::Create(slow);
    AdFactory::ResetState();
    StartWith(starting);
    AdFactory::ShowAdForGift([this] { ++done; }, [this] { ++failed; });
    Step(0.3f);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(AdmobServiceTest, ARewardedAdPaysOnceAndOnlyWhenWatchedToTheEnd) {
    Start();
    AdFactory::ShowAdForGift([this] { ++done; }, [this] { ++failed; });
    Step(1.0f);
    EXPECT_EQ(network->GetShowingFormat(), engine::AdFormat::Rewarded);
    EXPECT_EQ(done, 0);
    Step(1.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Count("ShowRewardAd=True"), 1);
    EXPECT_EQ(Count("ShowRewardAd=False"), 0);

    Step(0.5f);  // the next rewarded ad loads
    AdFactory::ShowAdForGift([this] { ++done; }, [this] { ++failed; });
    Step(0.5f);
    PressClose();
    Step(3.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Count("ShowRewardAd=False"), 1);
}

TEST_F(AdmobServiceTest, TheBannerIsMadeInALevelAndShownOnlyAtItsEnd) {
    Start();
    SetMaxLevel(2);
    InALevel(false);
    AdFactory::LoadAd();
    EXPECT_EQ(Count("RequestRewardAd=True"), 1);  // the banner's request, at once
    Step(0.5f);
    EXPECT_TRUE(admob->IsAdLoaded(AdType::Banner));
    EXPECT_FALSE(network->IsBannerVisible());  // kept hidden while the level runs
    Step(1.5f);
    EXPECT_FALSE(network->IsBannerVisible());

    // The level ends during a tutorial step: still hidden.
    levelEnded = true;
    TutorialManager::IsTutorial = true;
    AdFactory::ShowBanner();
    Step(1.2f);
    EXPECT_FALSE(network->IsBannerVisible());
    // The step is over: the loop shows it through the facade.
    TutorialManager::IsTutorial = false;
    Step(1.2f);
    EXPECT_TRUE(network->IsBannerVisible());
    EXPECT_TRUE(AdFactory::IsBannerShowing());
    EXPECT_EQ(Count("ShowBannerAd=True"), 1);
    EXPECT_EQ(Count("BannerAdImpression=True"), 1);

    // The scene change hides it; back home, a refresh of the banner shows nothing.
    AdFactory::HideBanner();
    levelRunning = false;
    EXPECT_FALSE(network->IsBannerVisible());
    engine::LocalAdNetworkSettings refreshing = QuickNetwork();
    refreshing.BannerRefreshInterval = 0.5f;
    network->SetSettings(refreshing);
    levelRunning = true;
    AdFactory::ShowBanner();
    AdFactory::HideBanner();
    levelRunning = false;
    Step(3.0f);
    EXPECT_FALSE(network->IsBannerVisible());
}

}  // namespace
}  // namespace kuvo::testing_ads

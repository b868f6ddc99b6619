// The ad facade over an adapter driven by hand: its twelve result events become analytics
// events and the callers' actions, every stored action runs at most once, and the banner shows
// only through its gate.
#include "AdsFixture.h"

#include "engine/core/SceneManager.h"

namespace kuvo::testing_ads {
namespace {

class AdFactoryTest : public AdsFixture {
protected:
    std::shared_ptr<FakeAdService> fake = std::make_shared<FakeAdService>();
    int done = 0;
    int failed = 0;
    std::function<void()> Done() {
        return [this] { ++done; };
    }
    std::function<void()> Failed() {
        return [this] { ++failed; };
    }
    void InALevel(bool ended) {
        AdFactory::SetLevelHooks({[] { return true; }, [ended] { return ended; }});
    }
};

TEST_F(AdFactoryTest, EachResultEventIsLoggedUnderItsKeyWithItsValue) {
    StartWith(fake);
    TakeSent();
    struct Row {
        AdService::ResultEvent AdService::*Event;
        const char* Key;
    };
    const Row rows[] = {
        {&AdService::OnRequestBannerAdEvent, "RequestRewardAd"},
        {&AdService::OnRequestInterstitialAdEvent, "RequestRewardAd"},
        {&AdService::OnRequestRewardAdEvent, "RequestRewardAd"},
        {&AdService::OnRequestInterstitialRewardAdEvent, "RequestRewardAd"},
        {&AdService::OnShowBannerAdEvent, "ShowBannerAd"},
        {&AdService::OnShowInterstitialAdEvent, "ShowInterstitialAd"},
        {&AdService::OnShowRewardAdEvent, "ShowRewardAd"},
        {&AdService::OnShowInterstitialRewardAdEvent, "ShowInterstitialAd"},
        {&AdService::OnImpressionBannerAdEvent, "BannerAdImpression"},
        {&AdService::OnImpressionInterstitialAdEvent, "InterstitialAdImpression"},
        {&AdService::OnImpressionRewardAdEvent, "RewardAdImpression"},
        {&AdService::OnImpressionInterstitialRewardAdEvent, "InterstitialRewardAdImpression"},
    };
    for (const Row& row : rows) {
        for (bool success : {true, false}) {
            ((*fake).*row.Event).Invoke(success);
            EXPECT_EQ(TakeSent(), std::vector<std::string>{std::string(row.Key) + (success ? "=True" : "=False")});
        }
    }
}

TEST_F(AdFactoryTest, AnInterstitialsActionRunsOnceOnEveryRoad) {
    StartWith(fake);
    MakeAdBreakDue();
    const int requestsBefore = fake->Requests;

    // Shown: at once as it opens; the same ad reporting again runs nothing more.
    AdFactory::ShowInterstitialAd(Done());
    EXPECT_EQ(fake->Interstitials, 1);
    EXPECT_EQ(done, 0);
    fake->OnShowInterstitialAdEvent.Invoke(true);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(AdFlow::CanShowInterstialAd);  // pacing starts again
    fake->OnShowInterstitialAdEvent.Invoke(true);
    fake->OnShowInterstitialAdEvent.Invoke(false);
    Step(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(fake->Requests, requestsBefore + 3);  // a fresh ad is asked for after every result

    // Failed or nothing loaded (the adapter answers false): one frame later.
    MakeAdBreakDue();
    done = 0;
    AdFactory::ShowInterstitialAd(Done());
    fake->OnShowInterstitialAdEvent.Invoke(false);
    EXPECT_EQ(done, 0);
    Step(0.1f);
    EXPECT_EQ(done, 1);
    fake->OnShowInterstitialAdEvent.Invoke(false);
    Step(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(AdFlow::CanShowInterstialAd);  // no ad was shown: still due

    // Not due: at once, without asking the adapter.
    AdFlow::OnLoadAdSetting();
    done = 0;
    const int shows = fake->Interstitials;
    AdFactory::ShowInterstitialAd(Done());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(fake->Interstitials, shows);
}

TEST_F(AdFactoryTest, AGiftRunsItsCompletionOrItsFailureOnceNeverBoth) {
    StartWith(fake);
    // Watched to the end.
    AdFactory::ShowAdForGift(Done(), Failed());
    EXPECT_EQ(fake->Rewards, 1);
    EXPECT_TRUE(AdFactory::IsAdForGift());
    fake->OnShowRewardAdEvent.Invoke(true);
    Step(0.1f);
    EXPECT_EQ(done, 1);
    fake->OnShowRewardAdEvent.Invoke(true);  // a second success report finds nothing stored
    fake->OnShowRewardAdEvent.Invoke(false);
    Step(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);

    // Closed early or not shown.
    AdFactory::ShowAdForGift(Done(), Failed());
    fake->OnShowRewardAdEvent.Invoke(false);
    fake->OnShowRewardAdEvent.Invoke(true);
    Step(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 1);

    // A failure with no failure action changes nothing.
    AdFactory::ShowAdForGift(Done(), nullptr);
    fake->OnShowRewardAdEvent.Invoke(false);
    Step(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(AdFactory::HasPendingCallback());
}

TEST_F(AdFactoryTest, ARequestThatReplacesAnUnfinishedOneDropsItsActions) {
    StartWith(fake);
    int first = 0;
    AdFactory::ShowAdForGift([&] { ++first; }, [&] { ++first; });
    AdFactory::ShowAdForGift(Done(), Failed());
    fake->OnShowRewardAdEvent.Invoke(true);
    Step(0.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(AdFactoryTest, WithoutAnAdapterTheGiftIsGrantedAFrameLater) {
    AdFactory::Initialize();
    ASSERT_EQ(AdFactory::GetAdService(), nullptr);
    AdFactory::ShowAdForGift(Done(), Failed());
    EXPECT_EQ(done, 0);
    Step(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(AdFactoryTest, TheBannerShowsOnlyThroughItsGateOnceUntilHidden) {
    StartWith(fake);
    SetMaxLevel(2);
    AdFactory::ShowBanner();  // no level on screen
    InALevel(true);
    TutorialManager::IsTutorial = true;
    AdFactory::ShowBanner();
    TutorialManager::IsTutorial = false;
    SetMaxLevel(1);
    AdFactory::ShowBanner();  // below LevelShowAd
    EXPECT_EQ(fake->BannerShows, 0);
    EXPECT_FALSE(AdFactory::IsBannerShowing());

    SetMaxLevel(2);
    AdFactory::ShowBanner();
    AdFactory::ShowBanner();  // two level ends in a row: once
    EXPECT_EQ(fake->BannerShows, 1);
    EXPECT_TRUE(AdFactory::IsBannerShowing());
    AdFactory::HideBanner();  // the scene change
    EXPECT_EQ(fake->BannerHides, 1);
    EXPECT_FALSE(AdFactory::IsBannerShowing());
    AdFactory::ShowBanner();
    EXPECT_EQ(fake->BannerShows, 2);

    // A scene that becomes active by any road hides it too.
    engine::SceneManager::RegisterScene("NextScene", [](engine::Scene&) {});
    auto load = engine::SceneManager::LoadSceneAsync("NextScene");
    ASSERT_TRUE(scene.GetHost().StepUntil([&] { return load->isDone; }, 10));
    EXPECT_FALSE(AdFactory::IsBannerShowing());
    EXPECT_EQ(fake->BannerHides, 2);
}

TEST_F(AdFactoryTest, TheFirstActiveAdapterOfTheListIsTheOneUsed) {
    struct Inactive final : AdService {
        bool IsActive() override { return false; }
    };
    auto second = std::make_shared<FakeAdService>();
    factory->ListAdService = {std::make_shared<Inactive>(), fake, second};
    AdFactory::Initialize();
    AdFactory::Initialize();
    EXPECT_EQ(AdFactory::GetAdService(), fake.get());
    EXPECT_EQ(fake->Initializes, 1);
    EXPECT_EQ(second->Initializes, 0);
    EXPECT_TRUE(AdFactory::IsInitialized());
    EXPECT_EQ(fake->Requests, 2);
}

}  // namespace
}  // namespace kuvo::testing_ads

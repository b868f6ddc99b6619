// The local ad network as the ad adapter sees it: loads answered by fill rate after their delay
// (and only once the network is ready), full-screen ads that open, count down on real time and
// close, rewarded ads that pay only when watched to the end, shows that fail, and the banner.
#include "engine/core/Time.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Ten frames a second, so seconds read plainly.
HeadlessHostOptions TenthSecondFrames() {
    // With this step a count of frames is a time in tenths: StepFrames(10) is one second and a 0.3
    // s load takes three frames.
    HeadlessHostOptions options;
    options.FixedDelta = 0.1f;
    return options;
}

// Short, certain timings: the network is ready after two frames, each load succeeds three frames
// later, and an interstitial runs for 10 frames against 20 for a rewarded ad. Tests change single
// values from here.
LocalAdNetworkSettings QuickSettings() {
    LocalAdNetworkSettings s;
    s.InitializeDelay = 0.2f;
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
        // For hands out a const reference, but s itself isn't const, so writing through the cast
        // is allowed.
        auto& format = const_cast<LocalAdFormatSettings&>(s.For(f));
        format.FillRate = 1.0f;
        format.LoadDelay = 0.3f;
    }
    s.InterstitialLength = 1.0f;
    s.RewardedLength = 2.0f;
    return s;
}

// Everything one full-screen ad raised, in order.
struct AdLog {
    std::vector<std::string> Events;
    std::vector<Subscription> Listeners;
    // The listeners capture this, so a log must stay where it is after Watch: a copied or moved
    // log would leave them writing to the old one.
    void Watch(FullScreenAd& ad) {
        Listeners.push_back(ad.OnAdFullScreenContentOpened.AddListener([this] { Events.push_back("opened"); }));
        Listeners.push_back(ad.OnAdImpressionRecorded.AddListener([this] { Events.push_back("impression"); }));
        Listeners.push_back(
            ad.OnAdFullScreenContentFailed.AddListener([this](const AdError&) { Events.push_back("failed"); }));
        Listeners.push_back(ad.OnAdFullScreenContentClosed.AddListener([this] { Events.push_back("closed"); }));
    }
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    // Declared before the network, so the host is there when the network is made and outlives the
    // fixture's hold on it.
    testing_support::TestScene scene{TenthSecondFrames()};
    std::shared_ptr<LocalAdNetwork> network = LocalAdNetwork::Create(QuickSettings());

    // Loads one ad and steps until it arrives, for at most 20 frames or 2 s; being ready and
    // loading take about 0.5 s. Returns null if no ad came. The callback writes to a local, so the
    // answer has to come before this returns.
    std::shared_ptr<FullScreenAd> Load(AdFormat format) {
        std::shared_ptr<FullScreenAd> loaded;
        network->LoadAd(format, "unit", AdRequest{},
                        [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { loaded = ad; });
        scene.GetHost().StepUntil([&] { return loaded != nullptr; }, 20);
        return loaded;
    }
};

TEST_F(LocalAdNetworkTest, LoadsWaitForReadyThenAnswerAfterTheirDelayByFillRate) {
    bool ready = false;
    network->Initialize([&] { ready = true; });
    int answered = 0;
    std::shared_ptr<FullScreenAd> ad;
    network->LoadAd(AdFormat::Interstitial, "unit", AdRequest{},
                    [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError> e) {
                        ++answered;
                        ad = a;
                        EXPECT_FALSE(e.has_value());
                    });
    scene.StepFrames(4);  // 0.4 s: ready at 0.2 s, the load's 0.3 s count from there
    EXPECT_TRUE(ready);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(network->GetPendingLoadCount(), 1);
    // Two more frames bring the time to 0.6 s, past the 0.5 s at which the load is due.
    scene.StepFrames(2);
    ASSERT_EQ(answered, 1);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(network->GetPendingLoadCount(), 0);

    LocalAdNetworkSettings noFill = QuickSettings();
    // A fill rate of 0 makes the load end without an ad. The callback still runs, with a null ad
    // and an error in place of silence.
    noFill.Interstitial.FillRate = 0.0f;
    network->SetSettings(noFill);
    std::optional<AdError> error;
    bool empty = false;
    network->LoadAd(AdFormat::Interstitial, "unit", AdRequest{},
                    [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError> e) {
                        empty = a == nullptr;
                        error = e;
                    });
    // The network is ready by now, so only the 0.3 s load delay counts and four frames cover it.
    scene.StepFrames(4);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(error.has_value());
}

TEST_F(LocalAdNetworkTest, AnInterstitialOpensOverEverythingCountsDownOnRealTimeAndClosesItself) {
    network->Initialize(nullptr);
    std::shared_ptr<FullScreenAd> ad = Load(AdFormat::Interstitial);
    ASSERT_NE(ad, nullptr);
    AdLog log;
    log.Watch(*ad);
    Time::SetTimeScale(0.0f);  // a paused game doesn't hold the ad up
    ad->Show();
    // Both events are raised inside Show, before a single frame has been stepped.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"opened", "impression"}));
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(network->GetShowingFormat(), AdFormat::Interstitial);
    EXPECT_TRUE(PopupLayerRegistry::IsShown(LocalAdNetwork::PANEL_NAME));
    EXPECT_NE(SceneManager::GetPersistentScene().FindGameObject("AdPanel/Card/BtnClose"), nullptr);
    // 12 frames are 1.2 s, enough for the 1 s ad to run out and close without a press.
    scene.StepFrames(12);
    EXPECT_EQ(log.Events.back(), "closed");
    EXPECT_FALSE(network->GetShowingFormat().has_value());
    EXPECT_FALSE(PopupLayerRegistry::IsShown(LocalAdNetwork::PANEL_NAME));
    // The time scale is global, so it is set back for later tests.
    Time::SetTimeScale(1.0f);

    ad->Show();  // spent
    EXPECT_EQ(log.Events.back(), "failed");
}

TEST_F(LocalAdNetworkTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
    network->Initialize(nullptr);
    struct Case {
        const char* Name;
        bool CloseEarly;
        int Rewards;
    };
    // Both cases use one network, made ready once, but each loads its own ad because an ad can be
    // shown only once.
    for (const Case& c : {Case{"watched", false, 1}, Case{"closed early", true, 0}}) {
        SCOPED_TRACE(c.Name);
        std::shared_ptr<FullScreenAd> ad = Load(AdFormat::Rewarded);
        ASSERT_NE(ad, nullptr);
        AdLog log;
        log.Watch(*ad);
        int rewards = 0;
        ad->Show([&] { ++rewards; });
        scene.StepFrames(10);  // half of it
        EXPECT_EQ(rewards, 0);
        // Pressing the button halfway closes the ad, so its countdown never reaches the end that
        // pays.
        if (c.CloseEarly) {
            GameObject* close = SceneManager::GetPersistentScene().FindGameObject("AdPanel/Card/BtnClose");
            ASSERT_NE(close, nullptr);
            close->GetComponent<Button>()->Press();
        }
        // This makes 2.5 s in all, past the 2 s length. In the early case the extra time also
        // shows that no reward comes in late.
        scene.StepFrames(15);
        EXPECT_EQ(rewards, c.Rewards);
        EXPECT_EQ(log.Events.back(), "closed");
        EXPECT_FALSE(network->GetShowingFormat().has_value());
    }
}

TEST_F(LocalAdNetworkTest, AShowFailsToOpenByTheFailureRateAndWhileAnotherAdIsUp) {
    network->Initialize(nullptr);
    // Both ads are loaded before either is shown, so the second show can't fail for want of an ad.
    std::shared_ptr<FullScreenAd> first = Load(AdFormat::Interstitial);
    std::shared_ptr<FullScreenAd> second = Load(AdFormat::Rewarded);
    ASSERT_TRUE(first && second);
    AdLog firstLog, secondLog;
    firstLog.Watch(*first);
    secondLog.Watch(*second);
    first->Show();
    second->Show();
    // A show that is turned down raises only the failure: no opened, no impression and no closed.
    EXPECT_EQ(secondLog.Events, (std::vector<std::string>{"failed"}));
    // Takes the first ad down, so that the failure rate is the only reason left for the third show
    // to fail.
    network->CloseShowingAd();

    LocalAdNetworkSettings failing = QuickSettings();
    failing.ShowFailureRate = 1.0f;
    network->SetSettings(failing);
    // The fill rate is still 1, so loading succeeds and the failure comes at Show.
    std::shared_ptr<FullScreenAd> third = Load(AdFormat::Interstitial);
    AdLog thirdLog;
    thirdLog.Watch(*third);
    third->Show();
    EXPECT_EQ(thirdLog.Events, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(network->GetShowingFormat().has_value());
}

TEST_F(LocalAdNetworkTest, ABannerShowsOnceLoadedUntilHiddenWithOneImpressionPerLoad) {
    LocalAdNetworkSettings refreshing = QuickSettings();
    refreshing.BannerRefreshInterval = 1.0f;
    network->SetSettings(refreshing);
    network->Initialize(nullptr);
    std::shared_ptr<BannerView> banner = network->CreateBannerView("unit", AdSize::Banner, AdPosition::Bottom);
    int loaded = 0, impressions = 0;
    Subscription onLoaded = banner->OnBannerAdLoaded.AddListener([&] { ++loaded; });
    Subscription onImpression = banner->OnAdImpressionRecorded.AddListener([&] { ++impressions; });
    // Hidden before it is loaded, so the load can finish without the banner appearing.
    banner->Hide();
    banner->LoadAd(AdRequest{});
    // Ready after 0.2 s and loaded 0.3 s later, which six frames cover.
    scene.StepFrames(6);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_FALSE(network->IsBannerVisible());
    EXPECT_EQ(impressions, 0);  // nobody saw it yet
    banner->Show();
    EXPECT_TRUE(network->IsBannerVisible());
    // The impression is counted when the loaded banner is first seen, not when the load ends.
    EXPECT_EQ(impressions, 1);
    banner->Hide();
    banner->Show();
    // Hiding and showing the same load again doesn't count a second time.
    EXPECT_EQ(impressions, 1);
    // The 1 s interval and the 0.3 s load make 1.3 s, so 1.6 s has room for one refresh but not
    // for two. The banner is visible, so the new load counts its impression without another Show.
    scene.StepFrames(16);  // the refresh loads it again
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(impressions, 2);
    // Dropping the last reference takes the banner off the screen, so whoever wants it shown must
    // hold on to it.
    banner.reset();
    EXPECT_FALSE(network->IsBannerVisible());
}

TEST(LocalAdNetworkSettings, ValuesOutOfRangeAreProblemsAndKeepTheirDefaults) {
    ContentReader reader("local_ad_network.json");
    const auto document =
        ContentJson::parse(R"({"InitializeDelay": -1, "Interstitial": {"FillRate": 1.5, "LoadDelay": 2},
        "Rewarded": 3, "ShowFailureRate": 0.25, "RewardedLength": 0})");
    const LocalAdNetworkSettings s = LocalAdNetworkSettings::Read(document, reader);
    const LocalAdNetworkSettings defaults;
    EXPECT_EQ(s.InitializeDelay, defaults.InitializeDelay);
    EXPECT_EQ(s.Interstitial.FillRate, defaults.Interstitial.FillRate);
    // One bad value doesn't spoil its neighbours: the fill rate of 1.5 is refused while the delay
    // of 2 beside it is kept.
    EXPECT_EQ(s.Interstitial.LoadDelay, 2.0f);
    EXPECT_EQ(s.ShowFailureRate, 0.25f);
    EXPECT_EQ(s.RewardedLength, defaults.RewardedLength);
    // The four are the negative delay, the fill rate above 1, the number given where Rewarded
    // needs an object, and the length of 0.
    EXPECT_EQ(reader.GetProblems().size(), 4u) << ::testing::PrintToString(reader.GetProblems());
}

}  // namespace
}  // namespace engine

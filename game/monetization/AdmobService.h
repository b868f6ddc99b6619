#pragma once
// The ad adapter we ship: it drives an advertising network through our own ad-network interface
// (engine/services/AdNetwork.h; the local network on this platform) and reports back through the
// twelve result events of AdService.
//
// - Loads: RequestAd loads an interstitial, a rewarded ad and the banner, each only when the one
//   held is missing or spent. A load raises the kind's request event with its result.
// - Shows: a full-screen show waits 0.05 s (real time), loading first when nothing showable is
//   held, then shows what is held. An interstitial reports success as it opens. A rewarded ad
//   reports success once, when watched to its end, and failure when it fails or is closed early.
//   Nothing to show, or a network not ready yet, reports failure, so a caller never waits for good.
// - Banner: created once for the run, on the first request made while a level runs, at the
//   bottom of the screen. Each time it loads, a loop keeps it hidden, checking every second,
//   until the level has ended and no tutorial step runs; it then shows if the facade's banner
//   gate is open and the level is still on screen, and stays hidden otherwise.
// - Ids: the test ad-unit ids when the facade's UseTestAd is set, otherwise the Android ones. None
//   is a real network's id: they are authored in content/ads.json.
#include "engine/services/AdNetwork.h"
#include "game/monetization/AdService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kuvo {

class AdmobService final : public AdService {
public:
    static constexpr float SHOW_DELAY = 0.05f;   // seconds between a show request and the show
    static constexpr float BANNER_CHECK = 1.0f;  // seconds between the banner loop's checks

    std::string AndroidInterstitialAdUnitID;
    std::string AndroidInterstitialRewardAdUnitID;
    std::string AndroidRewardAdUnitID;
    std::string AndroidBannerAdUnitID;
    std::string iOSInterstitialAdUnitID;
    std::string iOSInterstitialRewardAdUnitID;
    std::string iOSRewardAdUnitID;
    std::string iOSBannerAdUnitID;
    std::string testInterstitialAdUnitID;
    std::string testInterstitialRewardAdUnitID;
    std::string testRewardAdUnitID;
    std::string testBannerAdUnitID;
    bool UseRewardAd = false;  // allows loading rewarded-interstitial ads

    // The ids in use, filled at initialisation.
    std::string InterstitialAdUnitID;
    std::string InterstitialRewardAdUnitID;
    std::string RewardAdUnitID;
    std::string BannerAdUnitID;

    // The network it drives; set by whoever builds the adapter.
    std::shared_ptr<engine::IAdNetwork> Network;

    void Initialize() override;
    bool IsAvailable() override { return Initialized; }
    void RequestAd() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitialAd() override;
    void ShowRewardAd() override;
    void ShowRewardedInterstitialAd() override;

    void SetAdMobIDs();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void LoadRewardedInterstitialAd();
    void LoadBannerAd();

    void OnLogShowAd(AdType adType, bool success);
    void OnLogAdImpression(AdType adType, bool success);
    // Paid events of the network are received and dropped.
    void OnLogAdPaidEvent(int64_t value, const std::string& CurrencyCode);

    std::string_view GetKindName() const override { return "AdmobService"; }
    bool IsAdLoaded(AdType type) const override;
    void DescribeScreen(nlohmann::ordered_json& out) const override;

private:
    // One loaded full-screen ad with the listeners on its events.
    struct HeldAd {
        std::shared_ptr<engine::FullScreenAd> Ad;
        std::vector<engine::Subscription> Listeners;
        bool Loading = false;
        bool CanShow() const { return Ad != nullptr && Ad->CanShowAd(); }
    };

    HeldAd& Held(AdType type);
    const HeldAd& Held(AdType type) const;
    void Load(AdType type, const std::string& adUnitId);
    void OnLoaded(AdType type, std::shared_ptr<engine::FullScreenAd> ad);
    void RaiseRequest(AdType type, bool success);
    void ShowRoutineStep(AdType type);
    void BannerLoop();
    void ScheduleBannerCheck();

    HeldAd _interstitialAd;
    HeldAd _rewardedAd;
    HeldAd _rewardedInterstitialAd;
    HeldAd showingAd;           // the ad on screen keeps its listeners until the next one shows
    bool rewardEarned = false;  // the rewarded ad on screen was watched to its end
    std::shared_ptr<engine::BannerView> _bannerView;
    std::vector<engine::Subscription> bannerListeners;
    bool bannerLoadFailed = false;
    bool bannerLoopRunning = false;
    std::optional<engine::AdRequest> bannerRequest;
    std::optional<engine::AdRequest> interstitialRequest;
    std::optional<engine::AdRequest> rewardRequest;
    std::optional<engine::AdRequest> interstitialRewardRequest;
    bool initializeStarted = false;
};

}  // namespace kuvo

#pragma once
// The ad facade's view of an advertising network: an adapter that loads and shows ads and reports
// every load, show and impression through twelve result events, each carrying success. The base
// does nothing (and is not available); AdmobService is the adapter we ship.
//
// What the facade relies on:
// - an interstitial show is answered by exactly one OnShowInterstitialAdEvent: true as it opens,
//   false when it can't be shown (nothing loaded, the network not ready, a failure to open);
// - a rewarded show is answered by exactly one OnShowRewardAdEvent: true once it was watched to
//   its end, false when it can't be shown or is closed early;
// - every event is raised on the main thread.
#include "engine/core/Event.h"
#include "game/core/types/AdType.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace kuvo {

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void Initialize() = 0;
    virtual void RequestAd() = 0;
    virtual bool IsAvailable() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowRewardAd() = 0;
    virtual void ShowRewardedInterstitialAd() = 0;
};

class AdService : public IAdService, public std::enable_shared_from_this<AdService> {
public:
    using ResultEvent = engine::Event<bool>;

    ResultEvent OnRequestBannerAdEvent;
    ResultEvent OnRequestRewardAdEvent;
    ResultEvent OnRequestInterstitialAdEvent;
    ResultEvent OnRequestInterstitialRewardAdEvent;
    ResultEvent OnShowBannerAdEvent;
    ResultEvent OnShowRewardAdEvent;
    ResultEvent OnShowInterstitialAdEvent;
    ResultEvent OnShowInterstitialRewardAdEvent;
    ResultEvent OnImpressionBannerAdEvent;
    ResultEvent OnImpressionRewardAdEvent;
    ResultEvent OnImpressionInterstitialAdEvent;
    ResultEvent OnImpressionInterstitialRewardAdEvent;

    // The network reported that it is ready.
    bool Initialized = false;

    void Initialize() override {}
    bool IsAvailable() override { return false; }
    void RequestAd() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitialAd() override {}
    void ShowRewardedInterstitialAd() override {}
    void ShowRewardAd() override {}
    // Whether the facade may take this adapter.
    virtual bool IsActive() { return true; }

    // The "$type" it is authored under.
    virtual std::string_view GetKindName() const { return "AdService"; }
    // Whether an ad of that kind is loaded and can be shown (the banner: loaded).
    virtual bool IsAdLoaded(AdType) const { return false; }
    // For the state dump: what is on screen now.
    virtual void DescribeScreen(nlohmann::ordered_json& out) const { out = nullptr; }
};

}  // namespace kuvo

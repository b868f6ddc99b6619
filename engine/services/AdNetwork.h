#pragma once
// Our own advertising-network interface, in the shape a mobile ad SDK has: the network is
// initialised once and reports ready; full-screen ads (interstitial, rewarded, rewarded
// interstitial) are loaded one at a time for an ad-unit id and shown once each; a banner view is
// created for an ad-unit id at a place on the screen, loaded, then shown and hidden at will.
// Every callback and event is raised on the main thread, during a frame.
//
// The game's ad adapter drives it; LocalAdNetwork (LocalAdNetwork.h) is the one we ship.
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };
const char* AdFormatName(AdFormat format);

struct AdError {
    std::string Message;
};

// What an ad request asks of the network; made once per kind and reused.
struct AdRequest {
    std::vector<std::string> Keywords;
};

// Applies to every later request.
struct AdRequestConfiguration {
    std::string MaxAdContentRating = "G";
};

enum class AdSize { Banner };
enum class AdPosition { Top, Bottom };

// One loaded full-screen ad. It can be shown once; a shown ad answers its Show with exactly one
// of opened or failed, and an opened one later raises closed.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    Event<> OnAdFullScreenContentOpened;
    Event<const AdError&> OnAdFullScreenContentFailed;
    Event<> OnAdFullScreenContentClosed;
    Event<> OnAdImpressionRecorded;
    Event<int64_t, const std::string&> OnAdPaid;  // value in micros, currency code

    virtual AdFormat GetFormat() const = 0;
    // Not shown yet, and nothing stops it from showing now.
    virtual bool CanShowAd() const = 0;
    // `onUserEarnedReward` runs (rewarded kinds only) when the ad was watched to its end, before
    // it closes; never for an ad closed early.
    virtual void Show(std::function<void()> onUserEarnedReward = nullptr) = 0;
};

// A banner placed on the screen. Loading raises loaded or load-failed; a network may raise
// loaded again when it refreshes the banner. Shown only while loaded and not hidden.
class BannerView {
public:
    virtual ~BannerView() = default;

    Event<> OnBannerAdLoaded;
    Event<const AdError&> OnBannerAdLoadFailed;
    Event<> OnAdImpressionRecorded;
    Event<int64_t, const std::string&> OnAdPaid;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsLoaded() const = 0;
    // On screen now: loaded and not hidden.
    virtual bool IsVisible() const = 0;
};

class IAdNetwork {
public:
    // The loaded ad, or nothing and the reason.
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    virtual ~IAdNetwork() = default;

    // Starts the network; `onReady` runs once it is ready (later, on a frame). A second call
    // only adds `onReady`, run at once when the network is ready already.
    virtual void Initialize(std::function<void()> onReady) = 0;
    virtual bool IsReady() const = 0;
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;

    // Loads one full-screen ad of `format` (not Banner). Requests made before the network is
    // ready wait for it. `done` runs once, later.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadCallback done) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
};

}  // namespace engine

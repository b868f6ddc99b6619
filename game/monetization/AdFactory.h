#pragma once
// The game's one door to ads: banner, interstitial and rewarded ads, each behind its gate (the
// level reached, the pacing countdown, no tutorial step running). It holds one ad adapter, the
// first active one of its authored list, and turns the adapter's twelve result events into
// analytics events and into the actions its callers passed.
//
// One request is tracked at a time: a new request replaces the actions of one that has not
// finished (those never run). Every stored action runs at most once: an interstitial's action
// once the ad has been shown, failed, or was not due; a rewarded ad's completion action when it
// was watched to the end, or its failure action (may be empty) when it could not be shown or
// was closed early, never both. Completion and failure actions run one frame after the result.
//
// The facade's state is static and lives for the whole run; the component (on the persistent
// object CreateIn makes) holds the authored adapter list and runs the delayed actions.
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Subscription.h"
#include "engine/driver/DriverRegistration.h"
#include "game/monetization/AdService.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace kuvo {

class AdFactory : public engine::PersistentSingleton<AdFactory> {
public:
    static constexpr const char* FILE_NAME = "ads.json";                       // the adapter list
    static constexpr const char* NETWORK_FILE_NAME = "local_ad_network.json";  // the local network's rates

    // Authored.
    std::vector<std::shared_ptr<AdService>> ListAdService;  // candidates, in priority order
    bool UseTestAd = false;                                 // the adapter uses its test ad-unit ids
    bool UseInterstialRewardAd = true;                      // nothing reads it

    // The persistent object "AdFactory" with this component and the pacing (AdFlow), authored
    // from content/ads.json with each adapter on a local network read from
    // content/local_ad_network.json. For the first scene's builder.
    static AdFactory& CreateIn(engine::Scene& scene);

    // What the ads need of the level run, which sits above them: whether a level's scene is on
    // screen (its manager exists) and whether its end has come (won or lost). Registered by the
    // game flow; until then no level ever runs, so no banner is made or shown.
    struct LevelHooks {
        std::function<bool()> IsLevelRunning;
        std::function<bool()> IsLevelEnded;
    };
    static void SetLevelHooks(LevelHooks hooks);
    static bool IsLevelRunning();
    static bool IsLevelEnded();

    static void Initialize();

    static bool CanShowBannerAd();
    static bool CanShowInterstialAd();
    // Shows the banner while a level runs and the banner gate is open, once until HideBanner.
    // The game flow hides it before every scene change; the facade hides it again as any new
    // scene becomes active, so no road leaves it over another screen.
    static void ShowBanner();
    static void HideBanner();

    // `cb` runs once the ad has been shown, failed, or was not due.
    static void ShowInterstitialAd(std::function<void()> cb);
    // A rewarded ad: `completeCB` when it was watched to the end, `failCB` (may be empty) when it
    // could not be shown or was closed early. Without an adapter the gift is granted.
    static void ShowAdForGift(std::function<void()> completeCB, std::function<void()> failCB);
    // A rewarded ad behind the interstitial gate; `cb` as its completion action.
    static void ShowRewardAd(std::function<void()> cb);
    static bool IsAvailable();

    static void LoadAd();
    static void PerformCallback();
    static void PerformFailedCallback();
    static void OnInterstitialAdFailed();
    static void OnRewardAdFailed();
    static void OnRewardAdEvent(bool success);
    static void OnInterstitialAdReward();
    static void LogAdPaid(long value, std::string_view CurrencyCode);

    // The adapter's result events.
    static void OnRequestBannerEvent(bool success);
    static void OnRequestInterstialEvent(bool success);
    static void OnRequestRewardEvent(bool success);
    static void OnRequestInterstialRewardEvent(bool success);
    static void OnShowBannerAdEvent(bool success);
    static void OnShowInterstitialAdEvent(bool success);
    static void OnShowRewardAdEvent(bool success);
    static void OnShowInterstitialRewardAdEvent(bool success);
    static void OnImpressionBannerAdEvent(bool success);
    static void OnImpressionInterstitialAdEvent(bool success);
    static void OnImpressionRewardAdEvent(bool success);
    static void OnImpressionInterstitialRewardAdEvent(bool success);

    // The state, for the pacing, the adapter, the state dump and tests.
    static AdService* GetAdService();
    static bool IsInitialized();  // asked the adapter for ads at least once: opens the gates
    static bool IsBannerShowing();
    static bool IsAdForGift();
    static bool HasPendingCallback();  // a request's action is stored (not run, not dropped)
    static bool UsesTestAds();         // the component's UseTestAd; false without one

    // Runs `call` on the facade component's next frame, or once `seconds` of real time have passed;
    // at once without a live component.
    static void RunNextFrame(std::function<void()> call);
    static void RunAfterRealtime(float seconds, std::function<void()> call);

    // Forgets the run-time state, the adapter included (a fresh run: tests).
    static void ResetState();

    void Update() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    static void InitializeServices();
    static void OnInterstitialResult(bool success);
    static void OnRewardResult(bool success);

    struct Deferred {
        int64_t QueuedFrame = 0;
        double DueTime = -1.0;  // unscaled seconds; < 0: the next frame
        std::function<void()> Call;
    };
    std::vector<Deferred> deferred;
    engine::DriverRegistration dumpSection;
    engine::Subscription sceneLoaded;  // hides the banner whenever another scene becomes active
};

}  // namespace kuvo

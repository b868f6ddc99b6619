#pragma once
// The ad network we ship: it runs on this machine and shows its own ads. It reports ready a
// short while after Initialize; a load succeeds or finds no ad by the format's fill rate, after
// the format's delay; a shown full-screen ad is a panel over everything ("Ad", a countdown and a
// close button, object "AdPanel/Card/BtnClose") that closes itself when the countdown ends; a
// rewarded ad pays only when watched to the end, closing it early pays nothing; a show may
// fail to open by the show-failure rate; a banner is a strip along the bottom of the window.
// Rates, delays and lengths are settings (content/local_ad_network.json), so tests reach every
// branch. Delays and countdowns run on unscaled time: an ad goes on while the game is paused.
//
// While an ad is on screen the play driver sees a popup layer "LocalAdNetwork" showing "AdPanel".
#include "engine/content/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceScheduler.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Text;
class LocalFullScreenAd;
class LocalBannerView;

struct LocalAdFormatSettings {
    float FillRate = 1.0f;   // [0, 1]: share of loads that find an ad
    float LoadDelay = 0.5f;  // seconds from the request (or from ready) to its answer, >= 0
};

struct LocalAdNetworkSettings {
    float InitializeDelay = 0.5f;  // seconds from Initialize to ready, >= 0
    LocalAdFormatSettings Banner;
    LocalAdFormatSettings Interstitial;
    LocalAdFormatSettings Rewarded;
    LocalAdFormatSettings RewardedInterstitial;
    float ShowFailureRate = 0.0f;        // [0, 1]: share of shows that fail to open
    float InterstitialLength = 5.0f;     // seconds an interstitial runs, > 0
    float RewardedLength = 15.0f;        // seconds a rewarded ad must be watched, > 0
    float BannerRefreshInterval = 0.0f;  // seconds between banner refreshes; 0: never

    const LocalAdFormatSettings& For(AdFormat format) const;
    // Members by these names; each missing one keeps its default. A value out of its range is a
    // problem (recorded on the reader) and keeps the default.
    static LocalAdNetworkSettings Read(const ContentJson& document, ContentReader& reader);
};

class LocalAdNetwork final : public IAdNetwork, public std::enable_shared_from_this<LocalAdNetwork> {
public:
    static constexpr const char* PANEL_NAME = "AdPanel";
    static constexpr const char* BANNER_NAME = "AdBanner";
    static constexpr const char* DRIVER_LAYER = "LocalAdNetwork";

    static std::shared_ptr<LocalAdNetwork> Create(LocalAdNetworkSettings settings = {});
    ~LocalAdNetwork() override;

    void Initialize(std::function<void()> onReady) override;
    bool IsReady() const override { return ready; }
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override { eventsOnMainThread = onMainThread; }
    void SetRequestConfiguration(const AdRequestConfiguration& configuration) override {
        requestConfiguration = configuration;
    }
    void LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadCallback done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;

    const LocalAdNetworkSettings& GetSettings() const { return settings; }
    void SetSettings(const LocalAdNetworkSettings& value) { settings = value; }
    const AdRequestConfiguration& GetRequestConfiguration() const { return requestConfiguration; }

    // The full-screen ad on screen, if any, and its seconds left.
    std::optional<AdFormat> GetShowingFormat() const;
    float GetShowingSecondsLeft() const { return showing.SecondsLeft; }
    // What the close button does: ends the ad now (a rewarded ad closed before its end pays nothing).
    void CloseShowingAd();
    // Some banner of this network is on screen.
    bool IsBannerVisible() const;
    // Loads asked for and not answered yet.
    int GetPendingLoadCount() const { return pendingLoads; }

private:
    friend class LocalFullScreenAd;
    friend class LocalBannerView;

    explicit LocalAdNetwork(LocalAdNetworkSettings settings);
    void BecomeReady();
    // Runs `call` once the network is ready (now when it is).
    void WhenReady(std::function<void()> call);
    static bool Roll(float rate);
    // Puts `ad` on screen; false when another ad is showing.
    bool Open(const std::shared_ptr<LocalFullScreenAd>& ad, std::function<void()> onUserEarnedReward);
    void TickShowing(float deltaTime);
    void Finish(bool watchedToTheEnd);
    void BuildPanel(AdFormat format);
    void UpdateCountdownText();

    struct Showing {
        std::weak_ptr<LocalFullScreenAd> Ad;
        AdFormat Format = AdFormat::Interstitial;
        float SecondsLeft = 0.0f;
        std::function<void()> OnUserEarnedReward;
        Handle<GameObject> Panel;
        Handle<Text> Countdown;
        uint64_t TickId = 0;
        bool Active = false;
    };

    LocalAdNetworkSettings settings;
    AdRequestConfiguration requestConfiguration;
    ServiceScheduler scheduler;
    bool initializing = false;
    bool ready = false;
    bool eventsOnMainThread = true;
    int pendingLoads = 0;
    std::vector<std::function<void()>> waitingForReady;
    std::vector<std::weak_ptr<LocalBannerView>> banners;
    Showing showing;
    DriverRegistration driverLayer;
};

}  // namespace engine

/*
 * Carries ads from load to show to result, turning the network's callbacks into the result events
 * of AdService. A full-screen ad is loaded into the slot of its kind, gets its listeners there,
 * and is moved to showingAd when it goes on screen, which frees the slot for the next load. The
 * banner takes its own path: its load event enters a loop that checks the level's state and
 * re-arms itself while play goes on. Initialize has to come first, because it fills the ad-unit
 * ids the loads pass on and starts the network. The adapter must be owned by a shared_ptr, as its
 * callbacks are built from shared_from_this.
 */
#include "game/monetization/AdmobService.h"

#include "engine/core/Debug.h"
#include "engine/services/LocalAdNetwork.h"
#include "game/core/types/EnumNames.h"
#include "game/monetization/AdFactory.h"
#include "game/tutorial/TutorialManager.h"

namespace kuvo {

namespace {

// Listeners of the network's events call back through a weak handle: the adapter may be dropped
// (a new adapter list, a test's reset) while its ads are still out.
template <typename F> auto Weakly(const std::shared_ptr<AdService>& self, F call) {
    // The cast below is unchecked, so self must really be an AdmobService. The strong pointer is
    // held for the length of the call, so the adapter survives a listener that drops its last
    // other owner; once the adapter is gone, the callback does nothing.
    std::weak_ptr<AdService> weak = self;
    return [weak, call](auto&&... args) {
        if (auto strong = std::static_pointer_cast<AdmobService>(weak.lock())) call(*strong, args...);
    };
}

engine::AdFormat FormatOf(AdType type) {
    switch (type) {
        case AdType::Interstial: return engine::AdFormat::Interstitial;
        case AdType::Reward: return engine::AdFormat::Rewarded;
        case AdType::InterstialReward: return engine::AdFormat::RewardedInterstitial;
        case AdType::Banner: return engine::AdFormat::Banner;
    }
    // Reached only by a value outside the cases above.
    return engine::AdFormat::Interstitial;
}

}  // namespace

void AdmobService::Initialize() {
    // Two flags, because the network answers later: initializeStarted covers the wait, Initialized
    // is set by the answer. A second call during the wait therefore doesn't start the network
    // again. Without a network neither flag is set, so a later call can still succeed once Network
    // is assigned.
    if (Initialized || initializeStarted) return;
    if (Network == nullptr) {
        engine::Debug::LogError("Can't find the ad network of AdmobService: no ads");
        return;
    }
    initializeStarted = true;
    SetAdMobIDs();
    // Asked for before the network starts, since the facade relies on result events arriving on
    // the main thread.
    Network->SetRaiseAdEventsOnMainThread(true);
    Network->SetRequestConfiguration(engine::AdRequestConfiguration{"G"});
    Network->Initialize(Weakly(shared_from_this(), [](AdmobService& self) {
        self.Initialized = true;
        engine::Debug::Log("Ad Initialized");
    }));
}

void AdmobService::SetAdMobIDs() {
    // The ids are copied, so a change of the test setting takes effect only when this runs again.
    if (AdFactory::UsesTestAds()) {
        InterstitialAdUnitID = testInterstitialAdUnitID;
        InterstitialRewardAdUnitID = testInterstitialRewardAdUnitID;
        RewardAdUnitID = testRewardAdUnitID;
        BannerAdUnitID = testBannerAdUnitID;
        return;
    }
    InterstitialAdUnitID = AndroidInterstitialAdUnitID;
    InterstitialRewardAdUnitID = AndroidInterstitialRewardAdUnitID;
    RewardAdUnitID = AndroidRewardAdUnitID;
    BannerAdUnitID = AndroidBannerAdUnitID;
}

// Can be repeated freely: a kind whose ad is held or still loading is skipped by its own load. The
// rewarded interstitial is not requested here.
void AdmobService::RequestAd() {
    LoadInterstitialAd();
    LoadRewardedAd();
    LoadBannerAd();
}

// ---- full-screen ads --------------------------------------------------------------------

AdmobService::HeldAd& AdmobService::Held(AdType type) {
    switch (type) {
        case AdType::Reward: return _rewardedAd;
        case AdType::InterstialReward: return _rewardedInterstitialAd;
        // Banner would land here too and get the interstitial's slot, so a caller has to handle
        // the banner before asking, as IsAdLoaded does.
        default: return _interstitialAd;
    }
}

const AdmobService::HeldAd& AdmobService::Held(AdType type) const {
    // Casting const away is harmless here: the other overload just picks a member and changes
    // nothing.
    return const_cast<AdmobService*>(this)->Held(type);
}

bool AdmobService::IsAdLoaded(AdType type) const {
    if (type == AdType::Banner) return _bannerView != nullptr && _bannerView->IsLoaded();
    return Held(type).CanShow();
}

void AdmobService::LoadInterstitialAd() { Load(AdType::Interstial, InterstitialAdUnitID); }
void AdmobService::LoadRewardedAd() { Load(AdType::Reward, RewardAdUnitID); }
void AdmobService::LoadRewardedInterstitialAd() {
    if (!UseRewardAd) return;
    Load(AdType::InterstialReward, InterstitialRewardAdUnitID);
}

void AdmobService::Load(AdType type, const std::string& adUnitId) {
    HeldAd& held = Held(type);
    if (held.CanShow() || held.Loading || Network == nullptr) return;
    // The request of a kind is built at its first load and reused by later ones.
    std::optional<engine::AdRequest>& request = type == AdType::Interstial ? interstitialRequest
                                                : type == AdType::Reward   ? rewardRequest
                                                                           : interstitialRewardRequest;
    if (!request) request.emplace();
    // Set before the call, so that a network answering inside LoadAd clears the flag after it was
    // set. The other way round, the slot would stay marked as loading and refuse further loads.
    held.Loading = true;
    Network->LoadAd(FormatOf(type), adUnitId, *request,
                    Weakly(shared_from_this(), [type](AdmobService& self, std::shared_ptr<engine::FullScreenAd> ad,
                                                      const std::optional<engine::AdError>& error) {
                        // The slot is looked up again through self, since a captured reference
                        // would dangle once the adapter is gone. The flag is cleared before the
                        // event is raised, so a listener told of a failure can request again at
                        // once.
                        self.Held(type).Loading = false;
                        if (ad == nullptr) {
                            engine::Debug::LogWarningFormat("No {} ad loaded: {}", EnumName(type),
                                                            error ? error->Message : std::string("no reason given"));
                            self.RaiseRequest(type, false);
                            return;
                        }
                        self.OnLoaded(type, std::move(ad));
                    }));
}

void AdmobService::OnLoaded(AdType type, std::shared_ptr<engine::FullScreenAd> ad) {
    HeldAd& held = Held(type);
    held.Listeners.clear();
    // Stored before the event goes out, so a listener that asks IsAdLoaded already sees this ad.
    held.Ad = ad;
    RaiseRequest(type, true);
    auto self = shared_from_this();
    held.Listeners.push_back(ad->OnAdPaid.AddListener(Weakly(
        self, [](AdmobService& s, int64_t value, const std::string& code) { s.OnLogAdPaidEvent(value, code); })));
    // Attached for each full-screen kind. For an interstitial this is the failure answer the
    // facade waits for when the ad doesn't open.
    held.Listeners.push_back(ad->OnAdFullScreenContentFailed.AddListener(
        Weakly(self, [type](AdmobService& s, const engine::AdError&) { s.OnLogShowAd(type, false); })));
    switch (type) {
        case AdType::Interstial:
            held.Listeners.push_back(ad->OnAdImpressionRecorded.AddListener(
                Weakly(self, [](AdmobService& s) { s.OnLogAdImpression(AdType::Interstial, true); })));
            held.Listeners.push_back(ad->OnAdFullScreenContentOpened.AddListener(
                Weakly(self, [](AdmobService& s) { s.OnLogShowAd(AdType::Interstial, true); })));
            break;
        case AdType::Reward:
            // Paid only when watched to the end: the earned reward reports success (the show's
            // callback, below); closing before it reports failure.
            held.Listeners.push_back(ad->OnAdFullScreenContentClosed.AddListener(Weakly(self, [](AdmobService& s) {
                if (!s.rewardEarned) s.OnLogShowAd(AdType::Reward, false);
            })));
            break;
        case AdType::InterstialReward:
            held.Listeners.push_back(ad->OnAdFullScreenContentOpened.AddListener(
                Weakly(self, [](AdmobService& s) { s.OnLogShowAd(AdType::InterstialReward, true); })));
            break;
        case AdType::Banner: break;
    }
}

void AdmobService::RaiseRequest(AdType type, bool success) {
    switch (type) {
        case AdType::Interstial: OnRequestInterstitialAdEvent.Invoke(success); break;
        case AdType::Reward: OnRequestRewardAdEvent.Invoke(success); break;
        case AdType::InterstialReward: OnRequestInterstitialRewardAdEvent.Invoke(success); break;
        case AdType::Banner: OnRequestBannerAdEvent.Invoke(success); break;
    }
}

// The load started here has 0.05 s to finish. An ad that arrives after 0.03 s is shown; one that
// takes 1 s misses the step, which reports failure, and stays in the slot for the next show.
void AdmobService::ShowInterstitialAd() {
    if (!Held(AdType::Interstial).CanShow()) LoadInterstitialAd();
    AdFactory::RunAfterRealtime(
        SHOW_DELAY, Weakly(shared_from_this(), [](AdmobService& s) { s.ShowRoutineStep(AdType::Interstial); }));
}

void AdmobService::ShowRewardAd() {
    if (!Held(AdType::Reward).CanShow()) LoadRewardedAd();
    AdFactory::RunAfterRealtime(SHOW_DELAY,
                                Weakly(shared_from_this(), [](AdmobService& s) { s.ShowRoutineStep(AdType::Reward); }));
}

// Shows at once, with neither the delay nor the load of the other two shows, and raises no event
// when nothing showable is held.
void AdmobService::ShowRewardedInterstitialAd() {
    HeldAd& held = Held(AdType::InterstialReward);
    if (!held.CanShow()) return;
    showingAd = std::move(held);
    held = HeldAd{};
    std::shared_ptr<engine::FullScreenAd> ad = showingAd.Ad;
    ad->Show(Weakly(shared_from_this(), [](AdmobService& s) { s.OnLogAdImpression(AdType::InterstialReward, true); }));
}

void AdmobService::ShowRoutineStep(AdType type) {
    HeldAd& held = Held(type);
    // Nothing to show, or a network not ready: an ad that can't be shown counts as failed, so
    // the caller's action still runs.
    if (!Initialized || !held.CanShow()) {
        OnLogShowAd(type, false);
        return;
    }
    // Spent once shown: the next request loads another while this one keeps its listeners.
    showingAd = std::move(held);
    // Moving a bool leaves its old value behind, so the slot is replaced whole: no ad, no
    // listeners, not loading.
    held = HeldAd{};
    // This extra owner keeps the ad alive through Show, even if a callback starts another show and
    // replaces showingAd.
    std::shared_ptr<engine::FullScreenAd> ad = showingAd.Ad;
    if (type == AdType::Reward) {
        // Still holds the previous ad's outcome. Left at true after an earned reward, it would
        // silence the close listener, and closing this ad early would report nothing.
        rewardEarned = false;
        ad->Show(Weakly(shared_from_this(), [](AdmobService& s) {
            // Set before the event, so the close listener finds it true and adds no failure to the
            // success reported here.
            s.rewardEarned = true;
            s.OnLogShowAd(AdType::Reward, true);
        }));
        return;
    }
    // No result is raised here: it comes from the opened or failed listener attached in OnLoaded.
    ad->Show();
}

void AdmobService::OnLogShowAd(AdType adType, bool success) {
    switch (adType) {
        case AdType::InterstialReward: OnShowInterstitialRewardAdEvent.Invoke(success); break;
        case AdType::Reward: OnShowRewardAdEvent.Invoke(success); break;
        case AdType::Interstial: OnShowInterstitialAdEvent.Invoke(success); break;
        default: OnShowBannerAdEvent.Invoke(success); break;
    }
}

void AdmobService::OnLogAdImpression(AdType adType, bool success) {
    switch (adType) {
        case AdType::InterstialReward: OnImpressionInterstitialRewardAdEvent.Invoke(success); break;
        case AdType::Reward: OnImpressionRewardAdEvent.Invoke(success); break;
        case AdType::Interstial: OnImpressionInterstitialAdEvent.Invoke(success); break;
        default: OnImpressionBannerAdEvent.Invoke(success); break;
    }
}

void AdmobService::OnLogAdPaidEvent(int64_t, const std::string&) {}

// ---- banner -----------------------------------------------------------------------------

void AdmobService::LoadBannerAd() {
    if (Network == nullptr || !AdFactory::IsLevelRunning()) return;
    // An existing view is loaded again only after its last load failed; while a load is pending or
    // has succeeded, further requests end here.
    if (_bannerView != nullptr && !bannerLoadFailed) return;
    // True means that the request goes out, not that a banner has loaded. A failed load raises
    // false later, so one request can raise both.
    OnRequestBannerAdEvent.Invoke(true);
    if (!bannerRequest) bannerRequest.emplace();
    // The listeners are attached once, together with the view. A retry reuses both, so an event
    // isn't handled twice.
    if (_bannerView == nullptr) {
        _bannerView = Network->CreateBannerView(BannerAdUnitID, engine::AdSize::Banner, engine::AdPosition::Bottom);
        auto self = shared_from_this();
        bannerListeners.push_back(_bannerView->OnBannerAdLoaded.AddListener(Weakly(self, [](AdmobService& s) {
            s.bannerLoadFailed = false;
            s.BannerLoop();
        })));
        bannerListeners.push_back(
            _bannerView->OnBannerAdLoadFailed.AddListener(Weakly(self, [](AdmobService& s, const engine::AdError&) {
                s.bannerLoadFailed = true;
                s.OnRequestBannerAdEvent.Invoke(false);
            })));
        bannerListeners.push_back(_bannerView->OnAdImpressionRecorded.AddListener(
            Weakly(self, [](AdmobService& s) { s.OnLogAdImpression(AdType::Banner, true); })));
        bannerListeners.push_back(_bannerView->OnAdPaid.AddListener(Weakly(
            self, [](AdmobService& s, int64_t value, const std::string& code) { s.OnLogAdPaidEvent(value, code); })));
    }
    // Cleared before the load, so requests made meanwhile are turned away above and a failure
    // reported inside LoadAd isn't overwritten.
    bannerLoadFailed = false;
    _bannerView->LoadAd(*bannerRequest);
}

void AdmobService::BannerLoop() {
    if (_bannerView == nullptr) return;
    const bool levelRunning = AdFactory::IsLevelRunning();
    if (levelRunning && (!AdFactory::IsLevelEnded() || TutorialManager::IsTutorial)) {
        _bannerView->Hide();
        // The banner's load event also enters this method, so the flag keeps a single check
        // pending however often it loads. If the level ends 0.3 s after a check, the next one, 0.7
        // s later, leaves this branch.
        if (!bannerLoopRunning) {
            bannerLoopRunning = true;
            ScheduleBannerCheck();
        }
        return;
    }
    // The level has ended, or none is on screen any more (a refresh on the home screen): the
    // banner shows only through the facade's gate, and only over a level's end.
    if (levelRunning) AdFactory::ShowBanner();
    // The gate is read after the facade was asked to show. From here no further check is scheduled
    // until the banner's next load event.
    if (!AdFactory::IsBannerShowing() || !levelRunning) _bannerView->Hide();
}

void AdmobService::ScheduleBannerCheck() {
    AdFactory::RunAfterRealtime(BANNER_CHECK, Weakly(shared_from_this(), [](AdmobService& s) {
                                    // Must be cleared first: BannerLoop schedules the next check
                                    // only while the flag is false, so the checks would otherwise
                                    // stop after one.
                                    s.bannerLoopRunning = false;
                                    s.BannerLoop();
                                }));
}

void AdmobService::ShowBanner() {
    if (_bannerView != nullptr) _bannerView->Show();
    OnShowBannerAdEvent.Invoke(true);
}

void AdmobService::HideBanner() {
    if (_bannerView != nullptr) _bannerView->Hide();
}

// ---- state dump -------------------------------------------------------------------------

void AdmobService::DescribeScreen(nlohmann::ordered_json& out) const {
    out = nlohmann::ordered_json::object();
    out["networkReady"] = Network != nullptr && Network->IsReady();
    out["bannerCreated"] = _bannerView != nullptr;
    out["bannerVisible"] = _bannerView != nullptr && _bannerView->IsVisible();
    out["showing"] = nullptr;
    // Only the local network can tell what is on screen. With another one "showing" stays null and
    // "loadsPending" is left out; "secondsLeft" appears only while an ad shows.
    if (auto local = std::dynamic_pointer_cast<engine::LocalAdNetwork>(Network)) {
        if (auto format = local->GetShowingFormat()) {
            out["showing"] = engine::AdFormatName(*format);
            out["secondsLeft"] = local->GetShowingSecondsLeft();
        }
        out["loadsPending"] = local->GetPendingLoadCount();
    }
}

}  // namespace kuvo

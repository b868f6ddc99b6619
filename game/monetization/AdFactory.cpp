/*
 * Routes the game's ad requests to one adapter and the adapter's results back to the callers.
 * InitializeServices picks the adapter and subscribes to its events, and LoadAd opens the gates
 * and asks for ads. A Show method stores its actions in the shared State; the adapter's show event
 * then reaches a handler here, which settles the request and loads the next ad. Actions settled by
 * PerformCallback or PerformFailedCallback pass through the component's deferred queue, which
 * Update drains.
 */
#include "game/monetization/AdFactory.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/monetization/AdFlow.h"
#include "game/monetization/MonetizationDump.h"
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

namespace {

// Shared by the static methods. callBack and failedBack belong to the latest request, and
// isAdForGift decides which of the two a failed ad runs.
struct State {
    std::shared_ptr<AdService> adService;
    std::function<void()> callBack;
    std::function<void()> failedBack;
    bool Initialized = false;
    bool isAdForGift = false;
    bool isBannerShowing = false;
    std::vector<engine::Subscription> serviceListeners;
    AdFactory::LevelHooks levelHooks;
};

State& S() {
    static State* state = new State();  // outlives every static that may ask it at exit
    return *state;
}

void Log(std::string_view key, bool success) { AnalyticManager::LogEvent(key, success ? "True" : "False"); }

}  // namespace

// ---- hooks and state --------------------------------------------------------------------

void AdFactory::SetLevelHooks(LevelHooks hooks) { S().levelHooks = std::move(hooks); }
bool AdFactory::IsLevelRunning() { return S().levelHooks.IsLevelRunning && S().levelHooks.IsLevelRunning(); }
bool AdFactory::IsLevelEnded() { return S().levelHooks.IsLevelEnded && S().levelHooks.IsLevelEnded(); }

// The caller doesn't own the adapter: the shared_ptr in State holds it. Null until
// InitializeServices has found one, and again after ResetState.
AdService* AdFactory::GetAdService() { return S().adService.get(); }
bool AdFactory::IsInitialized() { return S().Initialized; }
bool AdFactory::IsBannerShowing() { return S().isBannerShowing; }
bool AdFactory::IsAdForGift() { return S().isAdForGift; }
// An action already moved to the deferred queue no longer counts as pending here.
bool AdFactory::HasPendingCallback() { return static_cast<bool>(S().callBack) || static_cast<bool>(S().failedBack); }

bool AdFactory::UsesTestAds() {
    const AdFactory* factory = Instance();
    return factory != nullptr && factory->UseTestAd;
}

void AdFactory::ResetState() {
    State& s = S();
    s.serviceListeners.clear();
    LevelHooks hooks = std::move(s.levelHooks);
    s = State{};
    s.levelHooks = std::move(hooks);  // registered once by the boot, not part of a run
    // The queue belongs to the component, not to State, so it needs its own clearing; otherwise
    // actions of the old run would still fire in the next Update.
    if (AdFactory* factory = Instance()) factory->deferred.clear();
}

// ---- start ------------------------------------------------------------------------------

void AdFactory::Initialize() {
    AdFlow::Initialized();
    // Has to come before LoadAd, which would otherwise open the gates with no adapter to request
    // ads from.
    InitializeServices();
    LoadAd();
}

// Takes the first non-null, active entry of the authored list. When there is no component or no
// active entry, adService stays as it was (null on a first run), and the Show methods then settle
// their requests without an ad.
void AdFactory::InitializeServices() {
    State& s = S();
    AdFactory* factory = Instance();
    if (factory == nullptr) {
        engine::Debug::LogWarning("Can't find AdFactory: no ad adapter, ads are skipped");
        return;
    }
    auto chosen = std::find_if(factory->ListAdService.begin(), factory->ListAdService.end(),
                               [](const std::shared_ptr<AdService>& a) { return a != nullptr && a->IsActive(); });
    if (chosen == factory->ListAdService.end()) return;
    std::shared_ptr<AdService> service = *chosen;
    if (s.adService == service) return;  // asked twice: listening already
    s.serviceListeners.clear();
    s.adService = service;
    // Runs before the listeners are attached, so an event raised inside Initialize is not handled
    // here.
    service->Initialize();
    // The listener captures only a function pointer to a static handler, so it doesn't depend on
    // the AdFactory component staying alive.
    auto listen = [&s](AdService::ResultEvent& event, void (*handler)(bool)) {
        s.serviceListeners.push_back(event.AddListener([handler](bool success) { handler(success); }));
    };
    listen(service->OnRequestBannerAdEvent, &OnRequestBannerEvent);
    listen(service->OnRequestInterstitialAdEvent, &OnRequestInterstialEvent);
    listen(service->OnRequestRewardAdEvent, &OnRequestRewardEvent);
    listen(service->OnRequestInterstitialRewardAdEvent, &OnRequestInterstialRewardEvent);
    listen(service->OnShowBannerAdEvent, &OnShowBannerAdEvent);
    listen(service->OnShowInterstitialAdEvent, &OnShowInterstitialAdEvent);
    listen(service->OnShowRewardAdEvent, &OnShowRewardAdEvent);
    listen(service->OnShowInterstitialRewardAdEvent, &OnShowInterstitialRewardAdEvent);
    listen(service->OnImpressionBannerAdEvent, &OnImpressionBannerAdEvent);
    listen(service->OnImpressionInterstitialAdEvent, &OnImpressionInterstitialAdEvent);
    listen(service->OnImpressionRewardAdEvent, &OnImpressionRewardAdEvent);
    listen(service->OnImpressionInterstitialRewardAdEvent, &OnImpressionInterstitialRewardAdEvent);
}

// Sets the flag even without an adapter: the gates can then open, and requests take their
// no-adapter branches. It is called again after an interstitial or reward result, so that the next
// ad is requested early.
void AdFactory::LoadAd() {
    State& s = S();
    s.Initialized = true;
    if (s.adService) s.adService->RequestAd();
}

bool AdFactory::IsAvailable() { return S().adService != nullptr && S().adService->IsAvailable(); }

// ---- gates ------------------------------------------------------------------------------

bool AdFactory::CanShowBannerAd() {
    return S().Initialized && !TutorialManager::IsTutorial && AdFlow::CanShowBannerAd();
}

bool AdFactory::CanShowInterstialAd() {
    // Unlike the banner gate, which asks only for the level, this one also follows the countdown:
    // it closes when AdFlow restarts the countdown and opens when that runs out.
    return S().Initialized && !TutorialManager::IsTutorial && AdFlow::CanShowInterstialAd;
}

// ---- banner -----------------------------------------------------------------------------

void AdFactory::ShowBanner() {
    State& s = S();
    if (!CanShowBannerAd() || s.isBannerShowing || !IsLevelRunning()) return;
    if (s.adService) s.adService->ShowBanner();
    s.isBannerShowing = true;
}

void AdFactory::HideBanner() {
    State& s = S();
    // The flag isn't tested first, so the adapter gets the call even when no banner is up, as on a
    // scene load.
    s.isBannerShowing = false;
    if (s.adService) s.adService->HideBanner();
}

// ---- requests ---------------------------------------------------------------------------

void AdFactory::ShowInterstitialAd(std::function<void()> cb) {
    State& s = S();
    // Stored before the gate is checked, because both early exits below take the action from
    // State.
    s.callBack = std::move(cb);
    if (!CanShowInterstialAd()) {
        // Not due: the caller goes on exactly as after a shown ad.
        OnInterstitialResult(true);
        return;
    }
    if (!s.adService) {
        // With no adapter no result event would ever arrive, so the request is settled here.
        PerformCallback();
        return;
    }
    s.adService->ShowInterstitialAd();
}

void AdFactory::ShowAdForGift(std::function<void()> completeCB, std::function<void()> failCB) {
    State& s = S();
    s.callBack = std::move(completeCB);
    // The flag and both actions are in place before the adapter is called, since a result raised
    // inside ShowRewardAd would already read them. No gate is checked, so a gift ad can be
    // requested while the countdown still runs.
    s.isAdForGift = true;
    s.failedBack = std::move(failCB);
    if (!s.adService) {
        PerformCallback();
        return;
    }
    s.adService->ShowRewardAd();
}

void AdFactory::ShowRewardAd(std::function<void()> cb) {
    State& s = S();
    s.callBack = std::move(cb);
    // With the gate closed or no adapter, the action below still runs: the caller gets its
    // completion without an ad.
    if (CanShowInterstialAd() && s.adService) {
        s.adService->ShowRewardAd();
        return;
    }
    PerformCallback();
}

// ---- results ----------------------------------------------------------------------------

void AdFactory::OnInterstitialResult(bool success) {
    State& s = S();
    if (success) {
        // Taken out before it runs: a later report of the same ad finds nothing to run again.
        std::function<void()> cb = std::exchange(s.callBack, nullptr);
        // Runs directly inside the result, not through the deferred queue, and before the pacing
        // restarts.
        if (cb) cb();
        AdFlow::OnLoadAdSetting();
    } else {
        // A failure leaves the pacing alone, so an open gate stays open for the next attempt.
        OnInterstitialAdFailed();
    }
    LoadAd();
}

// A rewarded ad is replaced as soon as it is spent, like an interstitial: otherwise the next
// gift would find nothing to show.
void AdFactory::OnRewardResult(bool success) {
    if (success)
        PerformCallback();
    else
        OnRewardAdFailed();
    LoadAd();
}

void AdFactory::OnInterstitialAdFailed() {
    // A gift has a separate failure action. Other requests have just one action, which runs on
    // failure too, so that their caller isn't left waiting.
    if (S().isAdForGift)
        PerformFailedCallback();
    else
        PerformCallback();
}

void AdFactory::OnRewardAdFailed() {
    // The same rule for rewarded ads: a failed gift loses its completion action, while the action
    // given to ShowRewardAd runs anyway.
    if (S().isAdForGift)
        PerformFailedCallback();
    else
        PerformCallback();
}

void AdFactory::OnRewardAdEvent(bool success) { OnRewardResult(success); }

void AdFactory::OnInterstitialAdReward() {
    PerformCallback();
    LoadAd();
}

void AdFactory::LogAdPaid(long, std::string_view) {}

// The request is settled when its result arrives, not a frame later: a request made in between
// keeps its own actions, and this one's other action can never run as well.
void AdFactory::PerformCallback() {
    State& s = S();
    // The exchange empties the slot, so a second report of the same result finds nothing to queue.
    std::function<void()> cb = std::exchange(s.callBack, nullptr);
    s.failedBack = nullptr;
    s.isAdForGift = false;
    if (cb) RunNextFrame(std::move(cb));
}

void AdFactory::PerformFailedCallback() {
    State& s = S();
    std::function<void()> fail = std::exchange(s.failedBack, nullptr);
    s.callBack = nullptr;
    s.isAdForGift = false;
    // A gift requested without a failure action simply ends here, with nothing queued.
    if (fail) RunNextFrame(std::move(fail));
}

// ---- the twelve result events -----------------------------------------------------------

void AdFactory::OnRequestBannerEvent(bool success) { Log(AnalyticEventKey::RequestRewardAd, success); }
void AdFactory::OnRequestInterstialEvent(bool success) { Log(AnalyticEventKey::RequestRewardAd, success); }
void AdFactory::OnRequestRewardEvent(bool success) { Log(AnalyticEventKey::RequestRewardAd, success); }
void AdFactory::OnRequestInterstialRewardEvent(bool success) { Log(AnalyticEventKey::RequestRewardAd, success); }
void AdFactory::OnShowBannerAdEvent(bool success) { Log(AnalyticEventKey::ShowBannerAd, success); }
// This handler and OnShowRewardAdEvent are the two that settle a request; the other ten only log.
void AdFactory::OnShowInterstitialAdEvent(bool success) {
    Log(AnalyticEventKey::ShowInterstitialAd, success);
    OnInterstitialResult(success);
}
void AdFactory::OnShowRewardAdEvent(bool success) {
    Log(AnalyticEventKey::ShowRewardAd, success);
    OnRewardResult(success);
}
void AdFactory::OnShowInterstitialRewardAdEvent(bool success) { Log(AnalyticEventKey::ShowInterstitialAd, success); }
void AdFactory::OnImpressionBannerAdEvent(bool success) { Log(AnalyticEventKey::BannerAdImpression, success); }
void AdFactory::OnImpressionInterstitialAdEvent(bool success) {
    Log(AnalyticEventKey::InterstitialAdImpression, success);
}
void AdFactory::OnImpressionRewardAdEvent(bool success) { Log(AnalyticEventKey::RewardAdImpression, success); }
void AdFactory::OnImpressionInterstitialRewardAdEvent(bool success) {
    Log(AnalyticEventKey::InterstitialRewardAdImpression, success);
}

// ---- the component: delayed actions -----------------------------------------------------

void AdFactory::RunNextFrame(std::function<void()> call) {
    AdFactory* factory = Instance();
    // Without an enabled component no Update would drain the queue and the call would be lost, so
    // it is made at once.
    if (factory == nullptr || !factory->IsActiveAndEnabled()) {
        if (call) call();
        return;
    }
    // A due time of -1 has already passed, so only the frame check in Update holds this call back.
    factory->deferred.push_back({engine::Time::FrameCount(), -1.0, std::move(call)});
}

void AdFactory::RunAfterRealtime(float seconds, std::function<void()> call) {
    AdFactory* factory = Instance();
    if (factory == nullptr || !factory->IsActiveAndEnabled()) {
        if (call) call();
        return;
    }
    // Negative, NaN and infinite waits become 0, which still means a later frame. An infinite due
    // time would never arrive, and a NaN one would fail every comparison and stay in the queue for
    // good.
    const double wait = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    factory->deferred.push_back(
        {engine::Time::FrameCount(), engine::Time::UnscaledTimeSinceStart() + wait, std::move(call)});
}

void AdFactory::Update() {
    const int64_t frame = engine::Time::FrameCount();
    const double now = engine::Time::UnscaledTimeSinceStart();
    // Due calls are moved out before the first one runs: a call may queue another, and growing the
    // vector during the walk would invalidate the iterator.
    std::vector<std::function<void()>> due;
    for (auto it = deferred.begin(); it != deferred.end();) {
        // Both tests are needed. A call queued in frame 100 with no wait is passed over by an
        // Update in frame 100 and runs in frame 101; one with a 2 s wait also needs the clock to
        // reach its due time.
        if (it->QueuedFrame < frame && it->DueTime <= now) {
            due.push_back(std::move(it->Call));
            it = deferred.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due)
        if (call) call();
}

void AdFactory::OnSingletonAwake() {
    PersistentSingleton<AdFactory>::OnSingletonAwake();
    dumpSection = MonetizationDump::RegisterAds();
    // The component persists across scenes, so this one listener serves the later scene loads
    // until OnSingletonDestroy removes it.
    sceneLoaded = engine::SceneManager::AddSceneLoadedListener([](engine::Scene&) { HideBanner(); });
}

void AdFactory::OnSingletonDestroy() {
    dumpSection.Remove();
    sceneLoaded.Remove();
    // Calls still waiting are dropped, not run.
    deferred.clear();
}

}  // namespace kuvo

/*
 * Paces interstitials and ad breaks with one countdown held in static state. OnLoadAdSetting
 * closes the gate and starts the countdown once the player has reached the configured level;
 * Update ticks it, and its stop event opens the gate through ResetInterstialTimer. CheckAdBreak
 * shows the ad break when the gate is open and otherwise lets the caller's action go on at once.
 * OnDisable saves the time left.
 */
#include "game/monetization/AdFlow.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/core/DBMapping.h"
#include "game/core/save/DataManager.h"
#include "game/ui/framework/TopPopupHandler.h"

#include <memory>

namespace kuvo {

namespace {

using SaveLoadSystem::DataManager;

// Returns false when the layer or the popup is missing, so that CheckAdBreak runs the action
// itself instead of waiting for a popup that won't open.
bool OpenOnTopLayer(std::function<void()> onClosed) {
    TopPopupHandler* layer = TopPopupHandler::Instance();
    if (layer == nullptr || layer->GetPopupWithType(PopupType::AdBreakPopup) == nullptr) return false;
    TopPopupHandler::Show(PopupType::AdBreakPopup, std::move(onClosed));
    return true;
}

AdFlow::AdBreakOpener& Opener() {
    // Allocated once and never deleted, so it outlives the statics that are destroyed at exit.
    static AdFlow::AdBreakOpener* opener = new AdFlow::AdBreakOpener(OpenOnTopLayer);
    return *opener;
}

engine::Subscription& TimerStopped() {
    static engine::Subscription* subscription = new engine::Subscription();
    return *subscription;
}

int LevelShowAd() { return DataManager::gameDB.adSessionConfig.LevelShowAd; }

// The action, made safe to hand to code that might call it more than once.
std::function<void()> Once(std::function<void()> action) {
    // Copying a std::function copies its lambda, so the action sits behind a shared pointer: all
    // copies empty the same slot, and the first call through any of them is the one that runs it.
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    return [pending] {
        std::function<void()> run = std::exchange(*pending, nullptr);
        if (run) run();
    };
}

}  // namespace

void AdFlow::SetAdBreakOpener(AdBreakOpener opener) {
    // An empty opener brings back the default popup.
    Opener() = opener ? std::move(opener) : AdBreakOpener(OpenOnTopLayer);
}

void AdFlow::ResetState() {
    // The listener is removed before the timer it listens to is destroyed.
    TimerStopped().Remove();
    InterstialCountTimer.reset();
    InterstialAdTime = 120.0f;
    InterstialAdTimeSession = 0.0f;
    CanShowInterstialAd = false;
    IsInitialized = false;
    MorePlayTimeFromAd = 0.0f;
}

void AdFlow::Initialized() {
    InterstialAdTimeSession = InterstialAdTime;
    OnLoadAdSetting();
}

void AdFlow::OnLoadAdSetting() {
    // With LevelShowAd at 5, a player whose highest level is 4 returns here, and the gate, the
    // timer and IsInitialized stay as they were.
    if (DBMapping::MaxLevelReached() < LevelShowAd()) return;
    InterstialAdTimeSession = DataManager::gameDB.adSessionConfig.InterstialAdTime;
    IsInitialized = true;
    CanShowInterstialAd = false;
    // The existing timer is reused, which keeps its stop listener attached; only the first pass
    // creates a timer and subscribes.
    if (InterstialCountTimer != nullptr) {
        InterstialCountTimer->Reset(InterstialAdTimeSession);
        InterstialCountTimer->Start();
        return;
    }
    InterstialCountTimer = std::make_unique<engine::CountdownTimer>(InterstialAdTimeSession);
    TimerStopped() = InterstialCountTimer->OnTimerStop.AddListener([] { ResetInterstialTimer(); });
    InterstialCountTimer->Start();
}

void AdFlow::ResetInterstialTimer() {
    CanShowInterstialAd = true;
    // The wait is over, so zero is saved as the time left.
    DataManager::gameDB.adSessionTimeStore.InterstialAdSessionTime = 0.0f;
    DataManager::gameDB.Save();
}

float AdFlow::GetSecondsLeft() {
    if (InterstialCountTimer == nullptr || !InterstialCountTimer->IsRunning()) return 0.0f;
    return std::max(0.0f, InterstialCountTimer->GetTime());
}

bool AdFlow::CanShowBannerAd() { return DBMapping::MaxLevelReached() >= LevelShowAd(); }

bool AdFlow::IsActiveAdBreak() {
    return DataManager::gameDB.adBreakSettingConfig.IsActiveAdBreak && DBMapping::MaxLevelReached() >= LevelShowAd();
}

void AdFlow::CheckAdBreak(std::function<void()> callback) {
    // Wrapped first because the opener gets a copy, and the fallback below may call the action as
    // well.
    std::function<void()> action = Once(std::move(callback));
    if (!IsActiveAdBreak()) return action();
    if (!IsInitialized) {
        // The pacing hasn't begun, for instance because the player has only just reached the ad
        // level. This call tries to start the countdown, and the game goes on without a break.
        OnLoadAdSetting();
        return action();
    }
    if (!CanShowInterstialAd) return action();
    // A break that can't be shown is a failed ad: the level's end goes on at once.
    if (!Opener()(action)) {
        engine::Debug::LogWarning("Can't find AdBreakPopup on the top layer: the ad break is skipped");
        action();
    }
}

void AdFlow::OnLoadAdEventConfig(std::string_view adBreakSettingConfig, std::string_view rewardAdTimeConfig,
                                 std::string_view adSessionConfig) {
    SaveLoadSystem::GameDB& game = DataManager::gameDB;
    // An empty argument is skipped, so that config keeps its stored value.
    if (!adBreakSettingConfig.empty()) game.SaveAdBreakSettingConfig(adBreakSettingConfig);
    if (!rewardAdTimeConfig.empty()) game.SaveRewardAdTimeConfig(rewardAdTimeConfig);
    if (!adSessionConfig.empty()) game.SaveAdSessionTimeConfig(adSessionConfig);
    // Comes last so that the new level threshold and interval apply; it also restarts the
    // countdown.
    OnLoadAdSetting();
}

void AdFlow::Update() {
    if (InterstialCountTimer != nullptr) InterstialCountTimer->Tick(engine::Time::DeltaTime());
}

void AdFlow::OnDisable() {
    // The countdown is static, so a duplicate would otherwise save the time of a timer that is
    // still in use.
    if (IsDuplicate()) return;
    const float left = InterstialCountTimer != nullptr && InterstialCountTimer->GetTime() > 0.0f
                           ? InterstialCountTimer->GetTime()
                           : 0.0f;
    DataManager::gameDB.SaveInterstialAdSessionTime(left);
}

}  // namespace kuvo

/*
 * Start hands the arrival to a coroutine, so the waits delay only that sequence and not the frame.
 * After the waits the unlock events go out whichever way the routine ends, and then one static
 * flag, GameManager::IsNextLevel, decides between the popup and the tutorial check.
 */
#include "game/level/HomeManager.h"

#include "game/core/DBMapping.h"
#include "game/core/GameConfig.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/level/GameLoading.h"
#include "game/level/GameManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/TopPopupHandler.h"

namespace kuvo {

namespace {

// A missing handler counts as quiet, so the polling loop can't wait forever on it.
bool IsTopPopupShowing() {
    const TopPopupHandler* top = TopPopupHandler::Instance();
    return top != nullptr && top->IsHasPopupShowing();
}

}  // namespace

void HomeManager::Start() {
    // A duplicate instance leaves here, so the music and the routine aren't started a second time.
    if (IsDuplicate()) return;
    GameLoading::CloseLoading();
    AudioController::PlayMenuMusic();
    StartRoutine(CheckNextLevel());
}

bool HomeManager::IsNextLevel() { return GameManager::IsNextLevel && !TutorialManager::IsTutorialLevel(); }

engine::Routine HomeManager::CheckNextLevel() {
    GameLoading::ShowTempCoverLoading(COVER_SECONDS);
    // Cover and wait share one constant, so popup polling begins only when the cover's time is up.
    co_await engine::WaitForSeconds(COVER_SECONDS);
    while (IsTopPopupShowing()) co_await engine::WaitForSeconds(POPUP_POLL_SECONDS);
    CheckUnlockFeatures();
    if (IsNextLevel()) {
        if (TopPopupHandler* top = TopPopupHandler::Instance())
            top->ShowPopup(PopupType::LevelPlayPopup, nullptr, true);
        // Cleared even when there was no handler to show the popup; otherwise the next home start
        // would take this branch again.
        GameManager::IsNextLevel = false;
    } else {
        TutorialManager::CheckTutorialEvent();
    }
}

void HomeManager::CheckUnlockFeatures() {
    using Key = AnalyticEventKey;
    // Matches the level exactly, not as a threshold: a level equal to no case sends nothing.
    switch (DBMapping::MaxLevelReached()) {
        case 2:
            AnalyticManager::LogEventOnce(Key::UnlockSlot, "1");
            AnalyticManager::LogEventOnce(Key::UnlockFeature, Key::Slot1Feature);
            break;
        case GameConfig::LEVEL_UNLOCK_MISSION:
            AnalyticManager::LogEventOnce(Key::UnlockFeature, Key::QuestFeature);
            break;
        case GameConfig::LEVEL_UNLOCK_DAILY_REWARD:
            AnalyticManager::LogEventOnce(Key::UnlockFeature, Key::DailyFeature);
            break;
        case GameConfig::LEVEL_UNLOCK_BOOSTER_SLOT_2:
            AnalyticManager::LogEventOnce(Key::UnlockFeature, Key::Slot2Feature);
            AnalyticManager::LogEventOnce(Key::UnlockSlot, "2");
            break;
        case GameConfig::LEVEL_UNLOCK_BOOSTER_SLOT_3:
            AnalyticManager::LogEventOnce(Key::UnlockFeature, Key::Slot3Feature);
            AnalyticManager::LogEventOnce(Key::UnlockSlot, "3");
            break;
        default: break;
    }
}

}  // namespace kuvo

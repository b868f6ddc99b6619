/*
 * Runs a level's countdown and mirrors it, with the player's level, on the HUD. Reset builds an
 * idle timer, OnGameStart sets it going, and Update ticks it while DisplayLoop refreshes the
 * clock, bar and stars. When the timer stops, EndGameTime either loses the level or opens the
 * extra-time offer, whose answer comes back through OnAddMoreTime or OnLoseGame. IsEndGame closes
 * all these paths once the loss has been broadcast.
 */
#include "game/level/LevelState.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/messaging/Messenger.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/save/DataManager.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/IMap.h"
#include "game/ui/framework/GameplayPopupHandler.h"
#include "game/ui/framework/PopupRegistry.h"
#include "game/ui/theme/ProgressBarView.h"
#include "game/ui/theme/StarRowView.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace kuvo {

namespace {

// The extra-time popup of the game scene's layer, frozen once it is fully shown.
bool OpenExtraTimePopup() {
    if (GameplayPopupHandler::Instance() == nullptr || !PopupRegistry::IsRegistered(PopupType::RewardAdTimePopup))
        return false;
    GameplayPopupHandler::Show(PopupType::RewardAdTimePopup, [] { engine::Time::SetTimeScale(0.0f); }, {});
    return true;
}

// A function-local static is built on first use, so the opener can be replaced at any moment
// without depending on the initialization order of globals.
LevelState::ExtraTimeOpener& Opener() {
    static LevelState::ExtraTimeOpener opener = OpenExtraTimePopup;
    return opener;
}

}  // namespace

void LevelState::SetExtraTimeOpener(ExtraTimeOpener opener) {
    Opener() = opener ? std::move(opener) : ExtraTimeOpener(OpenExtraTimePopup);
}

std::string LevelState::FormatCountdown(float t) {
    // Clamped first, since a last tick can overshoot zero and a negative remainder would print
    // minus signs. Fractions round down: 75.9 gives "01:15", and 3675 gives 1 hour, 1 minute, 15
    // seconds, "01:01:15".
    t = std::max(t, 0.0f);
    const int hours = static_cast<int>(std::floor(t / 3600.0f));
    const int minutes = static_cast<int>(std::floor(std::fmod(t, 3600.0f) / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    if (hours < 1) return fmt::format("{:02}:{:02}", minutes, seconds);
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

void LevelState::Reset() {
    IsAddedTimeUsed = false;
    IsEndGame = false;
    offering = false;
    const IMap* map = GameManager::currentMap();
    // Without a current map the length is 0, which UpdateTimerText has to tolerate as a divisor.
    time = map != nullptr ? static_cast<float>(map->Time) : 0.0f;
    if (ProgressBarView* bar = LevelBar.Resolve()) bar->SetFraction(0.0f);
    UpdateTimerText(time);
    CreateNewTimer(time);
}

void LevelState::CreateNewTimer(float seconds) {
    // The old timer's subscription goes before the timer itself is replaced, so only the newest
    // timer can reach EndGameTime.
    timerStopped.Remove();
    countdownTimer = std::make_unique<engine::CountdownTimer>(seconds);
    timerStopped = countdownTimer->OnTimerStop.AddListener(*this, [this] { EndGameTime(); });
}

void LevelState::OnGameStart() {
    if (!countdownTimer) return;
    countdownTimer->Start();
    // Also called again for extra time, so an earlier display loop is stopped first; otherwise two
    // loops would write the same clock.
    StopRoutine(timerCoroutine);
    timerCoroutine = StartRoutine(DisplayLoop());
}

float LevelState::GetGameTime() const { return countdownTimer ? countdownTimer->GetTime() : 0.0f; }

void LevelState::Update() {
    // Scaled time: the countdown stands still while a popup has frozen the game.
    if (countdownTimer) countdownTimer->Tick(engine::Time::DeltaTime());
}

engine::Routine LevelState::DisplayLoop() {
    while (GamePlayManager::gameState == GameState::Start && !GamePlayManager::isEnd() && countdownTimer) {
        UpdateTimerText(countdownTimer->GetTime());
        co_await engine::WaitForSeconds(1.0f);
    }
    // Clears the id on a natural finish, so a later StopRoutine isn't handed a routine that has
    // already ended.
    timerCoroutine = {};
}

void LevelState::UpdateTimerText(float t) {
    t = std::max(t, 0.0f);
    // The fraction is relative to the current countdown's length: 30 seconds left of 120 fills a
    // quarter. A zero length shows an empty bar instead of dividing by zero.
    if (ProgressBarView* bar = TimeBar.Resolve()) bar->SetFraction(time > 0.0f ? t / time : 0.0f);
    if (engine::Text* text = countDownText.Resolve()) text->SetText(FormatCountdown(t));
    if (StarRowView* stars = ProgressStars.Resolve()) stars->SetEarned(GamePlayManager::GetCurrentGameStar(t));
}

void LevelState::SetLevelState() {
    ILevelPlayer* player = GamePlayManager::playerController();
    if (player == nullptr) return;
    // Shown from 1: the growth table's first step is level 1 to the player.
    const int level = player->GetCharacterLevel() + 1;
    if (engine::Text* text = CharacterLevelText.Resolve()) {
        // Pops only when the level rises; eating an item also lands here and usually leaves the
        // level unchanged.
        if (CurrentLevelSize < level) {
            engine::Transform& t = text->GetTransform();
            // A pop still running is killed so that two tweens don't fight over the same scale.
            engine::Tweens::Kill(t);
            engine::Tweens::Scale(t, LEVEL_POP_SCALE, LEVEL_POP_SECONDS)
                .SetTarget(t)
                .OnComplete([handle = engine::Handle<engine::Transform>(&t)] {
                    // Resolved again at completion, because the label may have been destroyed
                    // during the tween.
                    if (engine::Transform* live = handle.Resolve()) live->SetLocalScale(1.0f);
                });
        }
        text->SetText(fmt::format("Lv {}", level));
    }
    CurrentLevelSize = level;
    if (ProgressBarView* bar = LevelBar.Resolve()) bar->SetFraction(player->GetLevelUpProgress());
}

void LevelState::EndGameTime() {
    if (IsEndGame || GamePlayManager::isEnd()) return;
    const auto& extra = SaveLoadSystem::DataManager::gameDB.rewardAdTimeConfig;
    if (!extra.IsActive || IsAddedTimeUsed) {
        OnLoseGame();
        return;
    }
    // Set before the opener runs, so IsOfferingExtraTime already holds while the popup is opening.
    // OnLoseGame clears it again if opening fails.
    offering = true;
    // Without the extra-time popup nobody would ever answer the offer, and the level would never end.
    if (!Opener()()) {
        engine::Debug::LogWarning("Can't find RewardAdTimePopup in the game scene: the level is lost");
        OnLoseGame();
    }
}

void LevelState::OnAddMoreTime() {
    if (IsEndGame) return;
    offering = false;
    IsAddedTimeUsed = true;
    // The extra time becomes the new full length, so the bar starts full again rather than at a
    // share of the map's time.
    time = SaveLoadSystem::DataManager::gameDB.rewardAdTimeConfig.Time;
    CreateNewTimer(time);
    OnGameStart();
}

void LevelState::OnLoseGame() {
    if (IsEndGame) return;
    offering = false;
    StopRoutine(timerCoroutine);
    timerCoroutine = {};
    // Set before the broadcast: a listener that calls back into OnLoseGame then returns at once,
    // and the message goes out a single time.
    IsEndGame = true;
    engine::Messenger::Broadcast(MessageKeys::LOSE_GAME);
}

void LevelState::OnDisable() {
    StopRoutine(timerCoroutine);
    timerCoroutine = {};
    timerStopped.Remove();
    countdownTimer.reset();
    IsAddedTimeUsed = false;
    Component::OnDisable();
}

}  // namespace kuvo

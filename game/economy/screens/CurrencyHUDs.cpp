/*
 * Shows the star, gem and energy balances and opens the shop on a click on the gem or energy chip.
 * OnUpdateUI pulls the values from CurrencyHandler. In an unlimited period timer messages drive
 * the energy chip, showing the infinite icon and the time left; otherwise it shows the number and,
 * below the maximum, a refill countdown from its own routine. Both modes write to the same
 * countdown label, so the routine is stopped before the messages take over.
 */
#include "game/economy/screens/CurrencyHUDs.h"

#include "engine/core/GameObject.h"
#include "engine/messaging/Messenger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/db/DBStore.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/extensions/NumberExtensions.h"
#include "game/core/records/InventoryDB.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/GameFeatureManager.h"

#include <cmath>

namespace kuvo {

namespace {

// The chip's button: the authored one (its "+"), else a button on the chip's own object.
engine::Subscription ListenToClicks(engine::Component& chip, engine::Handle<engine::Button>& button,
                                    std::function<void()> action) {
    // The handle is passed by reference, so the fallback is stored in the HUD too. With no button
    // at all the result is an empty subscription and the chip ignores clicks.
    if (button.Resolve() == nullptr)
        button = engine::Handle<engine::Button>(chip.GetGameObject().GetComponent<engine::Button>());
    engine::Button* found = button.Resolve();
    if (found == nullptr) return {};
    // Clears everything on the button, including the placeholder a plus button is made with, so
    // other listeners must be added after this.
    found->onClick.RemoveAllListeners();
    return found->onClick.AddListener(chip, std::move(action));
}

}  // namespace

// ---- StarHUD ------------------------------------------------------------------------------------

void StarHUD::OnInitialize() { ListenToBus(); }

void StarHUD::OnUpdateUI() { UpdateValueHUD(CurrencyHandler::TotalStar(), true); }

void StarHUD::CheckCollectStar() {
    // The total is taken now, while the received amount goes by address, so the routine can look
    // at it when it runs.
    StartRoutine(CheckCollectRoutine(&CurrencyHandler::TempStarReceived, CurrencyHandler::TotalStar()));
}

// ---- GemHUD -------------------------------------------------------------------------------------

void GemHUD::OnInitialize() {
    clicked = ListenToClicks(*this, btnHUD, [this] { OnClickHUDAction(); });
    ListenToBus();
}

void GemHUD::OnUpdateUI() { UpdateValueHUD(CurrencyHandler::TotalGem(), true); }

void GemHUD::OnClickHUDAction() { OpenShop(ShopType::Gem); }

void GemHUD::CheckCollectGem() {
    StartRoutine(CheckCollectRoutine(&CurrencyHandler::TempGemReceived, CurrencyHandler::TotalGem()));
}

// ---- EnergyHUD ----------------------------------------------------------------------------------

void EnergyHUD::OnInitialize() {
    clicked = ListenToClicks(*this, btnHUD, [this] { OnClickHUDAction(); });
    ListenToBus();
}

// A chip that misses the start message, for instance while disabled, catches up on the next
// countdown message, because OnUpdateEnergyTimerCountDown repeats the start.
void EnergyHUD::OnEnable() {
    timerStarted = engine::Messenger::AddListener(MessageKeys::ON_ENERGY_TIMER_START, *this,
                                                  [this](float time) { OnEnergyTimerStart(time); });
    timerUpdated = engine::Messenger::AddListener(MessageKeys::ON_UPDATE_ENERGY_TIMER_COUNT_DOWN, *this,
                                                  [this](float time) { OnUpdateEnergyTimerCountDown(time); });
    timerStopped = engine::Messenger::AddListener(MessageKeys::ON_ENERGY_TIMER_STOP, *this,
                                                  [this](float time) { OnEnergyTimerStop(time); });
}

void EnergyHUD::OnDisable() {
    timerStarted.Remove();
    timerUpdated.Remove();
    timerStopped.Remove();
}

void EnergyHUD::OnDestroy() {
    StopRoutineCountdown();
    HUDItem::OnDestroy();
}

void EnergyHUD::OnUpdateUI() {
    // The period's countdown owns the chip while it runs.
    if (GameFeatureManager::IsEnergyTimerRunning()) return;
    const int energy = CurrencyHandler::TotalEnergy();
    UpdateValueHUD(energy, true);
    CheckEnergyShowCountdown(energy);
    SetActiveTmpValue(true);
}

void EnergyHUD::OnClickHUDAction() { OpenShop(ShopType::Energy); }

void EnergyHUD::CheckCollectEnergy() {
    StartRoutine(CheckCollectRoutine(&CurrencyHandler::TempEnergyReceived, CurrencyHandler::TotalEnergy()));
}

void EnergyHUD::OnEnergyTimerStart(float time) {
    if (time <= 0.0f) return;
    // Without this the refill routine would write its own wait over the period's time each second.
    StopRoutineCountdown();
    SetActiveTmpValue(false);
    SetActiveTmpCountdown(true);
    SetActiveInfiniteIcon(true);
}

void EnergyHUD::OnUpdateEnergyTimerCountDown(float time) {
    OnEnergyTimerStart(time);
    // The fraction is cut off: 299.9 becomes 299 and shows as 04:59.
    SetTextTmpCountdown(GetTimeConvertMinues(NumberExtensions::ClampToInt(std::trunc(time))));
}

void EnergyHUD::OnEnergyTimerStop(float) {
    SetActiveInfiniteIcon(false);
    // Brings back the number and, if needed, the refill countdown. This needs
    // IsEnergyTimerRunning() to be false already when the stop message arrives; else OnUpdateUI
    // returns at once and the number stays hidden.
    OnUpdateUI();
}

void EnergyHUD::CheckEnergyShowCountdown(int curEnergy) {
    if (curEnergy < GameConfig::MAX_ENERGY) {
        SetActiveTmpCountdown(true);
        RunRoutineCountdown();
    } else {
        SetActiveTmpCountdown(false);
        StopRoutineCountdown();
    }
}

// Expects zero or more seconds. 599 is the last value with a one-digit minute: it gives 09:59, and
// 600 gives 10:00. Hours are not split off, so 3600 gives 60:00.
std::string EnergyHUD::GetTimeConvertMinues(int time) {
    const int minutes = time / 60;
    const int seconds = time % 60;
    const std::string minutesText = (time <= 599 ? "0" : "") + std::to_string(minutes);
    const std::string secondsText = (seconds <= 9 ? "0" : "") + std::to_string(seconds);
    return minutesText + ":" + secondsText;
}

void EnergyHUD::SetActiveTmpCountdown(bool active) {
    if (engine::Text* label = tmpCountdown.Resolve()) label->GetGameObject().SetActive(active);
}

void EnergyHUD::SetActiveInfiniteIcon(bool active) {
    if (engine::GameObject* icon = InfiniteIcon.Resolve()) icon->SetActive(active);
}

void EnergyHUD::SetTextTmpCountdown(const std::string& text) {
    if (engine::Text* label = tmpCountdown.Resolve()) label->SetText(text);
}

void EnergyHUD::RunRoutineCountdown() {
    // Stopping first keeps it to one routine, as each OnUpdateUI below the maximum comes through
    // here.
    StopRoutineCountdown();
    if (IsActiveAndEnabled()) countdown = StartRoutine(RefillCountdownRoutine());
}

void EnergyHUD::StopRoutineCountdown() {
    StopRoutine(countdown);
    countdown = {};
}

// Has no end of its own and runs until it is stopped. The store and the energy entry are looked up
// again each second; while either is absent the label keeps its last text.
engine::Routine EnergyHUD::RefillCountdownRoutine() {
    while (true) {
        // Only shows the wait: the handler counts the refill itself.
        if (DBStore* store = DBStore::Current()) {
            if (const CurrencyItemDB* energy = store->INVENTORY().GetCurrency(CurrencyItemType::Energy))
                SetTextTmpCountdown(
                    GetTimeConvertMinues(NumberExtensions::ClampToInt(std::trunc(energy->ElapsedRecoveryTime))));
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

// Looks at the label's own active flag, so a label hidden only through a parent still counts as
// shown.
std::string EnergyHUD::GetShownCountdown() const {
    const engine::Text* label = tmpCountdown.Resolve();
    return label != nullptr && label->GetGameObject().IsActiveSelf() ? label->GetText() : std::string();
}

bool EnergyHUD::IsInfiniteShown() const {
    const engine::GameObject* icon = InfiniteIcon.Resolve();
    return icon != nullptr && icon->IsActiveSelf();
}

}  // namespace kuvo

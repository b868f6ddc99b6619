#pragma once
// The three currency chips: stars (no action), gems and energy (a tap opens the shop at their
// section). The energy chip also shows the time to the next energy point while energy is below
// the maximum, and during an unlimited-energy period the time left with an "infinite" icon in
// place of the number.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "game/economy/screens/HUDItem.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace kuvo {

class StarHUD final : public HUDItem {
public:
    EventId GetEventId() const override { return EventId::CurrencyStar; }
    const char* GetChipName() const override { return "StarHUD"; }
    // Shows the balance at once after a star grant the chip hasn't counted yet.
    void CheckCollectStar();

protected:
    void OnInitialize() override;
    void OnUpdateUI() override;
};

class GemHUD final : public HUDItem {
public:
    engine::Handle<engine::Button> btnHUD;  // found on the chip's own object at start

    EventId GetEventId() const override { return EventId::CurrencyGem; }
    const char* GetChipName() const override { return "GemHUD"; }
    void CheckCollectGem();
    // The click, then the shop's gem section.
    void OnClickHUDAction();

protected:
    void OnInitialize() override;
    void OnUpdateUI() override;

private:
    engine::Subscription clicked;
};

class EnergyHUD final : public HUDItem {
public:
    engine::Handle<engine::Text> tmpCountdown;  // mm:ss
    engine::Handle<engine::GameObject> InfiniteIcon;
    engine::Handle<engine::Button> btnHUD;

    EventId GetEventId() const override { return EventId::CurrencyEnergy; }
    const char* GetChipName() const override { return "EnergyHUD"; }
    void CheckCollectEnergy();
    void OnClickHUDAction();

    // The unlimited-energy period's messages (seconds).
    void OnEnergyTimerStart(float time);
    void OnUpdateEnergyTimerCountDown(float time);
    void OnEnergyTimerStop(float time);

    // Below the maximum: the refill countdown shows and is redrawn every second; else hidden.
    void CheckEnergyShowCountdown(int curEnergy);
    // 299 gives "04:59", 600 "10:00", 3725 "62:05": minutes get a leading zero up to 599 s.
    static std::string GetTimeConvertMinues(int time);
    void SetActiveTmpCountdown(bool active);
    void SetActiveInfiniteIcon(bool active);
    void SetTextTmpCountdown(const std::string& text);
    void RunRoutineCountdown();
    void StopRoutineCountdown();

    // What the chip shows (state dump, tests): the countdown text when it shows, else empty.
    std::string GetShownCountdown() const;
    bool IsInfiniteShown() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnInitialize() override;
    void OnUpdateUI() override;

private:
    engine::Routine RefillCountdownRoutine();

    engine::Subscription clicked;
    engine::Subscription timerStarted;
    engine::Subscription timerUpdated;
    engine::Subscription timerStopped;
    engine::RoutineId countdown;
};

}  // namespace kuvo

/*
 * Wraps a countdown timer whose start and stop events become messages, while a routine on the host
 * component reports the seconds left. OnInitialize arms and starts the timer, and time passes only
 * through Update. The timer's stop event leads to OnExit, which announces the end and runs the end
 * action.
 */
#include "game/economy/currency/EnergyTimerFeature.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/messaging/Messenger.h"
#include "game/core/events/MessageKeys.h"

namespace kuvo {

EnergyTimerFeature::EnergyTimerFeature(float time, engine::Component& routineHost)
    : TimeBaseState(time), EnergyElasTime(time), host(&routineHost) {}

void EnergyTimerFeature::OnInitialize(float time) {
    if (time > 0.0f) EnergyElasTime = time;
    // Timer and listeners are made once and reused, so a later period doesn't announce its start
    // or stop twice.
    if (!countdownTimer) {
        countdownTimer = std::make_unique<engine::CountdownTimer>(EnergyElasTime);
        timerStarted = countdownTimer->OnTimerStart.AddListener([this] { OnStartEnergyTimer(); });
        timerStopped = countdownTimer->OnTimerStop.AddListener([this] { OnStopEnergyTimer(); });
    }
    // Every new period counts exactly what it was granted, whatever an earlier one lasted.
    countdownTimer->SetInitialTime(EnergyElasTime);
    // Comes before OnEnter because the broadcast loop ends as soon as it finds the timer not
    // running.
    countdownTimer->Start();
    OnEnter();
}

void EnergyTimerFeature::OnEnter() {
    engine::Component* routineHost = host.Resolve();
    // Without an active host the countdown still runs, but no once-a-second messages go out.
    if (routineHost == nullptr || !routineHost->IsActiveAndEnabled()) return;
    // One broadcast per period: a period started again within the second must not double it.
    routineHost->StopRoutine(broadcast);
    broadcast = routineHost->StartRoutine(OnTimerRunning());
}

void EnergyTimerFeature::Update() {
    if (countdownTimer) countdownTimer->Tick(engine::Time::DeltaTime());
}

void EnergyTimerFeature::OnExit() {
    engine::Messenger::Broadcast(MessageKeys::ON_ENERGY_TIMER_STOP, EnergyElasTime);
    if (OnEndEnergyTimer) OnEndEnergyTimer();
}

void EnergyTimerFeature::AddMoreEnergyTime(float addedTime) {
    // EnergyElasTime stays as it was: with 600 granted and 300 added, the stop message still
    // carries 600.
    if (IsRunning()) countdownTimer->AddTime(addedTime);
}

float EnergyTimerFeature::TimeLeft() const { return IsRunning() ? countdownTimer->GetTime() : 0.0f; }

bool EnergyTimerFeature::IsRunning() const { return countdownTimer && countdownTimer->IsRunning(); }

void EnergyTimerFeature::OnStartEnergyTimer() {
    engine::Messenger::Broadcast(MessageKeys::ON_ENERGY_TIMER_START, EnergyElasTime);
}

void EnergyTimerFeature::OnStopEnergyTimer() { OnExit(); }

engine::Routine EnergyTimerFeature::OnTimerRunning() {
    // Checked again after each wait, so a 2.5 second period reports about 2.5, 1.5 and 0.5, then
    // ends.
    while (IsRunning()) {
        engine::Messenger::Broadcast(MessageKeys::ON_UPDATE_ENERGY_TIMER_COUNT_DOWN, countdownTimer->GetTime());
        co_await engine::WaitForSeconds(1.0f);
    }
}

}  // namespace kuvo

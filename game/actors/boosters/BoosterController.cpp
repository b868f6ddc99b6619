#include "game/actors/boosters/BoosterController.h"

#include "engine/messaging/Messenger.h"
#include "game/actors/boosters/IdleBoosterState.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/statemachine/IPredicate.h"

namespace kuvo::BoosterSystem {

void BoosterController::InitializePlayerBoosters(PlayerController& player) {
    playerController = engine::Handle<PlayerController>(&player);
    InitializeBoosterStates();
}

void BoosterController::InitializeBoosterStates() {
    stateMachine = std::make_unique<StateMachine>();
    PlayerController* player = playerController.Resolve();
    if (player == nullptr) {
        stateMachine.reset();
        IsInitialized = false;
        return;
    }
    auto idle = std::make_shared<IdleBoosterState>(*player, *this);
    // The idle condition comes after every booster's own, so a booster just used wins the next frame.
    Any(idle, std::make_shared<FuncPredicate>([this] { return !IsUsingBooster; }));
    stateMachine->SetState(idle);
    IsInitialized = true;
}

void BoosterController::OnEndUseBooster(BoosterItemType type) {
    IsUsingBooster = false;
    if (PlayerController* player = playerController.Resolve()) player->EndUseBooster(type);
}

void BoosterController::OnEndGame() { OnEndUseBooster(currentBoosterItemType); }

void BoosterController::OnEnable() {
    endGameHeard = engine::Messenger::AddListener(MessageKeys::END_GAME, *this, [this] { OnEndGame(); });
}

void BoosterController::OnDisable() {
    endGameHeard.Remove();
    stateMachine.reset();
    IsInitialized = false;
}

void BoosterController::Update() {
    if (IsInitialized && stateMachine != nullptr) stateMachine->Update();
}

void BoosterController::FixedUpdate() {
    if (IsInitialized && stateMachine != nullptr) stateMachine->FixedUpdate();
}

}  // namespace kuvo::BoosterSystem

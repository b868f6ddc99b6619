#pragma once
// The booster machine's state while no booster runs: it does nothing.
#include "engine/core/Object.h"
#include "game/core/statemachine/IState.h"

namespace kuvo {
class PlayerController;
}

namespace kuvo::BoosterSystem {

class BoosterController;

class IdleBoosterState final : public IState {
public:
    IdleBoosterState(PlayerController& player, BoosterController& controller)
        : player(&player), boosterController(&controller) {}

private:
    engine::Handle<PlayerController> player;
    engine::Handle<BoosterController> boosterController;
};

}  // namespace kuvo::BoosterSystem

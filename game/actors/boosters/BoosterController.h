#pragma once
// Runs the boosters of the level's character: a state machine with an idle state, which it
// builds when the character is initialised and ticks while it is built; a booster's end (or the
// level's end) clears the running flag and has the character undo its part of the effect.
//
// Built so far: what the player character touches (its set-up, the end of a booster, the end
// of the level). Using boosters from the panel, their effects and states are added with the
// booster loadout.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/statemachine/StateMachine.h"
#include "game/core/types/BoosterItemType.h"

#include <memory>

namespace engine {
class Transform;
}

namespace kuvo {
class PlayerController;
}

namespace kuvo::BoosterSystem {

class BoosterController final : public engine::Component {
public:
    engine::Handle<engine::Transform> BoosterEffectParent;  // authored: where use effects show
    engine::Handle<PlayerController> playerController;
    std::unique_ptr<StateMachine> stateMachine;                      // none until built and after disabling
    BoosterItemType currentBoosterItemType = BoosterItemType::None;  // the booster used last
    bool IsUsingBooster = false;
    bool IsInitialized = false;  // the machine is built and ticks

    // The level's character was initialised: keep it and build the machine.
    void InitializePlayerBoosters(PlayerController& player);
    // A fresh machine in its idle state.
    void InitializeBoosterStates();
    // A booster's effect ended: the flag clears and the character undoes its part.
    void OnEndUseBooster(BoosterItemType type);
    // "EndGame": the booster used last ends.
    void OnEndGame();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    template <typename T> void Any(const std::shared_ptr<IState>& to, T condition) {
        stateMachine->AddAnyTransition(to, std::move(condition));
    }
    template <typename T> void At(const std::shared_ptr<IState>& from, const std::shared_ptr<IState>& to, T condition) {
        stateMachine->AddTransition(from, to, std::move(condition));
    }

    engine::Subscription endGameHeard;
};

}  // namespace kuvo::BoosterSystem

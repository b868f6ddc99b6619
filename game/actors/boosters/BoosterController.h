#pragma once
// Runs the boosters of the level's character. When the character is initialised it rebuilds the
// in-play list, hands it to the in-level panel and builds the booster machine: an idle state and
// one state per booster in play. "UseBooster" (from the panel) spends the booster everywhere it
// is counted, shows its use effect and, on the next frame, the machine enters its state; the
// state's end clears the flag and the machine returns to idle. "EndGame" ends the running
// booster and refills the loadout; leaving the level by any other road (the component is
// disabled with its scene) ends it too, so nothing of a booster stays applied.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/statemachine/StateMachine.h"
#include "game/core/types/BoosterItemType.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace kuvo {
class PlayerController;
class PoolSetting;
}  // namespace kuvo

namespace kuvo::BoosterSystem {

class BoosterBase;
class BoosterSetting;

class BoosterController final : public engine::Component {
public:
    struct BoosterEffectControl {
        BoosterItemType boosterType = BoosterItemType::None;
        engine::Handle<engine::Transform> EffectParent;  // where the use effect is placed
        std::shared_ptr<PoolSetting> poolSetting;        // the use effect's pooled template
    };

    engine::Handle<engine::Transform> BoosterEffectParent;  // authored: where use effects show
    engine::Handle<PlayerController> playerController;
    std::unique_ptr<StateMachine> stateMachine;                      // none until built and after disabling
    BoosterItemType currentBoosterItemType = BoosterItemType::None;  // the booster used last
    bool IsUsingBooster = false;
    std::vector<BoosterEffectControl> ListBoosterEffectControl;  // authored placements
    std::map<BoosterItemType, BoosterEffectControl> BoosterEffectDict;
    bool IsInitialized = false;  // the machine is built and ticks
    // What the boosters did since the character was initialised (the state dump shows it).
    int ObstaclesBroken = 0;
    int NavigationPings = 0;  // "OnUseNavigationBooster" sent

    // The level's character was initialised: the in-play list, the panel, the machine.
    void InitializePlayerBoosters(PlayerController& player);
    // A fresh machine in its idle state, with a state per booster in play.
    void InitializeBoosterStates();
    void InitializeBoosterEffectControl(const BoosterSetting& setting);
    // The placement of that kind; null (logged "Can't find ...") when it has none.
    const BoosterEffectControl* GetBoosterEffectControl(BoosterItemType type) const;

    // "UseBooster": spends it and starts it on the next frame.
    void OnUseBooster(BoosterItemType type);
    void OnUseBoosterEffect(BoosterItemType type);
    // A booster's effect ended: the flag clears and the character undoes its part.
    void OnEndUseBooster(BoosterItemType type);
    // "EndGame": the booster used last ends, the loadout is refilled.
    void OnEndGame();
    // "TakeBooster": one more use in play.
    void TakeBooster(BoosterItemType type);
    void OnTakeBooster(BoosterItemType type);

    // The state running now (not idle), or null.
    const BoosterBase* RunningState() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    template <typename T> void Any(const std::shared_ptr<IState>& to, T condition) {
        stateMachine->AddAnyTransition(to, std::move(condition));
    }
    template <typename T> void At(const std::shared_ptr<IState>& from, const std::shared_ptr<IState>& to, T condition) {
        stateMachine->AddTransition(from, to, std::move(condition));
    }
    std::shared_ptr<IState> MakeState(BoosterItemType type, const std::shared_ptr<BoosterSetting>& setting);
    // Ends the running booster's state at once (its exit runs its end).
    void EndRunningState();

    engine::Subscription useBoosterHeard;
    engine::Subscription takeBoosterHeard;
    engine::Subscription endGameHeard;
};

}  // namespace kuvo::BoosterSystem

#pragma once
// The Banamerang's projectile: flies straight from the character the way it is steered (or faces),
// breaks the first obstacle it touches with an impact burst and goes back to its own pool. It also
// goes back, and its booster ends, when it leaves the map, so none flies on for ever.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {
class Rigidbody;
}

namespace kuvo {
class LitePool;
class PlayerController;
class PoolSetting;
}  // namespace kuvo

namespace kuvo::BoosterSystem {

class BananaBoosterState;
class BoosterSetting;

class BananaProjectile final : public engine::Component {
public:
    static constexpr float VERTICAL_SPEED_FACTOR = 1.2f;
    // Without a map to leave, the flight ends this far from where it started.
    static constexpr float MAX_FLIGHT_DISTANCE = 80.0f;

    engine::Handle<engine::Rigidbody> body;      // authored
    std::shared_ptr<PoolSetting> ImpactPrefab;   // authored: the impact burst
    engine::Handle<PlayerController> playerController;
    std::weak_ptr<BananaBoosterState> boosterState;  // the state that fired it
    float speed = 0.0f;
    float addedSpeed = 1.0f;
    engine::Handle<LitePool> litePool;
    glm::vec3 direction{1.0f, 0.0f, 0.0f};

    void Initialize(PlayerController& player, const std::shared_ptr<BananaBoosterState>& state,
                    const BoosterSetting& setting);
    // From the character's steering: sideways (or none) flies along x the way it faces; only
    // up or down flies along z, a little faster.
    void SetDirection(const BoosterSetting& setting);
    bool IsFlying() const { return flying; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool HasLeftMap() const;
    void ReturnToPool();

    glm::vec3 start{0.0f};
    bool flying = false;
};

}  // namespace kuvo::BoosterSystem

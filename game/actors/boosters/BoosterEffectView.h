#pragma once
// The look of a booster's pooled effects: an emoji that pulses, spins, flickers or bursts on the
// character (or where a projectile struck) and goes back to its pool once its time is over or,
// for an effect that stands for a running booster, as soon as that booster has ended.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/types/BoosterItemType.h"

namespace engine {
class SpriteRenderer;
}

#include <memory>

namespace kuvo {
class PoolSetting;
}

namespace kuvo::BoosterSystem {

inline constexpr const char* BANANA_PROJECTILE_TEMPLATE = "BananaProjectile";
inline constexpr const char* BANANA_IMPACT_TEMPLATE = "BananaImpact";
inline constexpr const char* OBSTACLE_BREAK_TEMPLATE = "BoosterObstacleBreak";

class BoosterEffectView final : public engine::Component {
public:
    enum class Motion { Pulse, Spin, Flicker, Burst };

    Motion motion = Motion::Pulse;
    float period = 0.6f;       // seconds of one pulse, turn or burst
    float amplitude = 0.15f;   // share of the scale a pulse adds
    float lifeTime = 1.0f;     // seconds before it goes back; 0: its pool setting's Lifetime
    // While a booster of this kind runs on the character below, the effect stays (None: time only).
    BoosterItemType followsBooster = BoosterItemType::None;
    float burstScale = 2.5f;   // a burst grows to this times its size while it fades

    // Share of its life gone, 0 to 1.
    float GetProgress() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool BoosterStillRuns() const;
    void Finish();

    engine::Handle<engine::SpriteRenderer> picture;
    float elapsed = 0.0f;
    float baseScale = 1.0f;
    float baseAlpha = 1.0f;
};

// Registers the templates of every booster's use effect, the projectile, its impact and the
// break of an obstacle.
void RegisterBoosterEffectTemplates();
// The pooled burst shown where the crusher breaks an obstacle.
const std::shared_ptr<PoolSetting>& ObstacleBreakPool();

}  // namespace kuvo::BoosterSystem

#pragma once
// The flying icon shown when the player eats a creature that a level goal counts: it shows the
// creature's icon, arcs from where the creature was to the goal's slot on the HUD and goes back
// to the pool of interface items.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Image;
}

namespace kuvo {

class CharacterSetting;
class LitePool;

class EatEffectItem final : public engine::Component {
public:
    static constexpr float FLIGHT_SECONDS = 0.7f;

    // Starts one flight from `from` to `target` (screen positions on the HUD's plane).
    void Initialize(const CharacterSetting& setting, const glm::vec3& from, const glm::vec3& target, LitePool* pooled);
    // Hands the item back to the interface pool.
    void DespawnItem();
    // The three points the flight passes: start, a point above it, the slot.
    static std::vector<glm::vec3> FlightPath(const glm::vec3& from, const glm::vec3& target);

    // A running flight stops where it is, without completing.
    void OnEnable() override;
    void OnDisable() override;

    engine::Handle<engine::Image> Icon;
    bool IsFlying() const { return id.IsActive(); }

private:
    engine::Handle<LitePool> litePool;
    engine::TweenHandle id;
};

}  // namespace kuvo

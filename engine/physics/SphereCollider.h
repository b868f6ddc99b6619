#pragma once
// A sphere: a circle on the ground. Its radius scales with the largest axis of the transform.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float GetRadius() const { return radius; }
    void SetRadius(float value);         // metres, >= 0

protected:
    void BuildFootprint(const glm::vec3& scale, std::vector<FootprintShape>& out) const override;
    float GetHalfHeight(const glm::vec3& scale) const override;

private:
    float radius = 0.5f;
};

}  // namespace engine

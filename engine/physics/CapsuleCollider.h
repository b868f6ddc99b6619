#pragma once
// A capsule along one local axis (0 = X, 1 = Y, 2 = Z). Upright (Y) its footprint is a circle;
// lying (X or Z) it is a stadium. The radius scales with the larger of the two other axes.
// A capsule shorter than its width is clamped to a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float GetRadius() const { return radius; }
    void SetRadius(float value);         // metres, >= 0
    float GetHeight() const { return height; }
    void SetHeight(float value);         // metres, ends included, >= 0
    int GetDirection() const { return direction; }
    void SetDirection(int axis);         // 0, 1 or 2; other values log and keep the old one

protected:
    void BuildFootprint(const glm::vec3& scale, std::vector<FootprintShape>& out) const override;
    float GetHalfHeight(const glm::vec3& scale) const override;

private:
    float ScaledRadius(const glm::vec3& scale) const;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine

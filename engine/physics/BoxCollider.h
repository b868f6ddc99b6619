#pragma once
// A box: its x, z size is the footprint, its y size the height.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    glm::vec3 GetSize() const { return size; }
    void SetSize(const glm::vec3& value);   // metres, each axis >= 0

protected:
    void BuildFootprint(const glm::vec3& scale, std::vector<FootprintShape>& out) const override;
    float GetHalfHeight(const glm::vec3& scale) const override;

private:
    glm::vec3 size{1.0f};
};

}  // namespace engine

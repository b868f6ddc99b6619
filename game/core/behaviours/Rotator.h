#pragma once
// Turns its object continuously: each frame the Euler angles (degrees) grow by
// rotateVector * speed * 100 * the scaled frame time, so it stands still while the game is paused.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace kuvo {

class Rotator final : public engine::Component {
public:
    void Update() override;

    glm::vec3 rotateVector{0.0f};   // per-axis factor
    float speed = 2.0f;             // overall factor; (0, 1, 0) at 2 turns 200 degrees a second
};

}  // namespace kuvo

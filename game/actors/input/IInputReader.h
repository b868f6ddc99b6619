#pragma once
// What the player controller needs of the input: the steering direction of the keyboard and
// gamepad, and a way to switch the actions on.
#include <glm/glm.hpp>

namespace kuvo {

class IInputReader {
public:
    virtual ~IInputReader() = default;
    // The "Move" action's current value. Call EnablePlayerActions first.
    virtual glm::vec2 GetDirection() const = 0;
    virtual void EnablePlayerActions() = 0;
};

}  // namespace kuvo

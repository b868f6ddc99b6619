#pragma once
// A small player for the tests that play whole levels: it reads the state dump and steers the
// character towards the nearest creature it may eat (one a goal still counts first, any other to
// grow), away from those bigger than itself, and round whatever holds it still.
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <optional>

namespace testing_support {

class SteeringBot {
public:
    // The stick direction for the next stretch of play, or nothing when there is nothing to eat
    // (or no living character).
    std::optional<glm::vec2> Next(const nlohmann::json& dump);

private:
    glm::vec2 lastPosition{1e9f};
    int stillSteps = 0;    // steps in a row the character hardly moved
    int detourSteps = 0;   // steps left of a detour round an obstacle
    glm::vec2 detour{0.0f};
    int detourSide = 1;
};

}  // namespace testing_support

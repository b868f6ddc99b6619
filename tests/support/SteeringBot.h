#pragma once
// A small player for the tests that play whole levels: it reads the state dump and steers the
// character towards a creature it may eat (one a goal still counts first, any other to grow), away
// from bosses bigger than itself. It keeps to the prey it chose until that is eaten or a much
// nearer one turns up, and gives up on prey it gets no closer to (behind a wall, say) for a while.
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace testing_support {

class SteeringBot {
public:
    // The stick for the next stretch of play (eased off near the prey), or nothing when there is
    // nothing to eat (or no living character).
    std::optional<glm::vec2> Next(const nlohmann::json& dump);

private:
    struct Shunned {
        glm::vec2 At;
        int StepsLeft;
    };

    bool IsShunned(glm::vec2 at) const;

    std::optional<glm::vec2> prey;  // where the chosen prey stood last
    float bestDistance = 1e9f;      // the closest the character came to it
    int stepsWithoutGain = 0;       // steps since it last got closer
    std::vector<Shunned> shunned;   // prey given up on, for a while
    glm::vec2 lastPosition{1e9f};
    int stillSteps = 0;   // steps in a row the character hardly moved
    int detourSteps = 0;  // steps left of a detour round an obstacle
    glm::vec2 detour{0.0f};
    int detourSide = 1;
};

}  // namespace testing_support

#pragma once
// The game's name drawn as its title art: a row of fruit around a hungry face over "Fruit Bite"
// in big letters with a drop shadow. Shared by the splash, the loading screen and the loading
// window, so the three match.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace kuvo {

class TitleArt {
public:
    static constexpr const char* GAME_NAME = "Fruit Bite";

    // The emoji row, centred in `parent` at `offset`, `scale` times its natural size (the middle
    // face is 150 units at scale 1). Objects: <name>, <name>/Fruit0..Fruit4.
    static engine::RectTransform& Fruits(engine::Transform& parent, std::string name, glm::vec2 offset, float scale);
    // The name in bold white `fontSize` units high with a darker shadow below it, centred at
    // `offset`. Objects: <name> (the shadow), <name>/Face.
    static engine::Text& Name(engine::Transform& parent, std::string name, glm::vec2 offset, float fontSize);
};

// Bobs its children up and down one after another, like a row of fruit waiting to be eaten.
// Runs on unscaled time, so a paused game doesn't freeze it.
class BobbingRow final : public engine::Component {
public:
    float amplitude = 14.0f;  // canvas units
    float speed = 5.0f;       // radians per second
    float stagger = 0.7f;     // radians between neighbours

    void Start() override;
    void Update() override;

private:
    std::vector<float> baseY;  // each child's resting height, taken when the row starts
};

}  // namespace kuvo

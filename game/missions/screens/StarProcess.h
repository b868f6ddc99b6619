#pragma once
// The three stars under a level point.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/missions/screens/Star.h"

#include <vector>

namespace kuvo {

class StarProcess final : public engine::Component {
public:
    static constexpr int STAR_COUNT = 3;

    StarProcess() { lstStar.reserve(STAR_COUNT); }

    std::vector<engine::Handle<Star>> lstStar;  // authored, left to right

    void Initialize(const engine::Sprite& grey, const engine::Sprite& star);
    // Star i (from 0) is lit exactly when i < amount.
    void LoadStarProcess(int amount);
    int CountLit() const;
};

}  // namespace kuvo

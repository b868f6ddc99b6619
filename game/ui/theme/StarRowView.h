#pragma once
// Three stars made by UIFactory::StarRow: earned ones in the theme's gold, the others in its
// grey. The middle star sits higher and larger, as on a level's result.
//
// Objects: <name> (this), <name>/Star1, <name>/Star2, <name>/Star3.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>

namespace engine {
class Image;
}

namespace kuvo {

class StarRowView final : public engine::Component {
public:
    static constexpr int STAR_COUNT = 3;

    // Clamped to [0, STAR_COUNT].
    void SetEarned(int stars);
    int GetEarned() const { return earned; }
    // Star 0 is the left one; null outside [0, STAR_COUNT) or once it is gone.
    engine::Image* FindStar(int index) const;

    void Bind(const std::array<engine::Image*, STAR_COUNT>& starImages);

private:
    std::array<engine::Handle<engine::Image>, STAR_COUNT> stars;
    int earned = 0;
};

}  // namespace kuvo

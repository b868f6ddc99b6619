#pragma once
// The artwork of the map pages, drawn from shapes and emoji: each page's ground, its landmarks
// (a pond, a lava river, the sea), the dotted trail from level to level, and scattered scenery
// that keeps clear of the trail. A page's look is chosen by its authored Background emoji
// (🌿 meadow, 🌲 forest, 🌋 volcano, 🏝️ island); any other gets the meadow.
#include "engine/render/Color.h"
#include "game/core/records/MapScrollingDB.h"

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace kuvo {

class LevelMapArt {
public:
    struct Look {
        engine::Color Ground;                   // the page's own ground
        engine::Color Backdrop;                 // beside the map on wide screens, a shade darker
        engine::Color Patch;                    // lighter patches of ground
        engine::Color Trail;                    // the dots from level to level
        engine::Color Feature;                  // the landmark's colour (water, lava)
        std::vector<std::string_view> Scenery;  // emoji scattered over the ground
    };

    static Look LookOf(const MapDataSO& page);
    // The page's artwork as a new child of `parent` (stretched over it, taking no taps), in the
    // content's own units (MapScrollingHandler::ContentSize).
    static engine::GameObject& Build(engine::Transform& parent, const MapDataSO& page);
};

}  // namespace kuvo

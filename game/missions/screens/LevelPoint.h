#pragma once
// One level's button on the map page: its plate, the level's label ("Lv 7"), the sprite of its
// state and three stars. Open points ask the map to play their level; a locked point has no
// click listener at all. Named LevelPoint<N> after its level.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/records/MapScrollingDB.h"

#include <glm/glm.hpp>

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace kuvo {

class MapScrollingHandler;
class StarProcess;

class LevelPoint final : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "LevelPoint";
    // The point's touch area, content units: its plate and the stars under it.
    static constexpr glm::vec2 SIZE{160.0f, 212.0f};
    static constexpr float PLATE = 148.0f;  // the plate's diameter, at the top of the area
    // The point's position is its plate's centre: this far up its area.
    static constexpr float PIVOT_Y = (SIZE.y - PLATE * 0.5f - 4.0f) / SIZE.y;

    // Authored (the template).
    engine::Handle<engine::Button> btnLevelPoint;
    engine::Handle<engine::RectTransform> rtfmLevelPoint;
    engine::Handle<engine::Image> imgPoint;
    engine::Handle<engine::Image> imgPlate;  // the round plate, coloured by the state
    engine::Handle<engine::Text> tmpLevel;
    engine::Handle<StarProcess> starProcess;

    engine::Button* LevelButton() const { return btnLevelPoint.Resolve(); }
    int LevelID() const { return levelID; }
    PointStatus GetPointStatus() const { return pointStatus; }

    void Initialize(MapScrollingHandler& handler, const engine::Sprite& greyStar, const engine::Sprite& star);
    void UpdateLevelPointUI(int idLv, PointStatus status, const engine::Sprite& sprite, int starReceived);
    void OnClickedLevel();

private:
    void ApplyLook();

    PointStatus pointStatus = PointStatus::None;
    int levelID = 0;
    engine::Handle<MapScrollingHandler> mapHandler;
    engine::Subscription clicked;
};

}  // namespace kuvo

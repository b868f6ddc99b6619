/*
 * Puts one level's number, state and stars on its map button and passes a click on an open level
 * to the map handler. Points are reused, so each update resets the name, label, picture, colours
 * and click listener.
 */
#include "game/missions/screens/LevelPoint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/screens/MapScrollingHandler.h"
#include "game/missions/screens/StarProcess.h"
#include "game/ui/theme/Theme.h"

#include <fmt/format.h>

namespace kuvo {

void LevelPoint::Initialize(MapScrollingHandler& handler, const engine::Sprite& greyStar, const engine::Sprite& star) {
    mapHandler = engine::Handle<MapScrollingHandler>(&handler);
    if (StarProcess* stars = starProcess.Resolve()) stars->Initialize(greyStar, star);
}

// The state is stored before ApplyLook, which reads it to pick the colours. An empty sprite hides
// the picture object instead of drawing a blank image.
void LevelPoint::UpdateLevelPointUI(int idLv, PointStatus status, const engine::Sprite& sprite, int starReceived) {
    levelID = idLv;
    pointStatus = status;
    // Named after its level, so a script reaches "LevelPoint7" by its path as well as by "Lv 7".
    GetGameObject().SetName(fmt::format("{}{}", OBJECT_NAME, idLv));
    if (engine::Text* label = tmpLevel.Resolve()) label->SetText(fmt::format("Lv {}", idLv));
    if (engine::Image* picture = imgPoint.Resolve()) {
        picture->SetSprite(sprite);
        picture->GetGameObject().SetActive(!sprite.IsNone());
    }
    if (StarProcess* stars = starProcess.Resolve()) stars->LoadStarProcess(starReceived);
    ApplyLook();

    // Drops the listener from the point's previous use first. Without this, a point reused for a
    // locked level would still react to clicks.
    clicked.Remove();
    if (engine::Button* button = btnLevelPoint.Resolve(); button != nullptr && status != PointStatus::Locked)
        clicked = button->onClick.AddListener(*this, [this] { OnClickedLevel(); });
}

// The state is checked again here because the method is public and a point in state None also gets
// a listener.
void LevelPoint::OnClickedLevel() {
    if (pointStatus != PointStatus::NormalOpened && pointStatus != PointStatus::EventOpened) return;
    if (MapScrollingHandler* handler = mapHandler.Resolve()) handler->OnSelectLevelPoint(levelID);
}

// Locked and EventOpened have their own plate colour, and any other state takes the primary one.
void LevelPoint::ApplyLook() {
    const ThemePalette& palette = Theme::Get().Palette;
    engine::Color plate = palette.ButtonPrimary;
    engine::Color text = palette.TextLight;
    if (pointStatus == PointStatus::Locked) {
        plate = palette.ButtonDisabledShade;
    } else if (pointStatus == PointStatus::EventOpened) {
        plate = palette.ButtonDanger;
    }
    if (engine::Image* image = imgPlate.Resolve()) image->SetColor(plate);
    if (engine::Text* label = tmpLevel.Resolve()) label->SetColor(text);
}

}  // namespace kuvo

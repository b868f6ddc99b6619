/*
 * Builds the movement stick out of UI objects inside the touch area it is given, and leaves a
 * handle to it in the level run. Registration only passes the builder function to the HUD; the
 * objects are made when that function is called with an area and a level.
 */
#include "game/actors/LevelJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/input/SingleJoystick.h"
#include "game/level/GamePlayManager.h"
#include "game/level/LevelHud.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {

namespace {

constexpr float RING_SIZE = 200.0f;
constexpr float KNOB_SIZE = 84.0f;
constexpr glm::vec2 REST_PLACE{0.18f, 0.25f};  // where the ring waits, as a share of the screen

// A transparent touch area over the screen; the ring and knob show where the finger goes down.
engine::GameObject* BuildStick(engine::RectTransform& area, GamePlayManager& level) {
    // Zero alpha keeps the area invisible, while its image still covers the whole area for
    // touches.
    area.GetGameObject().AddComponent<engine::Image>().SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    engine::Scene& scene = area.GetGameObject().GetScene();
    engine::GameObject& background = scene.CreateUIObject("Background", &area);
    UIFactory::Place(static_cast<engine::RectTransform&>(background.GetTransform()), REST_PLACE, {0.0f, 0.0f},
                     {RING_SIZE, RING_SIZE});
    engine::Image& ring = background.AddComponent<engine::Image>();
    // A corner radius of half the side makes the square a circle: 200 / 2 = 100.
    ThemeSprites::ApplyRoundedRect(ring, RING_SIZE / 2.0f);
    ring.SetColor({1.0f, 1.0f, 1.0f, 0.25f});
    // The ring and the knob lie over the touch area, so as raycast targets they would take touches
    // meant for it.
    ring.raycastTarget = false;
    engine::GameObject& knob = scene.CreateUIObject("Knob", &background.GetTransform());
    // Centred on the ring and parented to it, so the knob follows wherever the ring is moved.
    UIFactory::Place(static_cast<engine::RectTransform&>(knob.GetTransform()), {0.5f, 0.5f}, {0.0f, 0.0f},
                     {KNOB_SIZE, KNOB_SIZE});
    engine::Image& knobImage = knob.AddComponent<engine::Image>();
    ThemeSprites::ApplyRoundedRect(knobImage, KNOB_SIZE / 2.0f);
    knobImage.SetColor({1.0f, 1.0f, 1.0f, 0.8f});
    knobImage.raycastTarget = false;
    auto& stick = area.GetGameObject().AddComponent<SingleJoystick>();
    stick.SetImages(&ring, &knobImage);
    level.singleJoystick = engine::Handle<SingleJoystick>(&stick);
    return &area.GetGameObject();
}

}  // namespace

void RegisterLevelJoystick() { LevelHud::SetJoystickBuilder(BuildStick); }

}  // namespace kuvo

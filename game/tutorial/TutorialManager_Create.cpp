// The manager's persistent object in the load scene, with what it shows on its own canvas.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>

namespace kuvo {

namespace {

using engine::RectTransform;

RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

// Story spots: bands across the top and the bottom (above the home screen's navigation bar,
// which steps point at), a box in the middle, and the whole screen for story popups.
constexpr float BAND_HEIGHT = 170.0f;
constexpr float GOALS_CARD_HEIGHT = 120.0f;  // a level's goals card at the top of its screen
constexpr float BOTTOM_CLEARANCE = 170.0f;
constexpr float CENTER_HEIGHT = 220.0f;

RectTransform& MakeSpot(engine::Transform& parent, std::string name) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    return RectOf(object);
}

}  // namespace

TutorialManager& TutorialManager::CreateIn(engine::Scene& scene) {
    const float margin = Theme::Get().Spacing.ScreenMargin;
    scene.BeginBatch();
    engine::GameObject& root = scene.CreateGameObject("TutorialManager");
    TutorialManager& manager = root.AddComponent<TutorialManager>();
    manager.TutorialContentBoxTemplate = TUTORIAL_CONTENT_BOX_TEMPLATE;
    manager.TutorHandTemplate = TUTORIAL_HAND_TEMPLATE;
    manager.TutorJoystickHandTemplate = TUTORIAL_JOYSTICK_HAND_TEMPLATE;

    engine::GameObject& canvasObject = scene.CreateUIObject("TutorialCanvas", &root.GetTransform());
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = CANVAS_SORTING_ORDER;
    UIFactory::ApplyCanvasScaling(canvas);

    engine::DimmingLayer& fading = UIFactory::Dimmer(canvasObject.GetTransform(), "FadingScreen");
    manager.FadingScreen = &fading.GetGameObject();

    RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
    RectTransform& top = MakeSpot(safe, "StorySpotTop");
    top.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top.SetPivot({0.5f, 1.0f});
    // Below a screen's top bar (home's currency chips, or a level's goals card, the taller of
    // the two), which stays readable.
    top.SetAnchoredPosition({0.0f, -(2.0f * margin + std::max(Theme::Get().Chip.Height, GOALS_CARD_HEIGHT))});
    top.SetSizeDelta({-2.0f * margin, BAND_HEIGHT});
    RectTransform& bottom = MakeSpot(safe, "StorySpotBottom");
    bottom.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bottom.SetPivot({0.5f, 0.0f});
    bottom.SetAnchoredPosition({0.0f, BOTTOM_CLEARANCE});
    bottom.SetSizeDelta({-2.0f * margin, BAND_HEIGHT});
    RectTransform& center = MakeSpot(safe, "StorySpotCenter");
    center.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    center.SetSizeDelta({-2.0f * margin, CENTER_HEIGHT});
    RectTransform& popup = MakeSpot(canvasObject.GetTransform(), "StorySpotPopup");
    popup.Stretch();
    manager.TutorBoxParentSpots = {&top, &bottom, &center, &popup};

    // The hands draw over everything the tutorial and the popup layers show.
    engine::GameObject& handLayer = scene.CreateUIObject("HandCanvas", &canvasObject.GetTransform());
    RectOf(handLayer).Stretch();
    engine::Canvas& handCanvas = handLayer.AddComponent<engine::Canvas>();
    handCanvas.overrideSorting = true;
    handCanvas.sortingOrder = HAND_SORTING_ORDER;
    RectTransform& handParent = MakeSpot(handLayer.GetTransform(), "TutorHandParent");
    handParent.Stretch();
    manager.TutorHandParent = &handParent;

    fading.GetGameObject().SetActive(false);
    scene.EndBatch();
    return manager;
}

}  // namespace kuvo

/*
 * Builds a popup layer in one batch: a canvas, the handler on it, the popups PopupRegistry lists
 * for that kind, then the plugins. The handler wakes when the batch ends and registers what was
 * listed by then, so everything it needs must be in place before EndBatch. The gameplay and home
 * layers also get a helper object that points at the finished layer.
 */
#include "game/ui/framework/PopupLayers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/ui/framework/GameplayHelper.h"
#include "game/ui/framework/GameplayPopupHandler.h"
#include "game/ui/framework/HomePopupHandler.h"
#include "game/ui/framework/MainMenuHelper.h"
#include "game/ui/framework/NotificationPopupHandler.h"
#include "game/ui/framework/Popup.h"
#include "game/ui/framework/PopupSettingSO.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/theme/UIFactory.h"

#include <string>
#include <vector>

namespace kuvo {
namespace {

std::vector<PopupLayers::LayerPlugin>& Plugins() {
    static std::vector<PopupLayers::LayerPlugin> plugins;
    return plugins;
}

// The canvas, the layer on it and its popups, woken together once all are built.
template <typename Layer>
Layer& BuildLayer(engine::Scene& scene, PopupLayerKind kind, std::string name, int sortingOrder) {
    // Holds back waking. Without it the layer would wake as soon as it is added, with an empty
    // list, and register no popups.
    scene.BeginBatch();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, std::move(name), sortingOrder);
    Layer& layer = canvas.GetGameObject().template AddComponent<Layer>();
    for (const PopupRegistry::Entry& entry : PopupRegistry::EntriesFor(kind)) {
        Popup& popup = entry.Build(canvas.GetTransform());
        // The layer files popups under this type when it wakes, so it must be set by then. Popups
        // made with PopupFrame::AddPopup already carry theirs.
        if (popup.GetPopupType() == PopupType::None) popup.SetPopupType(entry.Type);
        if (popup.FindPopupSetting() == nullptr) popup.SetPopupSetting(PopupSettings::For(entry.Type));
        // Popups start off screen; an active one would make GetActivePopup report the layer as
        // busy.
        popup.GetGameObject().SetActive(false);
        layer.AddPopupObject(popup.GetGameObject());
    }
    // Still inside the batch, so a popup that a plugin adds with AddPopupObject is registered with
    // the rest.
    for (const PopupLayers::LayerPlugin& plugin : Plugins()) plugin(layer, kind);
    scene.EndBatch();
    return layer;
}

}  // namespace

TopPopupHandler& PopupLayers::CreateTopLayer(engine::Scene& scene) {
    return BuildLayer<TopPopupHandler>(scene, PopupLayerKind::Top, "TopPopupHandler", TOP_LAYER_ORDER);
}

GameplayPopupHandler& PopupLayers::CreateGameplayLayer(engine::Scene& scene) {
    GameplayPopupHandler& layer =
        BuildLayer<GameplayPopupHandler>(scene, PopupLayerKind::Gameplay, "GameplayPopupHandler", GAMEPLAY_LAYER_ORDER);
    // Made after BuildLayer has returned, so the helper receives a layer that has its popups
    // registered.
    scene.CreateGameObject("GameplayHelper").AddComponent<GameplayHelper>().SetGameplayPopupHandler(&layer);
    return layer;
}

HomePopupHandler& PopupLayers::CreateHomeLayer(engine::Scene& scene) {
    HomePopupHandler& layer =
        BuildLayer<HomePopupHandler>(scene, PopupLayerKind::Home, "HomePopupHandler", HOME_LAYER_ORDER);
    scene.CreateGameObject("MainMenuHelper").AddComponent<MainMenuHelper>().SetHomePopupHandler(&layer);
    return layer;
}

NotificationPopupHandler& PopupLayers::CreateNotificationLayer(engine::Scene& scene) {
    return BuildLayer<NotificationPopupHandler>(scene, PopupLayerKind::Notification, "NotificationPopupHandler",
                                                NOTIFICATION_LAYER_ORDER);
}

void PopupLayers::AddLayerPlugin(LayerPlugin plugin) {
    // An empty function is dropped, since calling it in BuildLayer would throw. Repeats aren't
    // detected: a plugin added twice runs twice on each layer.
    if (plugin) Plugins().push_back(std::move(plugin));
}

// Layers already built keep what the plugins gave them.
void PopupLayers::ClearLayerPlugins() { Plugins().clear(); }

}  // namespace kuvo

#pragma once
// The scene builders make the popup layers with these: each makes the layer's canvas (a root
// object named after the layer's class, drawn above the screen it covers), builds under it every
// popup registered for that layer (PopupRegistry.h), and lets the layer wake and register them.
//
//   "LoadScene": CreateTopLayer (it moves to the persistent scene and stays for the whole run)
//   "HomeScene": CreateHomeLayer, CreateNotificationLayer
//   "GameScene": CreateGameplayLayer, CreateNotificationLayer
// The notification layer belongs to each scene that shows notifications, so a confirmation never
// outlives the screen whose callbacks it holds.
//
// Drawing order, bottom to top: a scene's own canvases (below 100), the home and gameplay layers,
// the top layer, the notification layer. The loading window draws above them all.
#include "game/ui/framework/PopupRegistry.h"

#include <functional>

namespace engine {
class Scene;
}

namespace kuvo {

class GameplayPopupHandler;
class HomePopupHandler;
class NotificationPopupHandler;
class PopupHandler;
class TopPopupHandler;

class PopupLayers {
public:
    static constexpr int HOME_LAYER_ORDER = 100;
    static constexpr int GAMEPLAY_LAYER_ORDER = 100;
    static constexpr int TOP_LAYER_ORDER = 200;
    static constexpr int NOTIFICATION_LAYER_ORDER = 300;

    static TopPopupHandler& CreateTopLayer(engine::Scene& scene);
    // Also the scene's GameplayHelper, pointing at it.
    static GameplayPopupHandler& CreateGameplayLayer(engine::Scene& scene);
    // Also the scene's MainMenuHelper, pointing at it.
    static HomePopupHandler& CreateHomeLayer(engine::Scene& scene);
    static NotificationPopupHandler& CreateNotificationLayer(engine::Scene& scene);

    // Runs on every layer built from now on, after its popups and before it wakes: what an upper
    // layer adds to a popup layer (the keyboard's reading of the "UI" actions rides on the top
    // layer). Registered once, from a Register...() function of GameBoot.
    using LayerPlugin = std::function<void(PopupHandler& layer, PopupLayerKind kind)>;
    static void AddLayerPlugin(LayerPlugin plugin);
    static void ClearLayerPlugins();  // tests
};

}  // namespace kuvo

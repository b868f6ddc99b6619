#pragma once
// The home scene's own layer. Nothing the game opens is hosted here; it is there for events
// bound in the home scene (MainMenuHelper). A newer scene's layer replaces the older one.
// Every static operation does nothing while the layer has no instance.
#include "game/ui/framework/PopupHandler.h"

namespace kuvo {

class HomePopupHandler : public PopupHandler {
public:
    static HomePopupHandler* Instance();
    static void Show(PopupType popupType, Action action);
    static void Hide(PopupType popupType, Action action);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kuvo

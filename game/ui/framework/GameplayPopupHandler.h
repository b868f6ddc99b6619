#pragma once
// The game scene's layer: the popups that end or interrupt a level (level complete, level
// failed, pause, extra time). A newer scene's layer replaces the older one.
// Every static operation does nothing while the layer has no instance.
#include "game/ui/framework/PopupHandler.h"

#include <string>

namespace kuvo {

class GameplayPopupHandler : public PopupHandler {
public:
    static GameplayPopupHandler* Instance();
    static void Show(PopupType popupType, Action action);
    // `cbShow` runs once the popup is fully shown (the pause and extra-time popups freeze the
    // game then), `cbHide` when it has been hidden.
    static void Show(PopupType popupType, Action cbShow, Action cbHide);
    // HidePopup on the layer: the close callback runs; `action` is not run.
    static void Hide(PopupType popupType, Action action);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kuvo

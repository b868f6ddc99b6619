#pragma once
// The layer that survives scene loads: the home popups, the level-start popup, the reward popups and the ad break.
// Every static operation does nothing while the layer has no instance.
#include "game/ui/framework/PopupHandler.h"

#include <string>

namespace kuvo {

class TopPopupHandler : public PopupHandler {
public:
    static TopPopupHandler* Instance();
    static void Show(PopupType popupType, Action action);
    static void Hide(PopupType popupType, Action action);
    static void ForceHide(PopupType popupType, Action action);
    static void ClearAllPopup();
};

}  // namespace kuvo

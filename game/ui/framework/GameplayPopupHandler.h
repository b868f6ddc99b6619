#pragma once
// The game scene's layer: the popups that end or interrupt a level.
// Every static operation does nothing while the layer has no instance.
#include "game/ui/framework/PopupHandler.h"

#include <string>

namespace kuvo {

class GameplayPopupHandler : public PopupHandler {
public:
    static GameplayPopupHandler* Instance();
    static void Show(PopupType popupType, Action action);
    static void Show(PopupType popupType, Action cbShow, Action cbHide);
    static void Hide(PopupType popupType, Action action);
};

}  // namespace kuvo

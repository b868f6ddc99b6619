#include "game/ui/framework/TopPopupHandler.h"

namespace kuvo {

TopPopupHandler* TopPopupHandler::Instance() { return nullptr; }
void TopPopupHandler::Show(PopupType, Action) {}
void TopPopupHandler::Hide(PopupType, Action) {}
void TopPopupHandler::ForceHide(PopupType, Action) {}
void TopPopupHandler::ClearAllPopup() {}

}  // namespace kuvo

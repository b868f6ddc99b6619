#include "game/ui/framework/PopupHandler.h"

namespace kuvo {

void PopupHandler::ShowPopup(PopupType, Action, bool) {}
void PopupHandler::ShowPopup(PopupType, Action, Action, bool) {}
void PopupHandler::HidePopup(PopupType, Action, bool) {}
void PopupHandler::RemovePopupWithType(PopupType) {}
void PopupHandler::ForceHidePopup(PopupType) {}
void PopupHandler::ClearAllPopups() {}
Popup* PopupHandler::GetPopupWithType(PopupType) const { return nullptr; }
bool PopupHandler::IsHasPopupShowing() const { return false; }

}  // namespace kuvo

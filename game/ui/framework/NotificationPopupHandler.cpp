#include "game/ui/framework/NotificationPopupHandler.h"

namespace kuvo {

NotificationPopupHandler* NotificationPopupHandler::Instance() { return nullptr; }
void NotificationPopupHandler::ShowNotification(const std::string&) {}
void NotificationPopupHandler::ShowConfirmNotification(const std::string&, Action, Action) {}
void NotificationPopupHandler::Hide(PopupType, Action) {}

}  // namespace kuvo

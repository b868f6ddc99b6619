#pragma once
// The layer of the notification and the confirmation, over everything else.
// Every static operation does nothing while the layer has no instance.
#include "game/ui/framework/PopupHandler.h"

#include <string>

namespace kuvo {

class NotificationPopupHandler : public PopupHandler {
public:
    static NotificationPopupHandler* Instance();
    static void ShowNotification(const std::string& content);
    static void ShowConfirmNotification(const std::string& content, Action yesCB, Action noCB);
    static void Hide(PopupType popupType, Action action);
};

}  // namespace kuvo

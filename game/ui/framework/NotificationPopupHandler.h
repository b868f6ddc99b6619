#pragma once
// The layer of the notification and the confirmation, drawn over every other layer. Its show
// operations drive the popup directly, past the layer's current popup and queue, so a
// notification appears over whatever is on screen and leaves it in place.
// Every static operation does nothing while the layer has no instance (and a show, when the
// layer holds no popup of the kind: no callback ever runs then).
#include "game/ui/framework/PopupHandler.h"

#include <string>

namespace kuvo {

class NotificationPopupHandler : public PopupHandler {
public:
    static NotificationPopupHandler* Instance();
    // The notification (a message and a close button); `action` runs once it has closed.
    static void ShowNotification(const std::string& content);
    static void ShowNotification(const std::string& content, Action action);
    // The confirmation: `yesCB` runs when the player accepts, `noCB` once it has closed after
    // a cancel. Without `yesCB` only the cancel button shows.
    static void ShowConfirmNotification(const std::string& content, Action yesCB, Action noCB);
    // The same with the buttons' labels.
    static void ShowConfirmNotification(const std::string& content, Action yesCB, Action noCB,
                                        const std::string& textYes, const std::string& textNo);
    static void Hide(PopupType popupType, Action action);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kuvo

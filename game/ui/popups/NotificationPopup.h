#pragma once
// The notification: a message with a close button, over whatever is on screen. Features show it
// through NotificationPopupHandler::ShowNotification; showing it again while it is up replaces
// the message and the close callback (the earlier one is dropped without running).
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Popup.h"

#include <vector>

namespace kuvo {

class NotificationPopup final : public Popup {
public:
    // Shows `content`; `callback` runs once the notification has closed.
    void ShowPopupContent(const std::string& content, Action callback) override;

    engine::Text* FindContentText() const { return ContentText.Resolve(); }
    engine::Button* FindCloseButton() const { return CloseButton.Resolve(); }

    // The layer's builder: the popup's look under the layer's canvas.
    static Popup& Build(engine::Transform& layer);

private:
    engine::Handle<engine::Text> ContentText;
    engine::Handle<engine::Button> CloseButton;
    std::vector<engine::Handle<engine::RectTransform>> layouts;  // laid out again after the text changes
    engine::Subscription closeClicked;
};

}  // namespace kuvo

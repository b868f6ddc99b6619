/*
 * Shows messages and questions by finding the popup of a fixed kind on the current layer and
 * driving it directly, while hides go through the layer's own HidePopup. Awake makes a layer the
 * current one; until then a show or hide has no effect.
 */
#include "game/ui/framework/NotificationPopupHandler.h"

#include <utility>

namespace kuvo {
namespace {

engine::Handle<NotificationPopupHandler>& TheInstance() {
    static engine::Handle<NotificationPopupHandler> instance;
    return instance;
}

// Null covers two cases, no live layer and no popup of the kind, so the callers need only one
// test.
Popup* FindOnLayer(PopupType type) {
    NotificationPopupHandler* layer = NotificationPopupHandler::Instance();
    return layer != nullptr ? layer->GetPopupWithType(type) : nullptr;
}

}  // namespace

NotificationPopupHandler* NotificationPopupHandler::Instance() { return TheInstance().Resolve(); }

void NotificationPopupHandler::Awake() {
    TheInstance() = engine::Handle<NotificationPopupHandler>(this);
    Initialize();
    JoinLayers("NotificationPopupHandler");
}

void NotificationPopupHandler::OnDestroy() {
    // When a second layer woke before this one ends, the handle already names the second and
    // stays.
    if (TheInstance().Resolve() == this) TheInstance().Reset();
    PopupHandler::OnDestroy();
}

// An empty action is fine: HandleAfterHide tests the close callback before it runs it.
void NotificationPopupHandler::ShowNotification(const std::string& content) { ShowNotification(content, {}); }

void NotificationPopupHandler::ShowNotification(const std::string& content, Action action) {
    if (Popup* popup = FindOnLayer(PopupType::NotificationPopup)) popup->ShowPopupContent(content, std::move(action));
}

void NotificationPopupHandler::ShowConfirmNotification(const std::string& content, Action yesCB, Action noCB) {
    if (Popup* popup = FindOnLayer(PopupType::ConfirmPopup))
        popup->ShowPopupQuestion(content, std::move(yesCB), std::move(noCB));
}

void NotificationPopupHandler::ShowConfirmNotification(const std::string& content, Action yesCB, Action noCB,
                                                       const std::string& textYes, const std::string& textNo) {
    if (Popup* popup = FindOnLayer(PopupType::ConfirmPopup))
        popup->ShowPopupQuestion(content, std::move(yesCB), std::move(noCB), textYes, textNo);
}

void NotificationPopupHandler::Hide(PopupType popupType, Action action) {
    if (NotificationPopupHandler* layer = Instance()) layer->HidePopup(popupType, std::move(action), false);
}

}  // namespace kuvo

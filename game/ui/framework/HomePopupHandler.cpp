/*
 * Routes static show and hide calls to the home scene's current layer, the last one to wake.
 */
#include "game/ui/framework/HomePopupHandler.h"

#include <utility>

namespace kuvo {
namespace {

engine::Handle<HomePopupHandler>& TheInstance() {
    static engine::Handle<HomePopupHandler> instance;
    return instance;
}

}  // namespace

HomePopupHandler* HomePopupHandler::Instance() { return TheInstance().Resolve(); }

void HomePopupHandler::Awake() {
    // Takes the place even when an older layer still holds it.
    TheInstance() = engine::Handle<HomePopupHandler>(this);
    Initialize();
    JoinLayers("HomePopupHandler");
}

void HomePopupHandler::OnDestroy() {
    // Clears the place only if this layer still holds it, so a late destruction can't unseat a
    // successor.
    if (TheInstance().Resolve() == this) TheInstance().Reset();
    PopupHandler::OnDestroy();
}

void HomePopupHandler::Show(PopupType popupType, Action action) {
    if (HomePopupHandler* layer = Instance()) layer->ShowPopup(popupType, std::move(action), true);
}

void HomePopupHandler::Hide(PopupType popupType, Action action) {
    if (HomePopupHandler* layer = Instance()) layer->HidePopup(popupType, std::move(action), false);
}

}  // namespace kuvo

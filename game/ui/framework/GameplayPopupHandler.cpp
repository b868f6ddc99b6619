/*
 * Keeps one current layer for the game scene and forwards the static shows and hides to it. Awake
 * makes a layer current, OnDestroy gives the place up.
 */
#include "game/ui/framework/GameplayPopupHandler.h"

#include <utility>

namespace kuvo {
namespace {

// Built on first use, so the start-up order of source files doesn't matter.
engine::Handle<GameplayPopupHandler>& TheInstance() {
    static engine::Handle<GameplayPopupHandler> instance;
    return instance;
}

}  // namespace

GameplayPopupHandler* GameplayPopupHandler::Instance() { return TheInstance().Resolve(); }

void GameplayPopupHandler::Awake() {
    TheInstance() = engine::Handle<GameplayPopupHandler>(this);
    Initialize();
    JoinLayers("GameplayPopupHandler");
}

void GameplayPopupHandler::OnDestroy() {
    // A newer layer may already hold the place; the older one's end must leave it there.
    if (TheInstance().Resolve() == this) TheInstance().Reset();
    PopupHandler::OnDestroy();
}

void GameplayPopupHandler::Show(PopupType popupType, Action action) {
    if (GameplayPopupHandler* layer = Instance()) layer->ShowPopup(popupType, std::move(action), true);
}

void GameplayPopupHandler::Show(PopupType popupType, Action cbShow, Action cbHide) {
    if (GameplayPopupHandler* layer = Instance())
        layer->ShowPopup(popupType, std::move(cbShow), std::move(cbHide), true);
}

void GameplayPopupHandler::Hide(PopupType popupType, Action action) {
    if (GameplayPopupHandler* layer = Instance()) layer->HidePopup(popupType, std::move(action), false);
}

}  // namespace kuvo

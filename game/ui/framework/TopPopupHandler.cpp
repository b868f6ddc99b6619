/*
 * Keeps a single popup layer for the run and forwards the static show, hide and clear calls to it.
 * The first instance to wake stores itself in a shared handle and makes its root object outlast
 * scene loads. Later ones mark themselves duplicate, which bars them from joining the layers and
 * from the first-frame hook. The static calls resolve the handle each time.
 */
#include "game/ui/framework/TopPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <utility>

namespace kuvo {
namespace {

engine::Handle<TopPopupHandler>& TheInstance() {
    static engine::Handle<TopPopupHandler> instance;
    return instance;
}

TopPopupHandler::FirstFrameHook& TheFirstFrameHook() {
    static TopPopupHandler::FirstFrameHook hook;
    return hook;
}

// Climbs to the topmost ancestor, so keeping or destroying the layer applies to its whole tree.
engine::GameObject& RootOf(engine::GameObject& object) {
    engine::Transform* t = &object.GetTransform();
    while (t->GetParent() != nullptr) t = t->GetParent();
    return t->GetGameObject();
}

}  // namespace

TopPopupHandler* TopPopupHandler::Instance() { return TheInstance().Resolve(); }

void TopPopupHandler::SetFirstFrameHook(FirstFrameHook hook) { TheFirstFrameHook() = std::move(hook); }

void TopPopupHandler::Awake() {
    TopPopupHandler* existing = Instance();
    if (existing == nullptr) {
        TheInstance() = engine::Handle<TopPopupHandler>(this);
        RootOf(GetGameObject()).DontDestroyOnLoad();
    } else if (existing != this) {
        // Awake carries on after the Destroy request below, so this flag is what tells the later
        // steps to hold back.
        duplicate = true;
        engine::Destroy(&RootOf(GetGameObject()));
    }
    // The registry runs in both cases; only the layer that stays reports and takes the keys.
    Initialize();
    if (!duplicate) JoinLayers("TopPopupHandler");
}

void TopPopupHandler::Start() {
    if (duplicate) return;
    // The hook is looked up here and not in Awake, so it may be set at any time before Start.
    if (const FirstFrameHook& hook = TheFirstFrameHook()) hook(*this);
}

void TopPopupHandler::OnDestroy() {
    // Only the instance in the handle may clear it. A duplicate going away would otherwise cut the
    // static calls off from the layer that stays.
    if (TheInstance().Resolve() == this) TheInstance().Reset();
    PopupHandler::OnDestroy();
}

void TopPopupHandler::Show(PopupType popupType, Action action) {
    if (TopPopupHandler* layer = Instance()) layer->ShowPopup(popupType, std::move(action), true);
}

void TopPopupHandler::Hide(PopupType popupType, Action action) {
    if (TopPopupHandler* layer = Instance()) layer->HidePopup(popupType, std::move(action), false);
}

void TopPopupHandler::ForceHide(PopupType popupType, Action) {
    if (TopPopupHandler* layer = Instance()) layer->ForceHidePopup(popupType);
}

void TopPopupHandler::ClearAllPopup() {
    if (TopPopupHandler* layer = Instance()) layer->ClearAllPopups();
}

}  // namespace kuvo

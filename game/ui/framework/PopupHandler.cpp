/*
 * Keeps one popup layer's bookkeeping: a map from kind to popup, the current popup and a queue of
 * covered ones. Show covers the current popup and presents the new one, at once or through a
 * routine that waits until it is idle; the hide calls start AfterHideRoutine, which brings the
 * oldest covered popup back. Popups and layers are held as handles and resolved at each use,
 * because their objects may be destroyed between frames. Live layers also share one static list,
 * from which keyboard navigation picks the popup to steer.
 */
#include "game/ui/framework/PopupHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace kuvo {
namespace {

// Shared by all layers and created on first use. Layers are appended as they join, so the list
// keeps the order they woke in.
std::vector<engine::Handle<PopupHandler>>& LiveLayers() {
    static std::vector<engine::Handle<PopupHandler>> layers;
    return layers;
}

// Keyboard and controller players steer the popup on top: the topmost popup of the topmost
// layer that has one on screen. While layers exist but none shows a popup, nothing is steered
// (the arrow keys move the player then); with no layer at all, the whole screen is.
engine::NavigationScope ScopeOfTopPopup() {
    const std::vector<PopupHandler*> layers = PopupHandler::GetLiveLayers();
    if (layers.empty()) return {};
    engine::NavigationScope scope;
    scope.Everything = false;
    const PopupHandler* best = nullptr;
    Popup* top = nullptr;
    for (const PopupHandler* layer : layers) {
        Popup* popup = layer->FindTopPopup();
        // A layer with nothing on screen is passed over, so an empty notification layer at order
        // 300 doesn't take the keys from a popup in a home layer at 100.
        if (popup == nullptr) continue;
        // Equal orders: the later layer draws over the earlier one.
        if (best == nullptr || layer->GetSortingOrder() >= best->GetSortingOrder()) {
            best = layer;
            top = popup;
        }
    }
    if (top != nullptr) {
        scope.Root = engine::Handle<engine::GameObject>(&top->GetGameObject());
        scope.FirstSelected = engine::Handle<engine::GameObject>(top->FindDefaultSelection());
    }
    return scope;
}

}  // namespace

// ---- Wake step and registry --------------------------------------------------------------------

void PopupHandler::Awake() {
    // The registry is filled before the layer joins, so the driver and navigation don't meet a
    // half-registered layer. Popups must be in lstPopupObject by now.
    Initialize();
    JoinLayers("PopupHandler");
}

void PopupHandler::OnDestroy() { LeaveLayers(); }

void PopupHandler::AddPopupObject(engine::GameObject& popupObject) { lstPopupObject.emplace_back(&popupObject); }

void PopupHandler::Initialize() {
    for (const engine::Handle<engine::GameObject>& handle : lstPopupObject) {
        engine::GameObject* object = handle.Resolve();
        if (object == nullptr) continue;
        Popup* popup = object->GetComponent<Popup>();
        if (popup == nullptr) {
            engine::Debug::LogError("Can't find Popup in GameObject " + object->GetName());
            continue;
        }
        // Runs before the kind is read, and also for a second popup of the same kind, which then
        // stays out of DictPopup.
        popup->Initialize();
        // The first popup of a kind is the one the layer shows.
        DictPopup.try_emplace(popup->GetPopupType(), engine::Handle<Popup>(popup));
    }
}

void PopupHandler::JoinLayers(std::string name) {
    // A second call is ignored and the first name stays. LeaveLayers doesn't clear the flag, so a
    // layer that has left can't join again.
    if (joined) return;
    joined = true;
    layerName = std::move(name);
    LiveLayers().emplace_back(this);
    driverProbe = engine::PopupLayerRegistry::Register(layerName, [this] { return DescribeForDriver(); });
    // The provider is a free function that reads the shared list, so setting it again for another
    // layer changes nothing and it needn't be withdrawn when a layer leaves.
    engine::EventSystem::SetNavigationScopeProvider(ScopeOfTopPopup);
}

void PopupHandler::LeaveLayers() {
    // The registered callback captures this, so it must be gone before the layer is.
    driverProbe.Remove();
    auto& layers = LiveLayers();
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                                [this](const engine::Handle<PopupHandler>& h) {
                                    PopupHandler* layer = h.Resolve();
                                    return layer == nullptr || layer == this;
                                }),
                 layers.end());
}

std::vector<PopupHandler*> PopupHandler::GetLiveLayers() {
    std::vector<PopupHandler*> out;
    for (const engine::Handle<PopupHandler>& handle : LiveLayers())
        if (PopupHandler* layer = handle.Resolve()) out.push_back(layer);
    return out;
}

// ---- Show --------------------------------------------------------------------------------------

void PopupHandler::ShowPopup(PopupType type, Action callback, bool) { Show(type, false, {}, std::move(callback)); }

void PopupHandler::ShowPopup(PopupType type, Action cbShow, Action cbHide, bool) {
    Show(type, true, std::move(cbShow), std::move(cbHide));
}

void PopupHandler::Show(PopupType type, bool withShowCallback, Action cbShow, Action cbHide) {
    Popup* current = currentPopup.Resolve();
    // Judged by the bookkeeping, not by the screen: a popup closed through its own operation still
    // counts as current until the layer forgets it.
    if (current != nullptr && current->GetPopupType() == type) return;
    Popup* target = FindRegistered(type);
    // A kind this layer doesn't hold covers nothing: hiding the popup on screen for it would leave
    // that popup current but hidden, and the layer could never show it again.
    if (target == nullptr) return;
    if (current != nullptr && current != target) {
        // Keeps a popup from being queued twice. Show A, B, then A again: the queue is A, B with A
        // current. Showing C now leaves the queue at A, B, since A is already in it.
        const bool queued = std::any_of(ListPreviousPopup.begin(), ListPreviousPopup.end(),
                                        [current](const engine::Handle<Popup>& h) { return h.Resolve() == current; });
        if (!queued) ListPreviousPopup.emplace_back(current);
        current->ForceHidePopup();
    }
    if (!target->isAnimating()) {
        Present(*target, withShowCallback, std::move(cbShow), std::move(cbHide));
        return;
    }
    StartRoutine(
        ShowWhenIdleRoutine(engine::Handle<Popup>(target), withShowCallback, std::move(cbShow), std::move(cbHide)));
}

void PopupHandler::Present(Popup& target, bool withShowCallback, Action cbShow, Action cbHide) {
    // Set here and not in Show, so while ShowWhenIdleRoutine waits the layer still holds the
    // earlier popup as current. The show call follows, so code it runs finds the new popup already
    // current.
    currentPopup = engine::Handle<Popup>(&target);
    if (withShowCallback) {
        target.ShowPopupWithCallbacks(std::move(cbShow), std::move(cbHide));
    } else {
        target.ShowPopup(std::move(cbHide));
    }
}

// A popup still on screen or still running its hide is shown once it is idle.
engine::Routine PopupHandler::ShowWhenIdleRoutine(engine::Handle<Popup> target, bool withShowCallback, Action cbShow,
                                                  Action cbHide) {
    while (true) {
        // Resolved anew every frame, as the popup may be destroyed during the wait; its callbacks
        // are then dropped.
        Popup* popup = target.Resolve();
        if (popup == nullptr) co_return;
        if (!popup->isAnimating()) break;
        co_await engine::NextFrame();
    }
    // There is no wait between the check in the loop and this line, so the handle still resolves.
    Present(*target.Resolve(), withShowCallback, std::move(cbShow), std::move(cbHide));
}

// ---- Hide --------------------------------------------------------------------------------------

void PopupHandler::HidePopup(PopupType type, Action, bool) {
    Popup* popup = FindRegistered(type);
    if (popup == nullptr) return;
    popup->HidePopup();
    StartRoutine(AfterHideRoutine(engine::Handle<Popup>(popup)));
}

void PopupHandler::HidePopupCallBack(PopupType type, Action cbHide, bool) {
    Popup* popup = FindRegistered(type);
    if (popup == nullptr) return;
    popup->HidePopupCallBack(std::move(cbHide));
    StartRoutine(AfterHideRoutine(engine::Handle<Popup>(popup)));
}

// Once the hide has ended: the popup leaves the queue, the current popup is forgotten (whichever
// it is by then) and the oldest covered popup comes back, without a close callback: its own ran
// when it was covered.
engine::Routine PopupHandler::AfterHideRoutine(engine::Handle<Popup> hidden) {
    while (true) {
        Popup* popup = hidden.Resolve();
        // A destroyed popup counts as hidden, so the queue still moves on.
        if (popup == nullptr || !popup->isAnimating()) break;
        co_await engine::NextFrame();
    }
    // Dead handles go as well, which is what lets front() be dereferenced below.
    ListPreviousPopup.erase(
        std::remove_if(ListPreviousPopup.begin(), ListPreviousPopup.end(),
                       [&hidden](const engine::Handle<Popup>& h) { return h.Resolve() == nullptr || h == hidden; }),
        ListPreviousPopup.end());
    // Must come before Show, which would otherwise put the current popup back into the queue or
    // return early if it is of the wanted kind.
    currentPopup.Reset();
    if (ListPreviousPopup.empty()) co_return;
    const PopupType oldest = ListPreviousPopup.front()->GetPopupType();
    Show(oldest, false, {}, {});
    // With no current popup Show queues nothing, so the front is still the one just asked for.
    // Queue A, B and C closed: A is shown and the queue becomes B.
    ListPreviousPopup.erase(ListPreviousPopup.begin());
}

void PopupHandler::RemovePopupWithType(PopupType type) {
    if (Popup* current = currentPopup.Resolve(); current != nullptr && current->GetPopupType() == type)
        currentPopup.Reset();
    DropQueued(type);
}

// Queued popups of other kinds stay queued but don't come back now: that happens in
// AfterHideRoutine, which this doesn't start.
void PopupHandler::ForceHidePopup(PopupType type) {
    if (Popup* current = currentPopup.Resolve()) current->ForceHidePopup();
    DropQueued(type);
    currentPopup.Reset();
}

void PopupHandler::ClearAllPopups() {
    if (Popup* current = currentPopup.Resolve()) current->ForceHidePopup();
    // The queued popups were force-hidden when they were covered, so forgetting them is enough. An
    // AfterHideRoutine still waiting then finds an empty queue and shows nothing.
    ListPreviousPopup.clear();
    currentPopup.Reset();
}

void PopupHandler::DropQueued(PopupType type) {
    ListPreviousPopup.erase(std::remove_if(ListPreviousPopup.begin(), ListPreviousPopup.end(),
                                           [type](const engine::Handle<Popup>& h) {
                                               const Popup* popup = h.Resolve();
                                               return popup == nullptr || popup->GetPopupType() == type;
                                           }),
                            ListPreviousPopup.end());
}

// ---- Queries -----------------------------------------------------------------------------------

Popup* PopupHandler::GetPopupWithType(PopupType type) const {
    // A registered popup that has since been destroyed gives null, just like a kind that was not
    // registered.
    auto found = DictPopup.find(type);
    return found != DictPopup.end() ? found->second.Resolve() : nullptr;
}

Popup* PopupHandler::FindRegistered(PopupType type) const {
    Popup* popup = GetPopupWithType(type);
    if (popup == nullptr) engine::Debug::LogWarningFormat("Can't find popup {} on {}", EnumName(type), layerName);
    return popup;
}

bool PopupHandler::IsHasPopupShowing() const {
    const Popup* current = currentPopup.Resolve();
    return (current != nullptr && current->GetPopupState() == PopupState::Showing) || GetActivePopup();
}

bool PopupHandler::GetActivePopup() const {
    // Looks through inactive objects too, then tests each popup in the whole hierarchy, so a popup
    // under a switched-off parent doesn't count.
    for (const Popup* popup : GetGameObject().GetComponentsInChildren<Popup>(true))
        if (popup->GetGameObject().IsActiveInHierarchy()) return true;
    return false;
}

std::vector<PopupType> PopupHandler::GetQueuedTypes() const {
    std::vector<PopupType> types;
    for (const engine::Handle<Popup>& handle : ListPreviousPopup)
        if (const Popup* popup = handle.Resolve()) types.push_back(popup->GetPopupType());
    return types;
}

Popup* PopupHandler::FindTopPopup() const {
    Popup* current = currentPopup.Resolve();
    if (current != nullptr && current->GetGameObject().IsActiveInHierarchy()) return current;
    Popup* top = nullptr;
    // Walks the active popups in hierarchy order and keeps the last, which is drawn over the
    // others.
    for (Popup* popup : GetGameObject().GetComponentsInChildren<Popup>(false)) top = popup;
    return top;
}

int PopupHandler::GetSortingOrder() const {
    const engine::Canvas* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

engine::PopupLayerState PopupHandler::DescribeForDriver() const {
    engine::PopupLayerState state;
    const Popup* current = currentPopup.Resolve();
    if (current != nullptr)
        state.Popups.push_back({std::string(EnumName(current->GetPopupType())), current->GetPhase()});
    for (const Popup* popup : GetGameObject().GetComponentsInChildren<Popup>(false)) {
        // The current popup was listed first, on screen or not. A covered popup that is still
        // active during its hide can appear both here and in the queue.
        if (popup == current) continue;
        state.Popups.push_back({std::string(EnumName(popup->GetPopupType())), popup->GetPhase()});
    }
    for (PopupType type : GetQueuedTypes()) state.Queued.emplace_back(EnumName(type));
    return state;
}

}  // namespace kuvo

#pragma once
// A popup layer: it registers the popups under it when it wakes, shows them by kind one at a
// time, remembers which is current and queues the ones a newer popup covered, so that the oldest
// comes back when the covering one is closed through the layer. `statusPanel` is accepted
// everywhere and has no effect.
//
// Showing B while A is current: A is queued and force-hidden (its close callback runs when its
// hide ends) and B becomes current at once, shown as soon as it is idle. A kind the layer
// doesn't hold is logged and changes nothing. Hiding through the
// layer hides the popup, and when its hide has ended forgets the current popup (whichever it
// is then) and shows the oldest queued one again, without a close callback. Popups shown or
// hidden through their own operations leave the layer's bookkeeping alone.
//
// Every live layer reports to the play driver under its class name ("TopPopupHandler"): the
// current popup first, then any other on screen, each with its phase, and the queue.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "game/core/types/PopupType.h"
#include "game/ui/framework/IPopupHandler.h"
#include "game/ui/framework/Popup.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace kuvo {

class PopupHandler : public engine::Component, public IPopupHandler {
public:
    using Action = std::function<void()>;

    // Shows the popup of `type` with `callback` as its close callback. Nothing when `type` is
    // already current (the callback is dropped).
    void ShowPopup(PopupType type, Action callback, bool statusPanel) override;
    // The same; `cbShow` runs when the show animation has finished, `cbHide` when it is hidden.
    void ShowPopup(PopupType type, Action cbShow, Action cbHide, bool statusPanel);
    // Hides the popup of `type` (its close callback runs; `callback` does not).
    void HidePopup(PopupType type, Action callback, bool statusPanel) override;
    // Hides it so that `cbHide` runs and its close callback does not.
    void HidePopupCallBack(PopupType type, Action cbHide, bool statusPanel);
    // Forgets the current popup if it is of `type` and drops queued ones of `type`; hides nothing.
    void RemovePopupWithType(PopupType type);
    // Force-hides the current popup (of any kind) and forgets it; drops queued ones of `type`.
    void ForceHidePopup(PopupType type);
    // Force-hides the current popup, empties the queue, forgets the current popup.
    void ClearAllPopups();
    // The registered popup of `type`, or null.
    Popup* GetPopupWithType(PopupType type) const;
    // The registered popup of `type` as its own class, or null (also when it is another class).
    template <typename T> T* FindPopup(PopupType type) const { return dynamic_cast<T*>(GetPopupWithType(type)); }
    // The current popup is showing, or any popup under the layer is active.
    virtual bool IsHasPopupShowing() const;
    // Some popup under the layer (registered or not) is active in the hierarchy.
    bool GetActivePopup() const;

    // ---- Authored list, bookkeeping ---------------------------------------------------------
    // lstPopupObject: the popups of this layer, registered in this order when it wakes.
    void AddPopupObject(engine::GameObject& popupObject);
    Popup* FindCurrentPopup() const { return currentPopup.Resolve(); }
    // The covered popups, oldest first.
    std::vector<PopupType> GetQueuedTypes() const;
    // The popup drawn on top of this layer now: the current one when on screen, else the last
    // one on screen in drawing order; null when none is.
    Popup* FindTopPopup() const;
    // The sorting order of the layer's canvas (layers above others take the keys).
    int GetSortingOrder() const;

    // Every layer alive now, in the order they woke.
    static std::vector<PopupHandler*> GetLiveLayers();

    void Awake() override;
    void OnDestroy() override;

protected:
    // The registry: initializes every listed popup and registers it under its kind (the first
    // of a kind wins); a listed object without a popup is logged and skipped.
    void Initialize();
    // Joins the live layers: the play driver and keyboard navigation see it from now on.
    void JoinLayers(std::string name);
    void LeaveLayers();

private:
    void Show(PopupType type, bool withShowCallback, Action cbShow, Action cbHide);
    void Present(Popup& target, bool withShowCallback, Action cbShow, Action cbHide);
    engine::Routine ShowWhenIdleRoutine(engine::Handle<Popup> target, bool withShowCallback, Action cbShow,
                                        Action cbHide);
    engine::Routine AfterHideRoutine(engine::Handle<Popup> popup);
    void DropQueued(PopupType type);
    // The registered popup, or null with a warning (a kind this layer doesn't hold).
    Popup* FindRegistered(PopupType type) const;
    engine::PopupLayerState DescribeForDriver() const;

    std::vector<engine::Handle<engine::GameObject>> lstPopupObject;
    std::map<PopupType, engine::Handle<Popup>> DictPopup;
    std::vector<engine::Handle<Popup>> ListPreviousPopup;
    engine::Handle<Popup> currentPopup;
    engine::DriverRegistration driverProbe;
    std::string layerName = "PopupHandler";
    bool joined = false;
};

}  // namespace kuvo

#pragma once
// A popup layer: it registers the popups under it when it wakes, shows them by kind one at a
// time, remembers which is current and queues the ones a newer popup covered, so that the oldest
// comes back when the covering one is closed through the layer. `statusPanel` is accepted
// everywhere and has no effect.
#include "game/core/types/PopupType.h"

#include "engine/core/Component.h"

#include <functional>

namespace kuvo {

class Popup;

class PopupHandler : public engine::Component {
public:
    using Action = std::function<void()>;

    // Shows the popup of `type` with `callback` as its close callback. Nothing when `type` is
    // already current.
    void ShowPopup(PopupType type, Action callback, bool statusPanel);
    // The same; `cbShow` runs when the show animation has finished, `cbHide` when it is hidden.
    void ShowPopup(PopupType type, Action cbShow, Action cbHide, bool statusPanel);
    // Hides the popup of `type` (its close callback runs; `callback` does not).
    void HidePopup(PopupType type, Action callback, bool statusPanel);
    void RemovePopupWithType(PopupType type);
    void ForceHidePopup(PopupType type);
    void ClearAllPopups();
    // The registered popup of `type`, or null.
    Popup* GetPopupWithType(PopupType type) const;
    // The current popup is showing, or any popup under the layer is active.
    virtual bool IsHasPopupShowing() const;
};

}  // namespace kuvo

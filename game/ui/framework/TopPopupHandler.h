#pragma once
// The layer that survives scene loads: the home popups, the level-start popup, the booster
// options, the reward and chest popups and the ad break. The first one ever made stays for the
// whole run; one made later (a scene built again) destroys its own root object and leaves the
// first in place. The scene loader clears it after every load (ClearAllPopup).
// Every static operation does nothing while the layer has no instance.
#include "game/ui/framework/PopupHandler.h"

#include <functional>
#include <string>

namespace kuvo {

class TopPopupHandler : public PopupHandler {
public:
    static TopPopupHandler* Instance();
    // ShowPopup on the layer: `action` becomes the popup's close callback.
    static void Show(PopupType popupType, Action action);
    // HidePopup on the layer: the close callback runs, the oldest covered popup comes back;
    // `action` is not run.
    static void Hide(PopupType popupType, Action action);
    // ForceHidePopup on the layer; `action` is not used.
    static void ForceHide(PopupType popupType, Action action);
    static void ClearAllPopup();

    // Runs once, on the first frame of the layer that stays: the pre-level booster row is built
    // then (the boosters register it from above; it holds the booster selection root).
    using FirstFrameHook = std::function<void(TopPopupHandler&)>;
    static void SetFirstFrameHook(FirstFrameHook hook);

    bool IsDuplicate() const { return duplicate; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool duplicate = false;
};

}  // namespace kuvo

#pragma once
// Out of energy (registered as NoEnergyPopup): opens over the level-start popup when Play is
// tapped with no energy. It offers one energy for a rewarded ad, or the energy section of the
// shop. Closing it (or the ad's reward) releases it from the top layer without bringing back the
// popup it covered: the level-start popup stays queued until a popup of the layer is next
// closed through the layer.
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Popup.h"

namespace kuvo {

class EnergyPopup final : public Popup {
public:
    void Initialize() override;
    // Releases the popup from its layer, then hides it.
    void HidePopup() override;
    // A rewarded ad; watched to the end it adds one energy and closes the popup. A failed ad
    // changes nothing.
    void WatchAd();
    // The shop's energy section; once the page is open no popup is left over it.
    void OpenShop();

    engine::Button* FindWatchAdButton() const { return WatchAdButton.Resolve(); }
    engine::Button* FindOpenShopButton() const { return OpenShopButton.Resolve(); }
    engine::Button* FindCloseButton() const { return CloseButton.Resolve(); }

    static Popup& Build(engine::Transform& layer);

private:
    engine::Handle<engine::Button> WatchAdButton;
    engine::Handle<engine::Button> OpenShopButton;
    engine::Handle<engine::Button> CloseButton;
    engine::Subscription watchAdClicked, openShopClicked, closeClicked;
};

}  // namespace kuvo

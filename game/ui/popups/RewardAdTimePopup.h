#pragma once
// The extra-time offer (RewardAdTimePopup, game scene's layer), opened by the level when the
// countdown ends, with a show callback that stops time once it is up. Watch Ad asks for a
// rewarded ad: watched to the end, the popup closes and then the level gets its extra time. No
// Thanks closes it and then the level is lost. An ad that can't be shown or isn't watched to the
// end counts as No Thanks, so the level never stays frozen behind the offer. Either way the
// time scale is 1 again before the hide starts, and the level hears the choice only once the
// popup has gone.
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "game/ui/framework/Popup.h"

namespace kuvo {

class RewardAdTimePopup final : public Popup {
public:
    void Initialize() override;
    void HandleBeforeShow() override;
    void WatchAd();
    void NoThank();
    void HidePopup() override;
    void HidePopup(Action action);
    // Only sets the time scale back to 1.
    void OnHidePopup();

    static Popup& Build(engine::Transform& layer);

private:
    void Choose(Action choice);

    engine::Handle<engine::Button> WatchAdButton;
    engine::Handle<engine::Button> NoButton;
    bool chosen = false;  // the first choice of a show stands
    engine::Subscription watchClicked, noClicked;
};

}  // namespace kuvo

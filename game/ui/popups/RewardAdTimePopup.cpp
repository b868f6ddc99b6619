/*
 * Turns two buttons and an ad result into a single decision for the level. WatchAd and NoThank
 * both lead to Choose, which accepts the first answer of a show, stores the matching level call as
 * the close callback and starts the hide. The `chosen` flag guards this path and is cleared before
 * each show.
 */
#include "game/ui/popups/RewardAdTimePopup.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {

void RewardAdTimePopup::Initialize() {
    Popup::Initialize();
    if (engine::Button* watch = WatchAdButton.Resolve()) {
        watch->onClick.RemoveAllListeners();
        watchClicked = watch->onClick.AddListener(*this, [this] { WatchAd(); });
    }
    if (engine::Button* no = NoButton.Resolve()) {
        no->onClick.RemoveAllListeners();
        noClicked = no->onClick.AddListener(*this, [this] { NoThank(); });
    }
}

void RewardAdTimePopup::HandleBeforeShow() {
    Popup::HandleBeforeShow();
    // Without this reset, a popup shown a second time would ignore both buttons.
    chosen = false;
}

void RewardAdTimePopup::WatchAd() {
    if (chosen) return;
    // The ad may report back after the popup has been destroyed, so the callbacks hold a handle
    // and do nothing when it no longer resolves. `chosen` stays false while the ad is pending: if
    // No Thanks is pressed meanwhile, Choose ignores the late result. With the default services
    // the failure callback runs at once, so Watch Ad ends in OnLoseGame.
    const engine::Handle<RewardAdTimePopup> self(this);
    PopupServices::Get().ShowAdForGift(
        [self] {
            // The inner function captures nothing, so running it does not depend on the popup
            // still existing.
            if (RewardAdTimePopup* popup = self.Resolve()) popup->Choose([] { LevelPopupFlow::Get().LevelRun.OnAddMoreTime(); });
        },
        [self] {
            if (RewardAdTimePopup* popup = self.Resolve()) popup->NoThank();
        });
}

void RewardAdTimePopup::NoThank() {
    Choose([] { LevelPopupFlow::Get().LevelRun.OnLoseGame(); });
}

void RewardAdTimePopup::Choose(Action choice) {
    if (chosen) return;
    // The flag and the callback must both be set before HidePopup: the flag blocks a second choice
    // during the hide, and the callback has to be in place by the time the popup closes.
    chosen = true;
    CloseCallback = std::move(choice);
    HidePopup();
}

void RewardAdTimePopup::HidePopup() {
    engine::Time::SetTimeScale(1.0f);
    ForceHidePopup();
}

// The argument is dropped; what runs on closing is whatever CloseCallback holds.
void RewardAdTimePopup::HidePopup(Action) { HidePopup(); }

void RewardAdTimePopup::OnHidePopup() { engine::Time::SetTimeScale(1.0f); }

Popup& RewardAdTimePopup::Build(engine::Transform& layer) {
    PopupFrame frame = PopupFrame::Build(layer, PopupType::RewardAdTimePopup, {.Title = "Time's Up!"});
    UIFactory::Icon(frame.Body->GetTransform(), "Icon", "⏰", 112.0f);
    frame.AddText("Message", "Watch an ad to get more time and finish the level.");
    ButtonOptions no;
    no.Size = {220.0f, 0.0f};
    ThemedButton& noButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnNo", "No Thanks", ButtonStyle::Danger, {}, no);
    ButtonOptions watch;
    watch.Icon = "🎬";
    watch.Size = {260.0f, 0.0f};
    ThemedButton& watchButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnWatchAd", "Watch Ad", ButtonStyle::Primary, {}, watch);

    RewardAdTimePopup& popup = frame.AddPopup<RewardAdTimePopup>();
    popup.WatchAdButton = engine::Handle<engine::Button>(watchButton.FindButton());
    popup.NoButton = engine::Handle<engine::Button>(noButton.FindButton());
    popup.SetDefaultSelection(&watchButton.GetGameObject());
    return popup;
}

}  // namespace kuvo

/*
 * Offers two ways out of having no energy: a rewarded ad or the shop. The buttons are wired once
 * in Initialize and the wiring lasts over later shows, as nothing here removes it on hide. The
 * close button and a watched ad both end in the HidePopup override, which takes the popup out of
 * its layer first, while OpenShop clears the whole top layer instead.
 */
#include "game/ui/popups/EnergyPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/framework/PopupHandler.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {

void EnergyPopup::Initialize() {
    Popup::Initialize();
    if (engine::Button* watch = WatchAdButton.Resolve()) {
        watch->onClick.RemoveAllListeners();
        watchAdClicked = watch->onClick.AddListener(*this, [this] { WatchAd(); });
    }
    if (engine::Button* shop = OpenShopButton.Resolve()) {
        shop->onClick.RemoveAllListeners();
        openShopClicked = shop->onClick.AddListener(*this, [this] { OpenShop(); });
    }
    if (engine::Button* close = CloseButton.Resolve()) {
        close->onClick.RemoveAllListeners();
        closeClicked = close->onClick.AddListener(*this, [this] {
            AudioController::PlayClick();
            HidePopup();
        });
    }
}

void EnergyPopup::HidePopup() {
    // A popup that has no handler skips this step and is simply hidden.
    if (PopupHandler* layer = FindPopupHandler()) layer->RemovePopupWithType(GetPopupType());
    Popup::HidePopup();
}

// The first callback pays out and closes; the second, for an ad that gave no reward, is empty, so
// the popup stays open for another try.
void EnergyPopup::WatchAd() {
    const engine::Handle<EnergyPopup> self(this);
    // The energy is the player's once the ad was watched, even if the popup has gone meanwhile.
    PopupServices::Get().ShowAdForGift(
        [self] {
            // Paid before the popup is looked up, so the reward does not depend on the handle
            // still resolving.
            PopupServices::Get().AddCurrency(CurrencyItemType::Energy, 1);
            if (EnergyPopup* popup = self.Resolve()) popup->HidePopup();
        },
        {});
}

void EnergyPopup::OpenShop() {
    // The callback captures nothing and calls only static functions, so it works even if the popup
    // is gone when the shop answers.
    PopupServices::Get().ShowShop(ShopType::Energy, [](bool opened) {
        AudioController::PlayClick();
        // The click sounds either way, but if the shop did not open the popup stays up.
        if (!opened) return;
        TopPopupHandler::ForceHide(PopupType::NoEnergyPopup, {});
        TopPopupHandler::ClearAllPopup();
    });
}

Popup& EnergyPopup::Build(engine::Transform& layer) {
    PopupFrame frame =
        PopupFrame::Build(layer, PopupType::NoEnergyPopup, {.Title = "Out of Energy", .CloseButton = true});
    UIFactory::Icon(frame.Body->GetTransform(), "Icon", "⚡", 112.0f);
    frame.AddText("Message", "You have no energy left to play.");
    // The 1 in this text is written by hand and has to match the amount WatchAd adds.
    frame.AddText("Hint", "Watch an ad to get 1 energy now, or get more in the shop.", TextSize::Caption)
        .SetColor(Theme::Get().Palette.TextMuted);
    ButtonOptions watch;
    watch.Icon = "🎬";
    watch.Size = {260.0f, 0.0f};
    ThemedButton& watchAd =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnWatchAd", "Watch Ad", ButtonStyle::Primary, {}, watch);
    ButtonOptions shop;
    shop.Icon = "🛒";
    shop.Size = {220.0f, 0.0f};
    ThemedButton& openShop =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnShop", "Shop", ButtonStyle::Secondary, {}, shop);

    EnergyPopup& popup = frame.AddPopup<EnergyPopup>();
    popup.WatchAdButton = engine::Handle<engine::Button>(watchAd.FindButton());
    popup.OpenShopButton = engine::Handle<engine::Button>(openShop.FindButton());
    // Relies on .CloseButton = true above, since frame.Close is used unchecked.
    popup.CloseButton = engine::Handle<engine::Button>(frame.Close->FindButton());
    popup.SetDefaultSelection(&watchAd.GetGameObject());
    return popup;
}

}  // namespace kuvo

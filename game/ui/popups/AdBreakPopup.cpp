/*
 * Counts down to an interstitial ad and closes the popup once the ad service reports back.
 * HandleBeforeShow wires the two buttons, then InitAdBreak resets the state and starts
 * CountDownRoutine, which ends in ShowAd; the Continue button gets there early. AdShowed ties the
 * paths together: ShowAd sets it when it asks for the ad, a paid skip sets it without one, and
 * from then on ShowAd just hides the popup. HandleAfterHide takes the wiring off again.
 */
#include "game/ui/popups/AdBreakPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/core/save/DataManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/NotificationPopupHandler.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace kuvo {
namespace {

// The whole seconds left, as the countdown shows them; a counter no int holds is clamped.
int WholeSeconds(float counter) {
    // Positive infinity becomes the largest int; negative infinity and NaN, which fails the
    // comparison, become 0.
    if (!std::isfinite(counter)) return counter > 0.0f ? std::numeric_limits<int>::max() : 0;
    const double whole = std::trunc(static_cast<double>(counter));
    // Casting a double outside int's range is undefined behaviour, so both ends are clamped before
    // the cast. In range only the fraction is lost: 4.9 gives 4 and -0.5 gives 0.
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

}  // namespace

void AdBreakPopup::HandleBeforeShow() {
    Popup::HandleBeforeShow();
    if (engine::Button* next = ContinueButton.Resolve()) {
        next->onClick.RemoveAllListeners();
        continueClicked = next->onClick.AddListener(*this, [this] { ContinueWithAd(); });
    }
    if (engine::Button* skip = SkipAdButton.Resolve()) {
        skip->onClick.RemoveAllListeners();
        skipClicked = skip->onClick.AddListener(*this, [this] { SkipAdWithGem(); });
    }
    InitAdBreak();
}

void AdBreakPopup::InitAdBreak() {
    const SaveLoadSystem::AdBreakSettingConfig& config = SaveLoadSystem::DataManager::gameDB.adBreakSettingConfig;
    AdShowed = false;
    CountDownTime = config.CountDownTime;
    // Prints the float as configured, so 2.5 opens as 2.5, while the routine's later updates show
    // whole seconds.
    if (engine::Text* text = CountDownText.Resolve()) text->SetText(fmt::format("{}", CountDownTime));
    GemPriceSkipAd = config.AmountGemSkipAd;
    if (engine::Text* text = GemSkipText.Resolve()) text->SetText(fmt::format("{}", GemPriceSkipAd));
    // A show over a break still counting starts the count over.
    StopAllRoutines();
    StartRoutine(CountDownRoutine());
}

// Stops with the popup's object, at the end of its hide.
engine::Routine AdBreakPopup::CountDownRoutine() {
    float counter = CountDownTime;
    while (true) {
        // The negated test also ends the loop on a NaN counter, which a plain "counter <= 0" would
        // let run on.
        if (!(counter > 0.0f)) {
            ShowAd();
            co_return;
        }
        // Subtracting comes before the wait: from 3 the routine writes 2, 1 and 0, holds each for
        // a second, and calls ShowAd after the third wait.
        counter -= 1.0f;
        if (engine::Text* text = CountDownText.Resolve()) text->SetText(fmt::format("{}", WholeSeconds(counter)));
        co_await engine::WaitForSeconds(1.0f);
    }
}

void AdBreakPopup::ShowAd() {
    if (AdShowed) {
        HidePopup();
        return;
    }
    AdShowed = true;
    // The ad may finish after the popup is gone, so the callback holds a handle and resolves it
    // instead of keeping a raw this.
    const engine::Handle<AdBreakPopup> self(this);
    PopupServices::Get().ShowInterstitialAd([self] {
        if (AdBreakPopup* popup = self.Resolve()) popup->CloseAdBreak();
    });
}

void AdBreakPopup::CloseAdBreak() { HidePopup(); }

void AdBreakPopup::ContinueWithAd() {
    AudioController::PlayClick();
    ShowAd();
}

void AdBreakPopup::SkipAdWithGem() {
    AudioController::PlayClick();
    if (PopupServices::Get().SpendCurrency(CurrencyItemType::Gem, GemPriceSkipAd)) {
        // The countdown can still reach ShowAd while the popup is hiding; with the flag set, that
        // call asks for no ad.
        AdShowed = true;
        HidePopup();
        return;
    }
    NotificationPopupHandler::ShowNotification(fmt::format("You dont have enough {} GEMs", GemPriceSkipAd));
}

void AdBreakPopup::HandleAfterHide() {
    if (engine::Button* next = ContinueButton.Resolve()) next->onClick.RemoveAllListeners();
    if (engine::Button* skip = SkipAdButton.Resolve()) skip->onClick.RemoveAllListeners();
    continueClicked.Remove();
    skipClicked.Remove();
    Popup::HandleAfterHide();
}

Popup& AdBreakPopup::Build(engine::Transform& layer) {
    const ThemeData& theme = Theme::Get();
    PopupFrame frame = PopupFrame::Build(layer, PopupType::AdBreakPopup, {.Title = "Ad Break"});
    frame.AddText("Message", "A short ad starts in");
    // The "10" here and the "60" on the skip button are placeholders that InitAdBreak overwrites
    // at each show.
    engine::Text& countDown =
        UIFactory::BigNumber(frame.Body->GetTransform(), "CountDown", "10", theme.Palette.TextDark);
    frame.AddText("Hint", "Watch it now, or skip it with gems.", TextSize::Caption).SetColor(theme.Palette.TextMuted);
    ButtonOptions watch;
    watch.Icon = "🎬";
    watch.Size = {260.0f, 0.0f};
    ThemedButton& next =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnContinue", "Watch now", ButtonStyle::Primary, {}, watch);
    ButtonOptions gems;
    gems.Icon = "💎";
    gems.Size = {200.0f, 0.0f};
    ThemedButton& skip =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnSkip", "60", ButtonStyle::Secondary, {}, gems);

    AdBreakPopup& popup = frame.AddPopup<AdBreakPopup>();
    popup.ContinueButton = engine::Handle<engine::Button>(next.FindButton());
    popup.SkipAdButton = engine::Handle<engine::Button>(skip.FindButton());
    popup.CountDownText = engine::Handle<engine::Text>(&countDown);
    popup.GemSkipText = engine::Handle<engine::Text>(skip.FindLabel());
    popup.SetDefaultSelection(&next.GetGameObject());
    return popup;
}

}  // namespace kuvo

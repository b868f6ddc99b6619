#pragma once
// The ad break at the end of a level: a countdown, then an interstitial ad. The player can start
// the ad at once (Continue) or skip it for gems. The ad pacing opens it with
// TopPopupHandler::Show(AdBreakPopup, callback); `callback` (the rest of the level's end) runs
// once the break has closed. Every show starts over from the ad-break configuration of the game
// record (countdown and gem price).
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Popup.h"

namespace kuvo {

class AdBreakPopup final : public Popup {
public:
    void HandleBeforeShow() override;
    void HandleAfterHide() override;
    // Continue: the ad now.
    void ContinueWithAd();
    // Skip: the gem price is spent and the break closes; without enough gems a notification says
    // so and the break goes on.
    void SkipAdWithGem();
    // The interstitial (once); asked again, the break closes.
    void ShowAd();
    void CloseAdBreak();

    int GetGemPriceSkipAd() const { return GemPriceSkipAd; }
    float GetCountDownTime() const { return CountDownTime; }
    bool IsAdShowed() const { return AdShowed; }
    engine::Text* FindCountDownText() const { return CountDownText.Resolve(); }
    engine::Text* FindGemSkipText() const { return GemSkipText.Resolve(); }
    engine::Button* FindContinueButton() const { return ContinueButton.Resolve(); }
    engine::Button* FindSkipAdButton() const { return SkipAdButton.Resolve(); }

    static Popup& Build(engine::Transform& layer);

private:
    void InitAdBreak();
    engine::Routine CountDownRoutine();

    engine::Handle<engine::Button> ContinueButton;
    engine::Handle<engine::Button> SkipAdButton;
    engine::Handle<engine::Text> CountDownText;
    engine::Handle<engine::Text> GemSkipText;
    int GemPriceSkipAd = 0;
    float CountDownTime = 0.0f;  // seconds
    bool AdShowed = false;
    engine::Subscription continueClicked, skipClicked;
};

}  // namespace kuvo

/*
 * Hosts a list of boosters that it neither builds nor fills itself: both are done by the Boosters
 * hooks of LevelPopupFlow. Build asks them for the list and keeps it as a plain component, and
 * each show asks them to set up the options again. Done and Close share one handler, which hides
 * the popup through the top layer.
 */
#include "game/ui/popups/BoosterOptionsPopup.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {

void BoosterOptionsPopup::Initialize() {
    Popup::Initialize();
    // Only reports the problem; the popup stays usable as far as its parts allow. The list handle
    // is empty when no BuildOptionList hook was set at build time.
    if (!btnDone.Resolve() || !optionHandler.Resolve()) engine::Debug::LogError(MISSING_REFERENCE);
}

void BoosterOptionsPopup::HandleBeforeShow() {
    // Showing the content enables the option list, which the selection then fills.
    Popup::HandleBeforeShow();
    if (!LevelPopupFlow::Get().Boosters.InitializeOptions()) engine::Debug::LogError(MISSING_REFERENCE);
    // Listeners are added here without clearing old ones, so this has to stay paired with
    // HandleAfterHide, which removes them.
    if (engine::Button* done = btnDone.Resolve())
        doneClicked = done->onClick.AddListener(*this, [this] { OnClickedDoneButton(); });
    if (engine::Button* close = btnClose.Resolve())
        closeClicked = close->onClick.AddListener(*this, [this] { OnClickedDoneButton(); });
}

void BoosterOptionsPopup::HandleAfterHide() {
    Popup::HandleAfterHide();
    for (const engine::Handle<engine::Button>& button : {btnDone, btnClose})
        if (engine::Button* b = button.Resolve()) b->onClick.RemoveAllListeners();
}

void BoosterOptionsPopup::OnClickedDoneButton() {
    AudioController::PlayClick();
    TopPopupHandler::Hide(PopupType::BoosterOptionPopup, {});
}

engine::Component* BoosterOptionsPopup::GetBoosterOption(BoosterItemType type) const {
    engine::Component* list = optionHandler.Resolve();
    // Without a list the hook is not called at all, so callers must be ready for null.
    return list != nullptr ? LevelPopupFlow::Get().Boosters.FindOption(*list, type) : nullptr;
}

Popup& BoosterOptionsPopup::Build(engine::Transform& layer) {
    const ThemeData& theme = Theme::Get();
    PopupFrame frame = PopupFrame::Build(layer, PopupType::BoosterOptionPopup, {.Title = "Boosters", .CloseButton = true});
    frame.AddText("Hint", "Pick a booster to take into the level.", TextSize::Caption).SetColor(theme.Palette.TextMuted);
    const BoosterSelectionHooks& boosters = LevelPopupFlow::Get().Boosters;
    engine::Component* list =
        boosters.BuildOptionList ? boosters.BuildOptionList(frame.Body->GetTransform(), {frame.TextWidth, 258.0f}) : nullptr;
    ButtonOptions done;
    done.Icon = "✅";
    done.Size = {240.0f, 0.0f};
    ThemedButton& doneButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnDone", "Done", ButtonStyle::Primary, {}, done);

    BoosterOptionsPopup& popup = frame.AddPopup<BoosterOptionsPopup>();
    popup.btnDone = engine::Handle<engine::Button>(doneButton.FindButton());
    // frame.Close is used unchecked, which relies on .CloseButton = true in the Build call above.
    popup.btnClose = engine::Handle<engine::Button>(frame.Close->FindButton());
    popup.optionHandler = engine::Handle<engine::Component>(list);
    popup.SetDefaultSelection(&doneButton.GetGameObject());
    return popup;
}

}  // namespace kuvo

#include "game/ui/popups/BoosterOptionsPopup.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/actors/boosters/BoosterInjection.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {

using Models::BoosterModel::BoosterInjection;
using Models::BoosterModel::BoosterOption;
using Models::BoosterModel::BoosterOptionHandler;
using Models::BoosterModel::IBoosterInjection;

void BoosterOptionsPopup::Initialize() {
    Popup::Initialize();
    if (!btnDone.Resolve() || !optionHandler.Resolve()) engine::Debug::LogError(MISSING_REFERENCE);
}

IBoosterInjection* BoosterOptionsPopup::FindInjection() {
    if (iBoosterInjection == nullptr) iBoosterInjection = BoosterInjection::Current();
    return iBoosterInjection;
}

void BoosterOptionsPopup::HandleBeforeShow() {
    // Showing the content enables the option list, which the injection then fills.
    Popup::HandleBeforeShow();
    if (IBoosterInjection* injection = FindInjection())
        injection->InitializeOptionsBooster();
    else
        engine::Debug::LogError(MISSING_REFERENCE);
    if (engine::Button* done = btnDone.Resolve()) doneClicked = done->onClick.AddListener(*this, [this] { OnClickedDoneButton(); });
    if (engine::Button* close = btnClose.Resolve())
        closeClicked = close->onClick.AddListener(*this, [this] { OnClickedDoneButton(); });
    if (BoosterOptionHandler* list = optionHandler.Resolve()) boosterSelected = list->OnSelectBooster.AddListener(*this, [] {});
}

void BoosterOptionsPopup::HandleAfterHide() {
    Popup::HandleAfterHide();
    for (const engine::Handle<engine::Button>& button : {btnDone, btnClose})
        if (engine::Button* b = button.Resolve()) b->onClick.RemoveAllListeners();
    if (BoosterOptionHandler* list = optionHandler.Resolve()) list->OnSelectBooster.RemoveAllListeners();
}

void BoosterOptionsPopup::OnClickedDoneButton() {
    AudioController::PlayClick();
    TopPopupHandler::Hide(PopupType::BoosterOptionPopup, {});
}

BoosterOption* BoosterOptionsPopup::GetBoosterOption(BoosterItemType type) const {
    const BoosterOptionHandler* list = optionHandler.Resolve();
    return list != nullptr ? list->GetBoosterOption(type) : nullptr;
}

Popup& BoosterOptionsPopup::Build(engine::Transform& layer) {
    const ThemeData& theme = Theme::Get();
    PopupFrame frame = PopupFrame::Build(layer, PopupType::BoosterOptionPopup, {.Title = "Boosters", .CloseButton = true});
    frame.AddText("Hint", "Pick a booster to take into the level.", TextSize::Caption).SetColor(theme.Palette.TextMuted);
    BoosterOptionHandler& list =
        Models::BoosterModel::BuildBoosterOptionList(frame.Body->GetTransform(), {frame.TextWidth, 300.0f});
    ButtonOptions done;
    done.Icon = "✅";
    done.Size = {240.0f, 0.0f};
    ThemedButton& doneButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnDone", "Done", ButtonStyle::Primary, {}, done);

    BoosterOptionsPopup& popup = frame.AddPopup<BoosterOptionsPopup>();
    popup.btnDone = engine::Handle<engine::Button>(doneButton.FindButton());
    popup.btnClose = engine::Handle<engine::Button>(frame.Close->FindButton());
    popup.optionHandler = engine::Handle<BoosterOptionHandler>(&list);
    popup.SetDefaultSelection(&doneButton.GetGameObject());
    return popup;
}

}  // namespace kuvo

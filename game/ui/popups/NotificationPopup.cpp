/*
 * Builds the notice once per layer and refills it on each show. Build creates the frame and stores
 * handles to the text, button and panel; ShowPopupContent then resolves them, so a part that no
 * longer exists is skipped. The close button gets its listener in ShowPopupContent, not in Build.
 */
#include "game/ui/popups/NotificationPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/utility/UtilityManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/NotificationPopupHandler.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/popups/PopupLayouts.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {

// The base show comes first and takes ownership of the callback. The layout pass comes last
// because the panel can only be measured correctly once the new message is in place.
void NotificationPopup::ShowPopupContent(const std::string& content, Action callback) {
    Popup::ShowPopup(std::move(callback));
    if (engine::Text* text = ContentText.Resolve()) text->SetText(content);
    if (engine::Button* close = CloseButton.Resolve()) {
        // Clearing first keeps one listener however often the notice is shown; otherwise a second
        // show would make one click play the sound and hide twice.
        close->onClick.RemoveAllListeners();
        closeClicked = close->onClick.AddListener(*this, [] {
            AudioController::PlayClick();
            NotificationPopupHandler::Hide(PopupType::NotificationPopup, {});
        });
    }
    RebuildLayouts(layouts);
}

Popup& NotificationPopup::Build(engine::Transform& layer) {
    PopupFrame frame = PopupFrame::Build(layer, PopupType::NotificationPopup, {.Title = "Notice"});
    UIFactory::Icon(frame.Body->GetTransform(), "Icon", "📢", 96.0f);
    engine::Text& message = frame.AddText("Message", "");
    ButtonOptions ok;
    ok.Size = {240.0f, 0.0f};
    ThemedButton& close =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnClose", "OK", ButtonStyle::Primary, {}, ok);

    NotificationPopup& popup = frame.AddPopup<NotificationPopup>();
    popup.ContentText = engine::Handle<engine::Text>(&message);
    popup.CloseButton = engine::Handle<engine::Button>(close.FindButton());
    popup.layouts = {engine::Handle<engine::RectTransform>(frame.Panel)};
    popup.SetDefaultSelection(&close.GetGameObject());
    return popup;
}

}  // namespace kuvo

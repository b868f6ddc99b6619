#pragma once
// The confirmation: a question with accept and cancel buttons, or a message with one OK button,
// over whatever is on screen. Features ask through NotificationPopupHandler::ShowConfirmNotification.
//   Accept: the accept callback runs at once, then the popup closes; the cancel callback never runs.
//   Cancel: the popup closes, then the cancel callback runs.
//   A tap outside the panel (outside a tutorial step): the popup closes and neither runs.
// Showing it again while it is up replaces the text, the buttons' wiring and the callbacks (the
// earlier close callback is dropped without running).
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Popup.h"

#include <vector>

namespace kuvo {

class ConfirmPopup final : public Popup {
public:
    // The plain question: the buttons keep their labels, and cancel closes the popup itself.
    void ShowPopupQuestion(const std::string& content, Action yesCB, Action callback) override;
    // The labelled question the game asks ("CRAFT ALL" / "CRAFT X1").
    void ShowPopupQuestion(const std::string& content, Action yesCB, Action callback, const std::string& textYes,
                           const std::string& textNo) override;
    // A message with the OK button only; `callback` runs once it has closed.
    void ShowPopupOK(const std::string& content, Action callback);

    engine::Text* FindContentText() const { return ContentText.Resolve(); }
    engine::Button* FindAcceptButton() const { return AcceptButton.Resolve(); }
    engine::Button* FindCancelButton() const { return CancelButton.Resolve(); }
    engine::Button* FindAnyPlaceButton() const { return AnyPlaceButton.Resolve(); }
    engine::Button* FindOKButton() const { return OKButton.Resolve(); }

    static Popup& Build(engine::Transform& layer);

private:
    enum class Form { Question, Message };
    void ShowQuestion(const std::string& content, Action yesCB, Action noCB, bool labelled);
    void AcceptAction();
    void SetForm(Form form, bool withAccept);

    engine::Handle<engine::Text> ContentText;
    engine::Handle<engine::Text> YesText;
    engine::Handle<engine::Text> NoText;
    engine::Handle<engine::Button> AcceptButton;
    engine::Handle<engine::Button> CancelButton;
    engine::Handle<engine::Button> AnyPlaceButton;
    engine::Handle<engine::Button> OKButton;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Image> icon;
    std::vector<engine::Handle<engine::RectTransform>> layouts;
    Action AcceptCB;
    Action CancelCB;
    engine::Subscription acceptClicked, cancelClicked, anyPlaceClicked, okClicked;
};

}  // namespace kuvo

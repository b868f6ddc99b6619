/*
 * Serves as one reusable dialog with two forms, a question and a message, switched by SetForm.
 * Both question overloads end in ShowQuestion, which hands the cancel callback to the base popup
 * as its close callback, rewires the buttons for this question and rebuilds the layout. Closing
 * normally therefore runs the cancel callback, and AcceptAction has to drop it before it closes.
 * ShowPopupOK follows the same path with a single button. As the instance is shared, each show
 * must replace what the previous one left behind.
 */
#include "game/ui/popups/ConfirmPopup.h"

#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/NotificationPopupHandler.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/popups/PopupLayouts.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

namespace kuvo {
namespace {

constexpr const char* QUESTION_TITLE = "Confirm";
constexpr const char* MESSAGE_TITLE = "Notice";
constexpr const char* QUESTION_ICON = "❓";
constexpr const char* MESSAGE_ICON = "💬";

// Closes through the notification layer instead of calling HidePopup on the popup itself. It needs
// no instance, so the labelled cancel listener can use it without capturing this.
void HideThroughLayer() { NotificationPopupHandler::Hide(PopupType::ConfirmPopup, {}); }

}  // namespace

void ConfirmPopup::ShowPopupQuestion(const std::string& content, Action yesCB, Action callback) {
    ShowQuestion(content, std::move(yesCB), std::move(callback), false);
}

void ConfirmPopup::ShowPopupQuestion(const std::string& content, Action yesCB, Action callback,
                                     const std::string& textYes, const std::string& textNo) {
    // The labels stay on the buttons afterwards, since the plain overload does not touch them.
    if (engine::Text* yes = YesText.Resolve()) yes->SetText(textYes);
    if (engine::Text* no = NoText.Resolve()) no->SetText(textNo);
    ShowQuestion(content, std::move(yesCB), std::move(callback), true);
}

// The labelled flag decides more than the texts: it adds click sounds, sends cancel through the
// layer instead of HidePopup, and sets up the tap outside the panel.
void ConfirmPopup::ShowQuestion(const std::string& content, Action yesCB, Action noCB, bool labelled) {
    // Has to be read before yesCB is moved into AcceptCB below; SetForm needs it at the end to
    // decide whether the accept button shows.
    const bool withAccept = static_cast<bool>(yesCB);
    // Passed without a move because noCB is used again below.
    Popup::ShowPopup(noCB);
    if (engine::Text* text = ContentText.Resolve()) text->SetText(content);
    AcceptCB = std::move(yesCB);
    CancelCB = std::move(noCB);
    if (engine::Button* accept = AcceptButton.Resolve()) {
        // Clearing first keeps the callback of an earlier question from running along with the new
        // one when the popup is shown again.
        accept->onClick.RemoveAllListeners();
        acceptClicked = accept->onClick.AddListener(*this, [this, labelled] {
            if (labelled) AudioController::PlayClick();
            AcceptAction();
        });
    }
    if (engine::Button* cancel = CancelButton.Resolve()) {
        cancel->onClick.RemoveAllListeners();
        if (labelled) {
            cancelClicked = cancel->onClick.AddListener(*this, [] {
                AudioController::PlayClick();
                HideThroughLayer();
            });
        } else {
            cancelClicked = cancel->onClick.AddListener(*this, [this] { HidePopup(); });
        }
    }
    if (labelled) {
        if (engine::Button* anyPlace = AnyPlaceButton.Resolve()) {
            // During a tutorial step a tap outside the panel does nothing at all, whatever an
            // earlier question wired there.
            anyPlace->onClick.RemoveAllListeners();
            if (!PopupServices::Get().IsTutorial()) {
                anyPlaceClicked = anyPlace->onClick.AddListener(*this, [this] {
                    AudioController::PlayClick();
                    HidePopupNoCB();
                });
            }
        }
    }
    SetForm(Form::Question, withAccept);
    // Comes last, when the text and the set of visible buttons are final, so that the panel is
    // laid out for what it really shows.
    RebuildLayouts(layouts);
}

void ConfirmPopup::AcceptAction() {
    // The close callback is the question's cancel callback. Clearing it before anything else means
    // that neither the accept callback closing the popup nor the hide below can run it.
    CloseCallback = nullptr;
    if (AcceptCB) AcceptCB();
    HideThroughLayer();
}

void ConfirmPopup::ShowPopupOK(const std::string& content, Action callback) {
    // The callback is handed over as the close callback, so the OK listener only needs to hide the
    // popup.
    Popup::ShowPopup(std::move(callback));
    if (engine::Text* text = ContentText.Resolve()) text->SetText(content);
    if (engine::Button* ok = OKButton.Resolve()) {
        ok->onClick.RemoveAllListeners();
        okClicked = ok->onClick.AddListener(*this, [this] { HidePopup(); });
    }
    SetForm(Form::Message, false);
    RebuildLayouts(layouts);
}

// Which buttons show. A question never shows the OK button an earlier message left on, nor a
// message the question's buttons.
void ConfirmPopup::SetForm(Form form, bool withAccept) {
    // A question with an accept callback shows accept and cancel, a question without one shows
    // cancel alone, and a message shows OK alone.
    const bool question = form == Form::Question;
    engine::Button* accept = AcceptButton.Resolve();
    engine::Button* cancel = CancelButton.Resolve();
    engine::Button* ok = OKButton.Resolve();
    if (accept != nullptr) accept->GetGameObject().SetActive(question && withAccept);
    if (cancel != nullptr) cancel->GetGameObject().SetActive(question);
    if (ok != nullptr) ok->GetGameObject().SetActive(!question);
    // Title and icon are set on each show because the same popup may last have been used in the
    // other form.
    if (engine::Text* heading = title.Resolve()) heading->SetText(question ? QUESTION_TITLE : MESSAGE_TITLE);
    if (engine::Image* picture = icon.Resolve()) picture->SetEmoji(question ? QUESTION_ICON : MESSAGE_ICON);
    // The default selection must be a button that is visible in this form, so a question without
    // accept falls back to cancel. If that button is missing, the selection is cleared.
    engine::Button* first = question ? (withAccept ? accept : cancel) : ok;
    SetDefaultSelection(first != nullptr ? &first->GetGameObject() : nullptr);
}

Popup& ConfirmPopup::Build(engine::Transform& layer) {
    PopupFrame frame = PopupFrame::Build(layer, PopupType::ConfirmPopup, {.Title = QUESTION_TITLE});
    // Behind the panel, over the whole screen: taps that miss the panel land here. It has no
    // look of its own (the dimming shows through) and takes input only while the popup does.
    engine::GameObject& anyPlace =
        frame.Content->GetGameObject().GetScene().CreateUIObject("AnyPlace", &frame.Content->GetTransform());
    static_cast<engine::RectTransform&>(anyPlace.GetTransform()).Stretch();
    anyPlace.GetTransform().SetAsFirstSibling();
    anyPlace.AddComponent<engine::Image>().SetColor(engine::Colors::CLEAR);
    engine::Button& anyPlaceButton = anyPlace.AddComponent<engine::Button>();
    // Without a transition, pressing or selecting this button cannot tint the clear image and make
    // it visible.
    anyPlaceButton.transition = engine::Selectable::Transition::None;

    engine::Image& picture = UIFactory::Icon(frame.Body->GetTransform(), "Icon", QUESTION_ICON, 96.0f);
    engine::Text& question = frame.AddText("Message", "");
    ButtonOptions wide;
    wide.Size = {230.0f, 0.0f};
    ThemedButton& cancel =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnCancel", "No", ButtonStyle::Secondary, {}, wide);
    ThemedButton& accept =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnAccept", "Yes", ButtonStyle::Primary, {}, wide);
    ThemedButton& ok = UIFactory::Button(frame.Buttons->GetTransform(), "BtnOK", "OK", ButtonStyle::Primary, {}, wide);
    // Build leaves the popup in its question form; SetForm turns OK on for a message.
    ok.GetGameObject().SetActive(false);

    ConfirmPopup& popup = frame.AddPopup<ConfirmPopup>();
    popup.ContentText = engine::Handle<engine::Text>(&question);
    popup.YesText = engine::Handle<engine::Text>(accept.FindLabel());
    popup.NoText = engine::Handle<engine::Text>(cancel.FindLabel());
    popup.AcceptButton = engine::Handle<engine::Button>(accept.FindButton());
    popup.CancelButton = engine::Handle<engine::Button>(cancel.FindButton());
    popup.AnyPlaceButton = engine::Handle<engine::Button>(&anyPlaceButton);
    popup.OKButton = engine::Handle<engine::Button>(ok.FindButton());
    popup.title = engine::Handle<engine::Text>(frame.Title);
    popup.icon = engine::Handle<engine::Image>(&picture);
    // Only the panel is listed, and RebuildLayouts goes over this list at the end of each show.
    popup.layouts = {engine::Handle<engine::RectTransform>(frame.Panel)};
    popup.SetDefaultSelection(&accept.GetGameObject());
    return popup;
}

}  // namespace kuvo

#pragma once
// The base of every dialog: a component on its own object under a popup layer. Showing and
// hiding animate its content (a canvas group) as its settings say; the content takes input only
// once a show has finished, and keeps it until a hide has finished.
//
// A subclass overrides Initialize (once, called by its layer when the layer wakes),
// HandleBeforeShow (fills its content after the base step) and HandleAfterHide (cleans up; the
// base step runs the close callback), calling the base in each; most also override
// ShowPopup(callback) and HidePopup(). A popup that closes itself first calls
// PopupHandler::RemovePopupWithType with its own kind, so that its layer can open it again.
//
// What each operation does (close callback: the callback kept to run when the popup closes):
//   ShowPopup(callback), ShowPopupContent(content, callback): close callback = callback.
//   ShowPopupWithCallbacks(cbShow, cbHide): close callback = cbHide; cbShow once the show ends.
//   ShowPopupQuestion(...): the close callback is the subclass's business.
//   HidePopup(), ForceHidePopup(): at the end, HandleAfterHide (the close callback runs once).
//   HidePopupNoCB(): at the end the popup goes, its close callback kept for a later hide.
//   HidePopupCallBack(cbHide): as HidePopupNoCB, then cbHide runs.
// A show while the popup is on screen restarts the show (a hide running is dropped with its
// ending); a hide asked for while a hide is running doesn't start it again, but its ending
// gets what the later hide adds (HandleAfterHide, cbHide).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/framework/IPopup.h"
#include "game/ui/framework/PopupSettingSO.h"

#include <memory>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
}  // namespace engine

namespace kuvo {

class PopupHandler;

class Popup : public engine::Component, public IPopup {
public:
    // ---- IPopup ------------------------------------------------------------------------------
    PopupType GetPopupType() const override { return popupType; }
    PopupState GetPopupState() const override { return popupState; }
    // Takes the layer among the parents, becomes Initializing and switches the content off
    // (invisible and inert). Logs and skips the content when it has none.
    void Initialize() override;
    void ShowPopupContent(const std::string& content, Action callback) override;
    void ShowPopupQuestion(const std::string& content, Action yesCB, Action callback) override;
    void ShowPopupQuestion(const std::string& content, Action yesCB, Action callback, const std::string& textYes,
                           const std::string& textNo) override;
    void ShowPopup(Action callback) override;
    void ShowPopupWithCallbacks(Action cbShow, Action cbHide) override;
    void ForceHidePopup() override;
    void HidePopup() override;
    virtual void HidePopupNoCB();
    void HidePopupCallBack(Action cbHide) override;
    bool isAnimating() const override { return isAnimation; }

    // Activates the object and marks the popup busy; subclasses fill their content after it.
    virtual void HandleBeforeShow();
    // Deactivates the object, clears the busy mark, then runs the close callback once. (The
    // callback runs last, so a callback that shows this popup again is not undone.)
    virtual void HandleAfterHide();

    bool IsShowing() const { return popupState == PopupState::Showing; }
    void SetPopupType(PopupType type) { popupType = type; }
    void SetPopupState(PopupState state) { popupState = state; }
    void SetAplhaCanvasGroup(float alpha);
    void SetEnableInteractableCanvasGroup(bool enable);
    void SetEnableRaycastsCanvasGroup(bool enable);

    // ---- Authored references (the builder sets them) ------------------------------------------
    void SetContentGroup(engine::CanvasGroup* group);
    engine::CanvasGroup* FindContentGroup() const;
    void SetPopupSetting(std::shared_ptr<const PopupSettingSO> setting) { popupSettingSO = std::move(setting); }
    const PopupSettingSO* FindPopupSetting() const { return popupSettingSO.get(); }
    // The dimming behind the content: it fades in and out with the animations.
    void SetDimmer(engine::Graphic* dimmer);
    // The control a keyboard or controller player starts on.
    void SetDefaultSelection(engine::GameObject* object);
    engine::GameObject* FindDefaultSelection() const;
    // The layer found at Initialize; null before, or when the popup sits under none.
    PopupHandler* FindPopupHandler() const;

    // Where the popup is, as the play driver names it.
    engine::PopupPhase GetPhase() const;
    bool HasCloseCallback() const { return static_cast<bool>(CloseCallback); }

protected:
    Action CloseCallback;  // run and cleared by HandleAfterHide

private:
    enum class Ending { AfterHide, Quiet };
    void BeginShow(Action cbShow);
    void FinishShow(const Action& cbShow);
    void BeginHide(Ending ending, Action cbHide);
    void FinishHide();
    void Enable(bool enable);
    void KillAnimation();
    void FadeDimmer(bool in, float duration);

    PopupType popupType = PopupType::None;
    engine::Handle<engine::CanvasGroup> cgContentPopup;
    std::shared_ptr<const PopupSettingSO> popupSettingSO;
    PopupState popupState = PopupState::None;
    bool isAnimation = false;
    engine::Handle<PopupHandler> popupHandler;

    engine::Handle<engine::Graphic> dimmer;
    float dimmerAlpha = 1.0f;  // the dimmer's authored alpha, faded in to
    engine::Handle<engine::GameObject> defaultSelection;

    enum class Animation { None, Show, Hide };
    Animation animation = Animation::None;
    engine::TweenHandle contentTween;
    engine::TweenHandle dimmerTween;
    // What the running hide does at its end.
    bool hideRunsAfterHide = false;
    std::vector<Action> afterHide;
};

}  // namespace kuvo

/*
 * Runs a popup through its cycle: a show or hide request starts a tween on the content and a
 * matching fade of the dimmer, and the tween's completion switches input, activity and callbacks.
 * BeginShow and BeginHide are the two ways in, FinishShow and FinishHide the two ends, and the
 * request methods differ only in the callbacks they hand over. The running animation is tracked
 * apart from popupState, which keeps its last value after the tween ends. Initialize must come
 * first, since it finds the layer and switches the content off.
 */
#include "game/ui/framework/Popup.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ui/framework/PopupHandler.h"

namespace kuvo {
namespace {

// A popup without settings uses one shared, default-built set, so the callers never handle null.
const PopupSettingSO& SettingsOrDefault(const PopupSettingSO* setting) {
    static const PopupSettingSO fallback;
    return setting != nullptr ? *setting : fallback;
}

// Reads the position again at each step and writes back y alone, so x and z keep whatever they
// hold.
engine::Tween& MoveLocalY(engine::Transform& target, float y, float duration) {
    return engine::Tweens::ToProperty(
        target, [](engine::Transform& t) { return t.GetLocalPosition().y; },
        [](engine::Transform& t, const float& value) {
            glm::vec3 p = t.GetLocalPosition();
            p.y = value;
            t.SetLocalPosition(p);
        },
        y, duration);
}

engine::Tween& MoveLocalX(engine::Transform& target, float x, float duration) {
    return engine::Tweens::ToProperty(
        target, [](engine::Transform& t) { return t.GetLocalPosition().x; },
        [](engine::Transform& t, const float& value) {
            glm::vec3 p = t.GetLocalPosition();
            p.x = value;
            t.SetLocalPosition(p);
        },
        x, duration);
}

// The show animation of a kind: puts the content at its start and tweens it to rest.
engine::Tween& StartShow(engine::CanvasGroup& content, const PopupSettingSO& s) {
    engine::Transform& t = content.GetTransform();
    const float d = s.AnimDuration;
    // The last hide left alpha at 0, and the moves and zooms don't touch it; without this they
    // would play unseen.
    content.SetAlpha(1.0f);
    switch (s.ShowPopupType) {
        // With OffsetY 500 the content starts at y 500 and slides down to 0. The name tells the
        // side it comes from on a show, and the side it leaves by on a hide.
        case AnimPopupType::MoveToTop: t.SetLocalPosition({0.0f, s.OffsetY, 0.0f}); return MoveLocalY(t, 0.0f, d);
        case AnimPopupType::MoveToBottom: t.SetLocalPosition({0.0f, -s.OffsetY, 0.0f}); return MoveLocalY(t, 0.0f, d);
        case AnimPopupType::MoveToLeft: t.SetLocalPosition({-s.OffsetX, 0.0f, 0.0f}); return MoveLocalX(t, 0.0f, d);
        case AnimPopupType::MoveToRight: t.SetLocalPosition({s.OffsetX, 0.0f, 0.0f}); return MoveLocalX(t, 0.0f, d);
        case AnimPopupType::ZoomIn: t.SetLocalScale(1.2f); return engine::Tweens::Scale(t, 1.0f, d);
        case AnimPopupType::ZoomOut: t.SetLocalScale(0.8f); return engine::Tweens::Scale(t, 1.0f, d);
        // None and FadeIn both land here. The fade starts from 0, undoing the full alpha set
        // above.
        default: content.SetAlpha(0.0f); return engine::Tweens::Fade(content, 1.0f, d);
    }
}

// Sets no starting place or scale: the content leaves from where it stands, so a hide that cuts a
// show short goes on from the half-way point. Only alpha jumps to full.
engine::Tween& StartHide(engine::CanvasGroup& content, const PopupSettingSO& s) {
    engine::Transform& t = content.GetTransform();
    const float d = s.AnimDuration;
    content.SetAlpha(1.0f);
    switch (s.HidePopupType) {
        case AnimPopupType::MoveToTop: return MoveLocalY(t, s.OffsetY, d);
        case AnimPopupType::MoveToBottom: return MoveLocalY(t, -s.OffsetY, d);
        case AnimPopupType::MoveToLeft: return MoveLocalX(t, -s.OffsetX, d);
        case AnimPopupType::MoveToRight: return MoveLocalX(t, s.OffsetX, d);
        case AnimPopupType::ZoomIn: return engine::Tweens::Scale(t, 1.2f, d);
        case AnimPopupType::ZoomOut: return engine::Tweens::Scale(t, 0.8f, d);
        default: return engine::Tweens::Fade(content, 0.0f, d);
    }
}

}  // namespace

// ---- Registration ------------------------------------------------------------------------------

void Popup::Initialize() {
    // Done before the content check, so a popup without content still knows its layer.
    popupHandler = engine::Handle<PopupHandler>(GetGameObject().GetComponentInParent<PopupHandler>());
    popupState = PopupState::Initializing;
    if (cgContentPopup.Resolve() == nullptr) {
        engine::Debug::LogErrorFormat("Popup {} missing reference cgContentPopup", GetGameObject().GetName());
        return;
    }
    Enable(false);
}

PopupHandler* Popup::FindPopupHandler() const { return popupHandler.Resolve(); }

engine::CanvasGroup* Popup::FindContentGroup() const { return cgContentPopup.Resolve(); }

engine::GameObject* Popup::FindDefaultSelection() const { return defaultSelection.Resolve(); }

void Popup::SetContentGroup(engine::CanvasGroup* group) { cgContentPopup = engine::Handle<engine::CanvasGroup>(group); }

void Popup::SetDimmer(engine::Graphic* graphic) {
    dimmer = engine::Handle<engine::Graphic>(graphic);
    // The alpha at this moment becomes the target of later fades, so set the dimmer while it has
    // its authored alpha, not during a fade.
    if (graphic != nullptr) dimmerAlpha = graphic->GetAlpha();
}

void Popup::SetDefaultSelection(engine::GameObject* object) {
    defaultSelection = engine::Handle<engine::GameObject>(object);
}

// ---- Shows -------------------------------------------------------------------------------------

void Popup::ShowPopupContent(const std::string&, Action callback) {
    CloseCallback = std::move(callback);
    BeginShow({});
}

// The base drops the text and both callbacks and only plays the show; a close callback kept from
// earlier stays.
void Popup::ShowPopupQuestion(const std::string&, Action, Action) { BeginShow({}); }

void Popup::ShowPopupQuestion(const std::string&, Action, Action, const std::string&, const std::string&) {
    BeginShow({});
}

void Popup::ShowPopup(Action callback) {
    CloseCallback = std::move(callback);
    BeginShow({});
}

void Popup::ShowPopupWithCallbacks(Action cbShow, Action cbHide) {
    CloseCallback = std::move(cbHide);
    BeginShow(std::move(cbShow));
}

void Popup::HandleBeforeShow() {
    GetGameObject().SetActive(true);
    isAnimation = true;
}

void Popup::BeginShow(Action cbShow) {
    // A show replaces whatever was animating: a hide still running is dropped with its ending.
    KillAnimation();
    // Set before the virtual call, so an override of HandleBeforeShow already sees the popup as
    // Showing.
    popupState = PopupState::Showing;
    HandleBeforeShow();
    const PopupSettingSO& s = SettingsOrDefault(popupSettingSO.get());
    engine::CanvasGroup* content = cgContentPopup.Resolve();
    // Without content an empty delayed call of the same length stands in, so the ending and cbShow
    // still come on time.
    engine::Tween& tween = content != nullptr
                               ? StartShow(*content, s)
                               : engine::Tweens::DelayedCall(s.AnimDuration, [] {}).SetTarget(GetGameObject());
    // The tween may outlast the popup; the handle then resolves to null and the ending is skipped.
    const engine::Handle<Popup> self(this);
    tween.SetEase(engine::Ease::Linear).OnComplete([self, cbShow = std::move(cbShow)] {
        if (Popup* popup = self.Resolve()) popup->FinishShow(cbShow);
    });
    animation = Animation::Show;
    contentTween = tween.GetHandle();
    FadeDimmer(true, s.AnimDuration);
}

// The callback comes last, when input is on and no animation is marked, so it may hide the popup
// at once.
void Popup::FinishShow(const Action& cbShow) {
    animation = Animation::None;
    Enable(true);
    if (cbShow) cbShow();
}

// ---- Hides -------------------------------------------------------------------------------------

void Popup::ForceHidePopup() { BeginHide(Ending::AfterHide, {}); }

void Popup::HidePopup() { BeginHide(Ending::AfterHide, {}); }

void Popup::HidePopupNoCB() { BeginHide(Ending::Quiet, {}); }

void Popup::HidePopupCallBack(Action cbHide) { BeginHide(Ending::Quiet, std::move(cbHide)); }

void Popup::BeginHide(Ending ending, Action cbHide) {
    // A second hide (a countdown ending, an ad reporting back late) must not start the content
    // over from full sight: the running hide goes on and its ending takes what this one adds.
    if (animation == Animation::Hide && contentTween.IsActive()) {
        // The stronger ending wins: if HidePopupNoCB is running and HidePopup follows, false ||
        // true gives true, and the close callback runs at the end.
        hideRunsAfterHide = hideRunsAfterHide || ending == Ending::AfterHide;
        if (cbHide) afterHide.push_back(std::move(cbHide));
        return;
    }
    KillAnimation();
    popupState = PopupState::Hiding;
    hideRunsAfterHide = ending == Ending::AfterHide;
    // A hide that a show cut off may have left callbacks here; they must not run with this one.
    afterHide.clear();
    if (cbHide) afterHide.push_back(std::move(cbHide));
    const PopupSettingSO& s = SettingsOrDefault(popupSettingSO.get());
    engine::CanvasGroup* content = cgContentPopup.Resolve();
    engine::Tween& tween = content != nullptr
                               ? StartHide(*content, s)
                               : engine::Tweens::DelayedCall(s.AnimDuration, [] {}).SetTarget(GetGameObject());
    const engine::Handle<Popup> self(this);
    tween.SetEase(engine::Ease::Linear).OnComplete([self] {
        if (Popup* popup = self.Resolve()) popup->FinishHide();
    });
    animation = Animation::Hide;
    contentTween = tween.GetHandle();
    FadeDimmer(false, s.AnimDuration);
}

void Popup::FinishHide() {
    animation = Animation::None;
    Enable(false);
    // The list and the flag are emptied before any callback runs, because a callback may show and
    // hide this popup again and fill them anew.
    std::vector<Action> callbacks = std::move(afterHide);
    afterHide.clear();
    const bool runAfterHide = std::exchange(hideRunsAfterHide, false);
    if (runAfterHide) {
        // The close callback runs in here, ahead of the hides' own callbacks, which follow in the
        // order they were asked for.
        HandleAfterHide();
    } else {
        // The quiet ending leaves CloseCallback set, for a later hide to run.
        GetGameObject().SetActive(false);
        isAnimation = false;
    }
    for (const Action& callback : callbacks)
        if (callback) callback();
}

void Popup::HandleAfterHide() {
    // Moved out and cleared first: if the callback shows the popup again with a new close
    // callback, that one is kept. The explicit null is needed because a moved-from std::function
    // has no specified content.
    Action callback = std::move(CloseCallback);
    CloseCallback = nullptr;
    GetGameObject().SetActive(false);
    isAnimation = false;
    if (callback) callback();
}

// ---- Content -----------------------------------------------------------------------------------

void Popup::SetAplhaCanvasGroup(float alpha) {
    if (engine::CanvasGroup* content = cgContentPopup.Resolve()) content->SetAlpha(alpha);
}

void Popup::SetEnableInteractableCanvasGroup(bool enable) {
    if (engine::CanvasGroup* content = cgContentPopup.Resolve()) content->interactable = enable;
}

void Popup::SetEnableRaycastsCanvasGroup(bool enable) {
    if (engine::CanvasGroup* content = cgContentPopup.Resolve()) content->blocksRaycasts = enable;
}

// Alpha, interaction and raycasts switch together, at Initialize and at the end of a show or hide,
// not while a tween runs.
void Popup::Enable(bool enable) {
    SetAplhaCanvasGroup(enable ? 1.0f : 0.0f);
    SetEnableInteractableCanvasGroup(enable);
    SetEnableRaycastsCanvasGroup(enable);
}

// Stops the tweens but leaves afterHide and its flag alone; BeginHide resets those itself.
void Popup::KillAnimation() {
    contentTween.Kill();
    dimmerTween.Kill();
    animation = Animation::None;
}

void Popup::FadeDimmer(bool in, float duration) {
    engine::Graphic* graphic = dimmer.Resolve();
    if (graphic == nullptr) return;
    // A show starts from clear; a hide fades from the present alpha. With an authored alpha of
    // 0.6, a hide at 0.3 goes from 0.3 to 0 without a jump.
    if (in) graphic->SetAlpha(0.0f);
    dimmerTween =
        engine::Tweens::Fade(*graphic, in ? dimmerAlpha : 0.0f, duration).SetEase(engine::Ease::Linear).GetHandle();
}

// An inactive object counts as Hidden whatever the other fields say. Next the running animation
// decides, and popupState only when there is none: after a finished show it still reads Showing,
// which gives Shown here.
engine::PopupPhase Popup::GetPhase() const {
    if (!GetGameObject().IsActiveInHierarchy()) return engine::PopupPhase::Hidden;
    switch (animation) {
        case Animation::Show: return engine::PopupPhase::Showing;
        case Animation::Hide: return engine::PopupPhase::Hiding;
        case Animation::None: break;
    }
    return popupState == PopupState::Hiding ? engine::PopupPhase::Hiding : engine::PopupPhase::Shown;
}

}  // namespace kuvo

#include "game/tutorial/TutorialHand.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/tutorial/TutorialManager.h"

namespace kuvo {

namespace {

// The finger's tip sits on the point: the hand hangs below it, or above it (pointing down) in
// the lower part of the screen, where a hand below would leave the screen.
constexpr float ICON_SIZE = 104.0f;
constexpr glm::vec2 BELOW{10.0f, -ICON_SIZE * 0.5f - 4.0f};
constexpr glm::vec2 ABOVE{10.0f, ICON_SIZE * 0.5f + 4.0f};
constexpr float BOB = 14.0f;  // canvas units the tapping hand moves towards the point and back
constexpr float BOB_SECONDS = 0.45f;
constexpr float SWIPE = 70.0f;  // canvas units the joystick hand drags to each side
constexpr float SWIPE_SECONDS = 0.8f;

engine::RectTransform* FindIcon(const engine::Button* button) {
    if (button == nullptr) return nullptr;
    engine::Transform* icon = button->GetTransform().Find("Icon");
    return icon != nullptr ? dynamic_cast<engine::RectTransform*>(icon) : nullptr;
}

bool InLowerPart(glm::vec3 position) { return position.y < static_cast<float>(engine::Screen::GetHeight()) * 0.35f; }

}  // namespace

glm::vec3 TutorialHand::CentreOf(const engine::RectTransform& target) {
    const engine::Rect rect = target.GetWorldRect();
    return {rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f, 0.0f};
}

glm::vec3 TutorialHand::CentreOf(const engine::Transform& target) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&target);
    return rect != nullptr ? CentreOf(*rect) : target.GetPosition();
}

void TutorialHand::Awake() {
    if (engine::Button* button = handClick.Resolve())
        clicked = button->onClick.AddListener(*this, [this] { DoAction(); });
}

void TutorialHand::Initialized(glm::vec3 position, Action cb) {
    ++placements;
    pointed = position;
    if (engine::RectTransform* rect = rectTransform.Resolve()) rect->Stretch(0.0f, 0.0f, 0.0f, 0.0f);
    engine::Button* button = handClick.Resolve();
    if (button != nullptr) button->GetTransform().SetPosition(position);
    if (engine::RectTransform* icon = FindIcon(button)) {
        const bool pointDown = !IsJoystickHand && InLowerPart(position);
        if (auto* image = icon->GetGameObject().GetComponent<engine::Image>()) image->SetEmoji(pointDown ? "👇" : "👆");
        icon->SetAnchoredPosition(pointDown ? ABOVE : BELOW);
    }
    MoveCutOutUnderFadingScreen();
    if (engine::GameObject* cut = unMaskUI.Resolve()) cut->GetTransform().SetPosition(position);
    callBack = std::move(cb);
    SetHitArea(static_cast<bool>(callBack));
    // Shown again from the start, so the motion starts at the new point.
    GetGameObject().SetActive(false);
    GetGameObject().SetActive(true);
}

void TutorialHand::PointAt(const engine::RectTransform& target, Action cb) {
    FitCutOut(target.GetWorldRect().Size());
    Initialized(CentreOf(target), std::move(cb));
}

void TutorialHand::FitCutOut(glm::vec2 pixels) {
    engine::GameObject* cut = unMaskUI.Resolve();
    auto* rect = cut != nullptr ? dynamic_cast<engine::RectTransform*>(&cut->GetTransform()) : nullptr;
    if (rect == nullptr) return;
    // Canvas units per screen pixel, from the cut-out's own size on screen.
    const glm::vec2 units = rect->GetSizeDelta();
    const glm::vec2 shown = rect->GetWorldRect().Size();
    if (shown.x <= 0.0f || shown.y <= 0.0f) return;
    const glm::vec2 size = pixels * (units / shown) + glm::vec2(2.0f * CUT_OUT_MARGIN);
    rect->SetSizeDelta(size);
    // Every tap in the hole reaches the hand, never the element under it directly, so the
    // step always hears it.
    if (engine::Button* button = handClick.Resolve())
        if (auto* area = dynamic_cast<engine::RectTransform*>(&button->GetTransform())) area->SetSizeDelta(size);
}

void TutorialHand::DoAction() {
    const int placedBefore = placements;
    // A copy: the callback may place this hand anew, which replaces callBack while it runs.
    if (Action action = callBack) action();
    const engine::Handle<TutorialHand> self(this);
    if (TutorialManager::IsTutorial && self.IsAlive() && !GetGameObject().IsDestroyed() && placements == placedBefore)
        Reset();
}

void TutorialHand::Reset() {
    callBack = nullptr;
    SetHitArea(false);
    GetGameObject().SetActive(false);
}

bool TutorialHand::TakesTaps() const {
    const engine::Button* button = handClick.Resolve();
    if (button == nullptr || !GetGameObject().IsActiveInHierarchy()) return false;
    const auto* image = button->GetGameObject().GetComponent<engine::Image>();
    return image != nullptr && image->raycastTarget;
}

void TutorialHand::SetHitArea(bool on) {
    engine::Button* button = handClick.Resolve();
    if (button == nullptr) return;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->raycastTarget = on;
}

void TutorialHand::MoveCutOutUnderFadingScreen() {
    engine::GameObject* cut = unMaskUI.Resolve();
    engine::GameObject* fading = TutorialManager::FindFadingScreen();
    if (cut == nullptr || fading == nullptr || cut->GetTransform().GetParent() == &fading->GetTransform()) return;
    cut->GetTransform().SetParent(&fading->GetTransform(), true);
}

void TutorialHand::OnEnable() {
    if (engine::GameObject* cut = unMaskUI.Resolve()) cut->SetActive(true);
    engine::RectTransform* icon = FindIcon(handClick.Resolve());
    if (icon == nullptr) return;
    engine::Tweens::Kill(*icon);
    const glm::vec2 rest = icon->GetAnchoredPosition();
    if (IsJoystickHand) {
        icon->SetAnchoredPosition({rest.x - SWIPE, rest.y});
        engine::UITweens::AnchorPosX(*icon, rest.x + SWIPE, SWIPE_SECONDS)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    } else {
        const float towards = rest.y > 0.0f ? -BOB : BOB;
        engine::UITweens::AnchorPosY(*icon, rest.y + towards, BOB_SECONDS)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void TutorialHand::OnDisable() {
    if (engine::GameObject* cut = unMaskUI.Resolve()) cut->SetActive(false);
    if (engine::RectTransform* icon = FindIcon(handClick.Resolve())) {
        // Back to rest before the next showing measures from it.
        engine::Tweens::Kill(*icon);
        const bool pointDown = icon->GetAnchoredPosition().y > 0.0f;
        if (IsJoystickHand)
            icon->SetAnchoredPosition(BELOW);
        else
            icon->SetAnchoredPosition(pointDown ? ABOVE : BELOW);
    }
}

void TutorialHand::OnDestroy() {
    // The cut-out lives under the fading screen once placed; it goes with its hand.
    if (engine::GameObject* cut = unMaskUI.Resolve()) engine::Destroy(cut);
}

}  // namespace kuvo

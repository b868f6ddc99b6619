/*
 * Gives the currency chips their shared behaviour: a chip joins a process-wide list when it wakes,
 * sets up its layout and icon on start, and then shows balances either at once or as a running
 * count. Initialize hands over to OnInitialize for the currency's own part, and once ListenToBus
 * has run, an event for the chip's id arrives at OnUpdateUI. Amounts go through UpdateValueHUD and
 * end in SetTextValue. currentValue already holds the target while a count is still running, so
 * the next count starts from that target and not from the number on screen.
 */
#include "game/economy/screens/HUDItem.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/core/events/EventDispatcher.h"
#include "game/core/extensions/NumberExtensions.h"
#include "game/core/utility/FormatCurrency.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/theme/ChipView.h"
#include "game/ui/theme/ThemedButton.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

namespace {

// Every screen shortens amounts from 100,000 on.
constexpr int SHORT_FORM_FROM = 100000;

// The list is created on first use, so it is ready for whichever chip wakes first. It holds
// handles because a handle to a destroyed chip resolves to null.
std::vector<engine::Handle<HUDItem>>& Registry() {
    static std::vector<engine::Handle<HUDItem>> chips;
    return chips;
}

// GetShownText returns a reference, so its empty result needs an object that outlives the call.
const std::string NO_TEXT;

}  // namespace

void HUDItem::Awake() { Registry().emplace_back(this); }

void HUDItem::Start() { Initialize(); }

void HUDItem::OnDestroy() {
    KillAnimationHUD();
    EventDispatcher::RemoveEvent(GetEventId());
    // Entries that no longer resolve are swept out together with this chip.
    std::erase_if(Registry(), [this](const engine::Handle<HUDItem>& chip) {
        const HUDItem* live = chip.Resolve();
        return live == nullptr || live == this;
    });
}

std::vector<HUDItem*> HUDItem::FindAll() {
    std::vector<HUDItem*> live;
    for (const engine::Handle<HUDItem>& chip : Registry())
        if (HUDItem* item = chip.Resolve()) live.push_back(item);
    return live;
}

void HUDItem::Initialize() {
    if (auto* layout = GetGameObject().GetComponent<engine::LayoutElement>()) {
        layout->SetMinWidth(static_cast<float>(minWidth));
        layout->SetMinHeight(static_cast<float>(minHeight));
    }
    SetSpiteIcon(spriteICon);
    SetEnablePlusIcon(showPlus);
    OnInitialize();
}

void HUDItem::SetSpiteIcon(const std::string& emoji) {
    if (engine::Image* icon = imgIcon.Resolve()) icon->SetEmoji(emoji);
}

void HUDItem::SetEnablePlusIcon(bool enabled) {
    if (engine::GameObject* plus = imgPlus.Resolve()) plus->SetActive(enabled);
}

void HUDItem::SetTextValue(const std::string& text) {
    // The chip widens with its amount; a label on its own just shows the text.
    if (auto* chip = GetGameObject().GetComponent<ChipView>())
        chip->SetText(text);
    else if (engine::Text* label = tmpValue.Resolve())
        label->SetText(text);
}

void HUDItem::SetActiveTmpValue(bool active) {
    if (engine::Text* label = tmpValue.Resolve()) label->GetGameObject().SetActive(active);
}

const std::string& HUDItem::GetShownText() const {
    const engine::Text* label = tmpValue.Resolve();
    return label != nullptr ? label->GetText() : NO_TEXT;
}

std::string HUDItem::FormatCurrency(int value, int minValue) { return kuvo::FormatCurrency(value, minValue); }

void HUDItem::UpdateValueHUD(int endValue, bool hasAnim, int startValue) {
    if (hasAnim) {
        // Zero means "not given": with currentValue 120, a call for 150 counts from 120 to 150,
        // while a startValue of 100 counts from 100.
        if (startValue != 0)
            currentValue = startValue;
        else
            startValue = currentValue;
        PlayAddItemAnimation(startValue, endValue, durationAnim);
    } else {
        SetTextValue(FormatCurrency(endValue, SHORT_FORM_FROM));
    }
    currentValue = endValue;
}

void HUDItem::PlayAddItemAnimation(int startValue, int endValue, float duration) {
    // A count still running would write to the same label as the new one.
    KillAnimationHUD();
    // The tween's callbacks hold a handle, not this, so a step after the chip is gone does
    // nothing.
    const engine::Handle<HUDItem> self(this);
    auto show = [self](int value) {
        if (HUDItem* chip = self.Resolve()) chip->SetTextValue(FormatCurrency(value, SHORT_FORM_FROM));
    };
    // The steps are cut to whole numbers. A float holds every whole number exactly only up to
    // 16,777,216, so the completion callback shows the int endValue itself.
    engine::Tween& tween =
        engine::Tweens::Float(static_cast<float>(startValue), static_cast<float>(endValue), duration,
                              [show](float value) { show(NumberExtensions::ClampToInt(std::trunc(value))); });
    tween.SetEase(engine::Ease::Linear).SetTarget(*this).OnComplete([show, endValue] { show(endValue); });
    animHUD = tween.GetHandle();
}

void HUDItem::KillAnimationHUD() {
    animHUD.Kill();
    animHUD = {};
}

void HUDItem::ListenToBus() {
    // Registering comes before the push, so this chip also receives the first event. The payload
    // is ignored.
    busListener = EventDispatcher::Register(GetEventId(), *this, [this](const std::any&) { OnUpdateUI(); });
    EventDispatcher::Push(GetEventId());
}

void HUDItem::OpenShop(ShopType section) {
    AudioController::PlayClick();
    if (shopOpener) shopOpener(section);
}

engine::Routine HUDItem::CheckCollectRoutine(int* received, int balance) {
    // Nothing happens for zero or less. The int behind `received` must outlive the wait, because
    // it is written after the next frame.
    if (*received <= 0) co_return;
    UpdateValueHUD(balance, false);
    co_await engine::NextFrame();
    *received = 0;
}

}  // namespace kuvo

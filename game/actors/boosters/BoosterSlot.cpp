/*
 * Draws the pre-level slot row and passes taps on to the option popup. BuildBoosterSlotRow creates
 * the slots, all locked, and registers their handler with the injection. From then on
 * LoadSelectedOptions redraws the row from the unlock count and the chosen loadout, taking each
 * open slot through the empty look before filling it. A tap hands the slot's kind to the popup
 * through the static BoosterOptionHandler::CurrentSlotBoosterType.
 */
#include "game/actors/boosters/BoosterSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/core/records/ItemDataSO.h"
#include "game/core/save/BoosterDB.h"
#include "game/core/types/PopupType.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <string>

namespace kuvo::Models::BoosterModel {
namespace {

constexpr float SLOT_SIZE = 104.0f;

// The cast is unchecked, so this may only be given objects whose transform really is a
// RectTransform, like the UI objects made below.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// The item definition's icon wins; the setting's own icon is used only when there is no
// definition. A null setting gives an empty string.
std::string IconOf(const BoosterSystem::BoosterSetting* setting) {
    if (setting == nullptr) return {};
    const ItemDataSO* item = setting->GetItemDataSO();
    return item != nullptr ? item->Icon : setting->icon;
}

}  // namespace

// ---- BoosterSlot ----

void BoosterSlot::Initialize(const BoosterData& boosterData) {
    // Changes data only. SetSlotBoosterData has to follow for the new icon to show.
    boosterType = boosterData.boosterType;
    boosterSetting = BoosterSystem::BoosterManager::GetBoosterSetting(boosterType);
}

// Touches only the pictures and leaves the lock and the tap state alone, so it belongs after
// UnlockSlot and Initialize.
void BoosterSlot::SetSlotBoosterData() {
    SetEnableImageBlock(false);
    SetEnableImagePlus(false);
    SetEnableImageIconBooster(true);
    if (engine::Image* icon = imgIconBooster.Resolve()) icon->SetEmoji(IconOf(boosterSetting.get()));
}

// Also the way to empty a slot: it clears the kind and the setting, so a booster that has left the
// loadout doesn't linger after a redraw.
void BoosterSlot::UnlockSlot() {
    boosterType = BoosterItemType::None;
    boosterSetting.reset();
    locked = false;
    SetLockedLook(false);
    SetEnableImageBlock(false);
    SetEnableImageIconBooster(false);
    SetEnableImagePlus(true);
    RegisterEventClick();
}

void BoosterSlot::LockSlot() {
    locked = true;
    // The button keeps its handler; this flag is what makes OnClickedBoosterSlotButton ignore the
    // tap.
    clickBound = false;
    SetLockedLook(true);
    SetEnableImageBlock(true);
    SetEnableImagePlus(false);
    SetEnableImageIconBooster(false);
}

// Only raises a flag. The real handler is attached once, in BuildBoosterSlotRow, so unlocking on
// every redraw cannot stack up handlers.
void BoosterSlot::RegisterEventClick() { clickBound = true; }

void BoosterSlot::OnClickedBoosterSlotButton() {
    if (!clickBound) return;  // a locked slot has no handler
    AudioController::PlayClick();
    // Set before the popup is shown, so the popup can read it while opening. For an empty slot it
    // is None.
    BoosterOptionHandler::CurrentSlotBoosterType = boosterType;
    TopPopupHandler::Show(PopupType::BoosterOptionPopup, {});
}

void BoosterSlot::SetLockedLook(bool on) {
    // The disabled face says "not yet" before the block is even read.
    if (engine::Button* button = btnBoosterSlot.Resolve())
        if (auto* look = button->GetGameObject().GetComponent<ThemedButton>()) look->SetInteractable(!on);
}

void BoosterSlot::SetEnableImagePlus(bool on) {
    if (engine::Image* plus = imgPlus.Resolve()) plus->GetGameObject().SetActive(on);
}

void BoosterSlot::SetEnableImageBlock(bool on) {
    if (engine::Image* block = imgBlock.Resolve()) block->GetGameObject().SetActive(on);
}

void BoosterSlot::SetEnableImageIconBooster(bool on) {
    if (engine::Image* icon = imgIconBooster.Resolve()) icon->GetGameObject().SetActive(on);
}

// ---- SelectBoosterHandler ----

void SelectBoosterHandler::OnEnable() {
    // The component can be enabled before it has an injection; Initialize then does the first
    // drawing.
    if (iBoosterInjection != nullptr) LoadSelectedOptions();
}

void SelectBoosterHandler::Initialize(IBoosterInjection& injection) {
    // Kept as a plain pointer, so the injection must live as long as this handler may still
    // redraw.
    iBoosterInjection = &injection;
    LoadSelectedOptions();
}

void SelectBoosterHandler::LoadSelectedOptions() {
    auto* factory = BoosterSystem::BoosterManager::LocalBoosterFactory.get();
    // Must run before the loadout is read below, or the row would show choices that the reload may
    // change.
    if (factory != nullptr) factory->ReloadBoosterData();
    // Without an injection the count is 0 and every slot is drawn locked.
    const int unlocked = iBoosterInjection != nullptr ? iBoosterInjection->GetAmountBoosterSlotUnlock() : 0;
    const SelectedOption* chosen = iBoosterInjection != nullptr ? iBoosterInjection->GetSelectedOptionsData() : nullptr;
    for (size_t i = 0; i < lstBoosterSlot.size(); ++i) {
        BoosterSlot* slot = lstBoosterSlot[i].Resolve();
        if (slot == nullptr) continue;
        // With 2 slots unlocked and 1 booster chosen, slot 0 gets the icon, slot 1 the plus and
        // slot 2 the lock. Chosen entries beyond the unlocked count are not drawn.
        if (static_cast<int>(i) >= unlocked) {
            slot->LockSlot();
            continue;
        }
        slot->UnlockSlot();
        if (chosen != nullptr && i < chosen->List().size()) {
            slot->Initialize(chosen->List()[i]);
            slot->SetSlotBoosterData();
        }
    }
}

// Null for an index outside the row, and also when the handle no longer resolves.
BoosterSlot* SelectBoosterHandler::GetBoosterSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(lstBoosterSlot.size())) return nullptr;
    return lstBoosterSlot[static_cast<size_t>(index)].Resolve();
}

// ---- The row's layout ----

SelectBoosterHandler& BuildBoosterSlotRow(engine::Transform& parent) {
    auto& row = UIFactory::Row(parent, "BoosterSlots", 18.0f);
    engine::GameObject& rowObject = row.GetGameObject();
    auto& handler = rowObject.AddComponent<SelectBoosterHandler>();
    engine::Scene& scene = rowObject.GetScene();
    for (int i = 0; i < SaveLoadSystem::BoosterDB::MAX_SLOTS; ++i) {
        engine::GameObject& slotObject = scene.CreateUIObject("Slot" + std::to_string(i), &row.GetTransform());
        RectOf(slotObject).SetSizeDelta(glm::vec2(SLOT_SIZE));
        UIFactory::SetPreferredSize(slotObject, glm::vec2(SLOT_SIZE));
        auto& slot = slotObject.AddComponent<BoosterSlot>();
        // The tap handler captures this handle and not the slot itself, so a tap that arrives
        // after the slot is gone does nothing.
        const engine::Handle<BoosterSlot> handle(&slot);
        ButtonOptions options;
        options.Size = glm::vec2(SLOT_SIZE);
        options.CornerRadius = 22.0f;
        ThemedButton& button = UIFactory::Button(
            RectOf(slotObject), "BtnSlot", "", ButtonStyle::Light,
            [handle] {
                if (BoosterSlot* s = handle.Resolve()) s->OnClickedBoosterSlotButton();
            },
            options);
        // SetLockedLook later searches this button's own object for its ThemedButton.
        slot.btnBoosterSlot = engine::Handle<engine::Button>(button.FindButton());
        engine::Transform& face = button.GetTransform();
        slot.imgIconBooster = engine::Handle<engine::Image>(&UIFactory::Icon(face, "Icon", "", 64.0f));
        engine::Image& plusIcon = UIFactory::Icon(face, "Plus", "➕", 44.0f);
        slot.imgPlus = engine::Handle<engine::Image>(&plusIcon);
        engine::Image& block = UIFactory::Icon(face, "Block", "🔒", 52.0f);
        slot.imgBlock = engine::Handle<engine::Image>(&block);
        engine::Image& hand = UIFactory::Icon(RectOf(slotObject), "TutorHand", "👆", 56.0f);
        UIFactory::Place(RectOf(hand.GetGameObject()), {0.5f, 0.0f}, {20.0f, -30.0f}, glm::vec2(56.0f));
        hand.GetGameObject().SetActive(false);
        slot.tutorHand = engine::Handle<engine::GameObject>(&hand.GetGameObject());
        // Comes after the handles are set, because the lock look is applied through them; any
        // earlier and the icon and plus would stay visible.
        slot.LockSlot();
        handler.lstBoosterSlot.emplace_back(&slot);
    }
    // Registered only once the list is complete, so a redraw started from here on covers the whole
    // row.
    BoosterInjection::RegisterSelectHandler(handler);
    return handler;
}

}  // namespace kuvo::Models::BoosterModel

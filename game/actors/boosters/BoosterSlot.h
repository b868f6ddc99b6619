#pragma once
// The slot row of the pre-level selection: one slot per booster slot of the game, each locked
// (block), empty (plus) or filled (the chosen booster's icon). Drawing the row tidies the loadout
// against a fresh stock; a tap on an unlocked slot opens the booster-option popup to edit it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/actors/boosters/BoosterInjection.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace kuvo::BoosterSystem {
class BoosterSetting;
}

namespace kuvo::Models::BoosterModel {

class BoosterSlot final : public engine::Component {
public:
    engine::Handle<engine::Image> imgIconBooster;  // the chosen booster's icon
    engine::Handle<engine::Image> imgBlock;        // the lock block
    engine::Handle<engine::Image> imgPlus;         // the plus of an empty unlocked slot
    engine::Handle<engine::GameObject> tutorHand;
    engine::Handle<engine::Button> btnBoosterSlot;
    std::shared_ptr<BoosterSystem::BoosterSetting> boosterSetting;
    BoosterItemType boosterType = BoosterItemType::None;  // None: empty

    void Initialize(const BoosterData& boosterData);
    void SetSlotBoosterData();
    void UnlockSlot();
    void LockSlot();
    // A tap: the click sound, the slot's kind becomes the one edited, the option popup opens.
    void OnClickedBoosterSlotButton();
    bool IsLocked() const { return locked; }

private:
    void RegisterEventClick();
    void SetLockedLook(bool on);
    void SetEnableImagePlus(bool on);
    void SetEnableImageBlock(bool on);
    void SetEnableImageIconBooster(bool on);

    bool locked = true;
    bool clickBound = false;
};

class SelectBoosterHandler final : public engine::Component {
public:
    std::vector<engine::Handle<BoosterSlot>> lstBoosterSlot;  // in slot order
    IBoosterInjection* iBoosterInjection = nullptr;

    void Initialize(IBoosterInjection& injection);
    // Draws the row: tidies the loadout, then locks, empties or fills each slot.
    void LoadSelectedOptions();
    void SetIBoosterInjection(IBoosterInjection& injection) { iBoosterInjection = &injection; }
    BoosterSlot* GetBoosterSlot(int index) const;

    void OnEnable() override;
};

// Lays the slot row out under `parent` (a row of BoosterDB::MAX_SLOTS slots, object "BoosterSlots"
// with children "Slot0".."Slot2", each a button with "Icon", "Plus", "Block" and "TutorHand") and
// registers it with the injection.
SelectBoosterHandler& BuildBoosterSlotRow(engine::Transform& parent);

}  // namespace kuvo::Models::BoosterModel

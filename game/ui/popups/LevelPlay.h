#pragma once
// The level-start popup (LevelPlayPopup, top layer): the level's number, a tile per goal and per
// first-clear reward, the pre-level booster row, Play and Close. Every show rebuilds the tiles
// from the current map; they are destroyed when the popup has gone.
//
// Play with no energy (and no unlimited-energy period) opens the no-energy popup over it;
// otherwise the game flow takes the energy and starts the level, and the popup hides. Play acts
// once per show: a second tap while the level is being started starts nothing.
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Popup.h"
#include "game/ui/popups/LevelPopupSlots.h"

#include <vector>

namespace kuvo {

class LevelPlay final : public Popup {
public:
    void HandleBeforeShow() override;
    void HandleAfterHide() override;

    void PlayGame();
    void CloseLevelPlay();

    engine::Text* FindLevelText() const { return LevelText.Resolve(); }
    engine::Button* FindPlayButton() const { return PlayButton.Resolve(); }
    engine::Button* FindCloseButton() const { return CloseButton.Resolve(); }
    engine::GameObject* FindNoRewardNote() const { return NoRewardNote.Resolve(); }
    // Where the pre-level booster slot row is built.
    engine::Transform* FindBoosterSlotParent() const { return BoosterSlotParent.Resolve(); }
    const std::vector<ItemSlot>& GetTargetSlots() const { return ListTargetItem; }
    const std::vector<ItemSlot>& GetRewardSlots() const { return ListRewardItem; }

    static Popup& Build(engine::Transform& layer);

private:
    void ClearSlots();
    void ArrangeLists();

    static constexpr float SLOT_GAP = 10.0f;
    static constexpr float LIST_GAP = 36.0f;

    engine::Handle<engine::Text> LevelText;
    engine::Handle<engine::Transform> TargetSlotParent;
    engine::Handle<engine::Transform> RewardSlotParent;
    engine::Handle<engine::Transform> BoosterSlotParent;
    engine::Handle<engine::Button> PlayButton;
    engine::Handle<engine::Button> CloseButton;
    engine::Handle<engine::GameObject> NoRewardNote;
    std::vector<ItemSlot> ListTargetItem;
    std::vector<ItemSlot> ListRewardItem;
    engine::Handle<engine::Transform> listsTop, listsBottom;
    float listWidth = 0.0f;
    bool isStarting = false;
    engine::Subscription playClicked, closeClicked;
};

}  // namespace kuvo

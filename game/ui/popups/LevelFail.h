#pragma once
// The loss screen (LevelFailPopup, game scene's layer): a tile per goal of the level marked done
// or failed, Home and Replay. When it opens it tells the missions what was eaten, once. Home
// leaves for the home scene; Replay closes the popup and replays the level once it has gone.
// The first of the two presses wins; any later press does nothing.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Popup.h"

#include <vector>

namespace kuvo {

class LevelFail final : public Popup {
public:
    struct FailTargetSlot {
        engine::Handle<engine::GameObject> ItemObject;
        engine::Handle<engine::Image> icon;
        engine::Handle<engine::GameObject> CompletedCheck;
        engine::Handle<engine::GameObject> FailedCheck;
    };

    void Initialize() override;
    void HandleBeforeShow() override;

    void BackMenu();
    void Replay();

    bool IsBusy() const { return IsLoading; }
    engine::Text* FindLevelText() const { return LevelText.Resolve(); }
    const std::vector<FailTargetSlot>& GetTargetSlots() const { return LevelTargetSlots; }

    static Popup& Build(engine::Transform& layer);

private:
    engine::Routine FillRoutine();
    void ClearSlots();

    engine::Handle<engine::Transform> LevelTargetSlotParent;
    engine::Handle<engine::Text> LevelText;
    engine::Handle<engine::Button> HomeButton;
    engine::Handle<engine::Button> ReplayButton;
    std::vector<FailTargetSlot> LevelTargetSlots;
    bool IsLoading = false;
    engine::Subscription homeClicked, replayClicked;
};

}  // namespace kuvo

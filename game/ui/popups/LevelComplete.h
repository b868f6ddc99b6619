#pragma once
// The win screen (LevelCompletePopup, game scene's layer). On a first clear it fills its reward
// cells and pays the level's rewards once; it then plays the stars one by one, saves them and
// unlocks the next level (0.2 s after the show began, before any star is drawn), tells the
// missions, and only then offers Home, Next and the lucky spin. Home and Next each act once;
// the spin pays once per popup, with the rate it landed on: every reward again, rate - 1 times.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Popup.h"

#include <vector>

namespace kuvo {

class LevelComplete final : public Popup {
public:
    // One reward cell of the panel; cell i shows the level's reward i.
    struct RewardItem {
        engine::Handle<engine::GameObject> TargetObject;
        engine::Handle<engine::Image> IconItem;
        engine::Handle<engine::Text> AmountText;
    };

    void Initialize() override;
    void HandleBeforeShow() override;

    void BackMenu();
    void Next();
    void DoubleReward();

    bool IsBusy() const { return IsLoading; }
    int GetStarReceived() const { return StarReceived; }
    engine::Text* FindLevelText() const { return LevelText.Resolve(); }
    engine::GameObject* FindNoRewardNote() const { return NoRewardNote.Resolve(); }
    engine::GameObject* FindStar(int index) const;
    const std::vector<RewardItem>& GetRewardItems() const { return ListRewardItem; }
    engine::Button* FindHomeButton() const { return HomeButton.Resolve(); }
    engine::Button* FindNextButton() const { return NextButton.Resolve(); }
    // Null when the level run gave no spin panel.
    engine::Button* FindSpinButton() const { return SpinButton.Resolve(); }

    static constexpr int REWARD_CELLS = 4;
    static Popup& Build(engine::Transform& layer);

private:
    void CollectReward(int times);
    void ShowButtons();
    engine::Routine StarSequence();
    // Runs beside the sequence, which goes on to the next star while this one scales in.
    engine::Routine StarEffect(engine::Handle<engine::GameObject> star);
    void SetButtonsActive(bool active);

    std::vector<RewardItem> ListRewardItem;
    std::vector<engine::Handle<engine::GameObject>> Stars;
    engine::Handle<engine::Text> LevelText;
    engine::Handle<engine::Button> HomeButton;
    engine::Handle<engine::Button> NextButton;
    engine::Handle<engine::Button> SpinButton;
    engine::Handle<engine::Transform> spinController;  // the reel's host
    engine::Handle<engine::GameObject> NoRewardNote;
    engine::Handle<engine::GameObject> ClearedText;
    int StarReceived = 0;
    bool IsLoading = false;
    bool spinPaid = false;
    engine::Subscription homeClicked, nextClicked, spinClicked;
};

}  // namespace kuvo

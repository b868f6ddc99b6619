/*
 * Prepares the level-start popup on each show and turns its Play press into a request to the game
 * flow. A show reconnects the buttons, rebuilds the goal and reward tiles from the current map,
 * and then decides whether the two groups fit on one line. That choice depends on the width and
 * the two rows recorded by Build. Play either opens the no-energy popup or hands the flow a
 * callback that hides this one; the tiles are removed after the hide.
 */
#include "game/ui/popups/LevelPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/framework/PopupHandler.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <fmt/format.h>

namespace kuvo {

// Listeners are connected on each show, so the old ones are removed first; otherwise one tap would
// call PlayGame once for every show so far.
void LevelPlay::HandleBeforeShow() {
    if (engine::Button* play = PlayButton.Resolve()) {
        play->onClick.RemoveAllListeners();
        playClicked = play->onClick.AddListener(*this, [this] { PlayGame(); });
    }
    if (engine::Button* close = CloseButton.Resolve()) {
        close->onClick.RemoveAllListeners();
        closeClicked = close->onClick.AddListener(*this, [this] { CloseLevelPlay(); });
    }
    Popup::HandleBeforeShow();
    // This is the one place that makes Play usable again after a start.
    isStarting = false;

    const LevelPopupFlow& flow = LevelPopupFlow::Get();
    if (engine::GameObject* note = NoRewardNote.Resolve()) note->SetActive(false);
    if (engine::Text* text = LevelText.Resolve()) text->SetText(fmt::format("Level {}", flow.CurrentLevel()));

    // A show over a show still on screen starts from fresh tiles.
    ClearSlots();
    const std::optional<LevelContents> map = flow.CurrentMap();
    // With no map both lists stay empty and the groups stay in the rows where they last were.
    if (!map) return;
    if (engine::Transform* parent = TargetSlotParent.Resolve()) {
        for (const LevelGoal& goal : map->Goals)
            ListTargetItem.push_back(BuildItemSlot(*parent, fmt::format("Target{}", ListTargetItem.size() + 1),
                                                   goal.Icon, AmountText(goal.Amount)));
    }
    if (engine::Transform* parent = RewardSlotParent.Resolve()) {
        for (const MapReward& reward : map->Rewards)
            ListRewardItem.push_back(BuildItemSlot(*parent, fmt::format("Reward{}", ListRewardItem.size() + 1),
                                                   RewardIcon(reward), AmountText(reward.Amount)));
    }
    ArrangeLists();
}

// Needs both tile lists filled, since it works from their counts. It can be run again on each
// show, because the rewards group is moved to the right row whichever one it was in.
void LevelPlay::ArrangeLists() {
    const auto width = [](size_t count) {
        // An empty list counts as two tiles wide, the width Build gives the caption. The zero case
        // also keeps count - 1 from wrapping round, as size_t is unsigned. Three tiles take three
        // tile widths plus two gaps of 10, so 20 more.
        return count == 0 ? ITEM_SLOT_WIDTH * 2.0f
                          : static_cast<float>(count) * ITEM_SLOT_WIDTH + static_cast<float>(count - 1) * SLOT_GAP;
    };
    // With tiles of width w, two goals and one reward need (2w + 10) + 36 + w = 3w + 46. An exact
    // fit still counts as side by side.
    const bool together = width(ListTargetItem.size()) + LIST_GAP + width(ListRewardItem.size()) <= listWidth;
    engine::Transform* rewards = RewardSlotParent.Resolve();
    engine::Transform* home = together ? listsTop.Resolve() : listsBottom.Resolve();
    if (rewards == nullptr || home == nullptr || rewards->GetParent() == nullptr) return;
    // The parent of the slot row is the column that also holds the caption, so moving it keeps the
    // caption with its tiles.
    rewards->GetParent()->SetParent(home, false);
    // When the groups share the top row the bottom one has nothing in it, so it is switched off.
    if (engine::Transform* bottom = listsBottom.Resolve()) bottom->GetGameObject().SetActive(!together);
}

void LevelPlay::HandleAfterHide() {
    Popup::HandleAfterHide();
    ClearSlots();
}

// Roots are used here without a check, so tiles must be destroyed only through this method, which
// empties both lists in the same step.
void LevelPlay::ClearSlots() {
    for (const std::vector<ItemSlot>* list : {&ListTargetItem, &ListRewardItem})
        for (const ItemSlot& slot : *list) {
            slot.Root->SetActive(false);
            engine::Destroy(slot.Root);
        }
    ListTargetItem.clear();
    ListRewardItem.clear();
}

void LevelPlay::PlayGame() {
    if (isStarting) return;
    const LevelPopupFlow& flow = LevelPopupFlow::Get();
    // Zero energy is refused unless an unlimited period runs; one is enough. The refusal returns
    // before isStarting is set, so Play works again once energy has been gained.
    if (flow.TotalEnergy() <= 0 && !flow.IsUnlimitedEnergy()) {
        AudioController::PlayClick();
        TopPopupHandler::Show(PopupType::NoEnergyPopup, {});
        return;
    }
    // The start loads the game scene; a second tap before the popup has gone must not take a
    // second energy.
    isStarting = true;
    // The flow may call back after this popup has been destroyed, so the callback holds a handle,
    // not this. The sound plays either way, and the hide happens only if the popup still resolves.
    const engine::Handle<LevelPlay> self(this);
    flow.StartGame([self] {
        AudioController::PlaySFX(SFXAudioType::Play);
        if (LevelPlay* popup = self.Resolve()) popup->HidePopup();
    });
}

// The hide goes through the popup's handler when it has one, and straight to the popup otherwise.
void LevelPlay::CloseLevelPlay() {
    AudioController::PlayClick();
    if (PopupHandler* layer = FindPopupHandler())
        layer->HidePopup(GetPopupType(), {}, false);
    else
        HidePopup();
}

Popup& LevelPlay::Build(engine::Transform& layer) {
    const ThemeData& theme = Theme::Get();
    PopupFrame frame = PopupFrame::Build(layer, PopupType::LevelPlayPopup, {.Title = "Level 1", .CloseButton = true});
    engine::Transform& body = frame.Body->GetTransform();

    // Goals and rewards side by side when both fit on one line, else rewards under the goals.
    engine::VerticalLayoutGroup& lists = UIFactory::Column(body, "Lists");
    engine::HorizontalLayoutGroup& top = UIFactory::Row(lists.GetGameObject().GetTransform(), "Top", LIST_GAP);
    engine::HorizontalLayoutGroup& bottom = UIFactory::Row(lists.GetGameObject().GetTransform(), "Bottom", LIST_GAP);
    // Returns the slot row, not the column around it. ArrangeLists relies on this nesting when it
    // moves the row's parent.
    const auto group = [&](engine::HorizontalLayoutGroup& row, const char* name, const char* caption) {
        engine::VerticalLayoutGroup& column = UIFactory::Column(row.GetGameObject().GetTransform(), name);
        engine::Text& label = UIFactory::Label(column.GetGameObject().GetTransform(), "Title", caption,
                                               TextSize::Body, theme.Palette.TextMuted);
        UIFactory::SetPreferredSize(label.GetGameObject(), {ITEM_SLOT_WIDTH * 2.0f, -1.0f});
        return &UIFactory::Row(column.GetGameObject().GetTransform(), "Slots", SLOT_GAP).GetGameObject().GetTransform();
    };
    // Both groups start in the top row; ArrangeLists may move the rewards down on a show.
    engine::Transform* targets = group(top, "Targets", "Targets");
    engine::Transform* rewards = group(top, "Rewards", "Rewards");
    engine::Text& note = frame.AddText("NoRewardNote", "No reward for this level.", TextSize::Caption);
    note.SetColor(theme.Palette.TextMuted);
    note.GetGameObject().SetActive(false);
    const BoosterSelectionHooks& selection = LevelPopupFlow::Get().Boosters;
    // BuildSlotRow can be empty, and calling an empty std::function throws. It is tested only
    // while building, so the hook must be filled before then for the row to appear.
    if (selection.BuildSlotRow) frame.AddText("BoostersTitle", "Boosters").SetColor(theme.Palette.TextMuted);
    engine::VerticalLayoutGroup& boosters = UIFactory::Column(body, "Boosters");
    if (selection.BuildSlotRow) selection.BuildSlotRow(boosters.GetGameObject().GetTransform());

    ButtonOptions play;
    play.Icon = "▶️";
    play.Size = {280.0f, 0.0f};
    ThemedButton& playButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnPlay", "Play", ButtonStyle::Primary, {}, play);

    LevelPlay& popup = frame.AddPopup<LevelPlay>();
    popup.LevelText = engine::Handle<engine::Text>(frame.Title);
    popup.TargetSlotParent = engine::Handle<engine::Transform>(targets);
    popup.RewardSlotParent = engine::Handle<engine::Transform>(rewards);
    popup.listsTop = engine::Handle<engine::Transform>(&top.GetGameObject().GetTransform());
    popup.listsBottom = engine::Handle<engine::Transform>(&bottom.GetGameObject().GetTransform());
    // Kept for ArrangeLists; at its initial 0 the groups would always be stacked.
    popup.listWidth = frame.TextWidth;
    popup.BoosterSlotParent = engine::Handle<engine::Transform>(&boosters.GetGameObject().GetTransform());
    popup.NoRewardNote = engine::Handle<engine::GameObject>(&note.GetGameObject());
    popup.PlayButton = engine::Handle<engine::Button>(playButton.FindButton());
    popup.CloseButton = engine::Handle<engine::Button>(frame.Close->FindButton());
    popup.SetDefaultSelection(&playButton.GetGameObject());
    return popup;
}

}  // namespace kuvo

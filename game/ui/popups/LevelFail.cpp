/*
 * Fills the loss popup with a routine spread over several frames: sound and title first, the goal
 * tiles a frame later, then the end event, and last the flow's record of the lost run. Each show
 * stops the routine of the show before and starts a new one. Home and Replay share one flag,
 * IsLoading, which the first press sets and the next fill clears. Level data, goal results and
 * both ways out go through LevelPopupFlow.
 */
#include "game/ui/popups/LevelFail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/framework/PopupHandler.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/popups/LevelPopupSlots.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <fmt/format.h>

#include <string>

namespace kuvo {

// Old listeners are removed before the new ones are added, so running this again still leaves one
// call per press.
void LevelFail::Initialize() {
    Popup::Initialize();
    if (engine::Button* home = HomeButton.Resolve()) {
        home->onClick.RemoveAllListeners();
        homeClicked = home->onClick.AddListener(*this, [this] { BackMenu(); });
    }
    if (engine::Button* replay = ReplayButton.Resolve()) {
        replay->onClick.RemoveAllListeners();
        replayClicked = replay->onClick.AddListener(*this, [this] { Replay(); });
    }
}

// A fill still waiting between frames is stopped first. Otherwise a quick second show would leave
// two running, and the end event and the lost run's data would go out twice.
void LevelFail::HandleBeforeShow() {
    Popup::HandleBeforeShow();
    StopAllRoutines();
    StartRoutine(FillRoutine());
}

engine::Routine LevelFail::FillRoutine() {
    const LevelPopupFlow& flow = LevelPopupFlow::Get();
    AudioController::PlaySFX(SFXAudioType::GameOver);
    // Home and Replay both leave this set, so a popup shown again must clear it or neither button
    // would answer.
    IsLoading = false;
    if (engine::Text* text = LevelText.Resolve()) text->SetText(fmt::format("LEVEL {}", flow.CurrentLevel()));
    co_await engine::NextFrame();

    // A second show lists the goals afresh rather than twice.
    ClearSlots();
    const std::optional<LevelContents> map = flow.CurrentMap();
    engine::Transform* parent = LevelTargetSlotParent.Resolve();
    if (map && parent != nullptr) {
        for (size_t i = 0; i < map->Goals.size(); ++i) {
            const LevelGoal& goal = map->Goals[i];
            // Tile names count from 1 while the goal index counts from 0: goal 0 becomes Target1,
            // and IsGoalCompleted below is asked about 0.
            const ItemSlot tile = BuildItemSlot(*parent, fmt::format("Target{}", i + 1), goal.Icon,
                                                AmountText(goal.Amount));
            engine::GameObject& done = AddSlotMark(tile, "Done", "✅");
            engine::GameObject& failed = AddSlotMark(tile, "Failed", "❌");
            // Both marks are built on each tile and exactly one is left active.
            const bool completed = flow.LevelRun.IsGoalCompleted(i);
            done.SetActive(completed);
            failed.SetActive(!completed);
            LevelTargetSlots.push_back({engine::Handle<engine::GameObject>(tile.Root),
                                        engine::Handle<engine::Image>(tile.Icon),
                                        engine::Handle<engine::GameObject>(&done),
                                        engine::Handle<engine::GameObject>(&failed)});
        }
    }
    co_await engine::NextFrame();
    AnalyticManager::AddEndEvent("LevelStar", std::string("Failed"));
    co_await engine::NextFrame();
    // Comes two frames after the tiles are built, so a fill stopped before then does not reach it.
    flow.SetCollectedDataWhenLose();
}

// Each tile is switched off as well as destroyed, so it stops showing at once whenever the
// destruction takes effect. A handle whose tile has already gone is skipped.
void LevelFail::ClearSlots() {
    for (const FailTargetSlot& slot : LevelTargetSlots) {
        if (engine::GameObject* object = slot.ItemObject.Resolve()) {
            object->SetActive(false);
            engine::Destroy(object);
        }
    }
    LevelTargetSlots.clear();
}

// The flag is set before leaving, so a second press of either button returns at the top.
void LevelFail::BackMenu() {
    if (IsLoading) return;
    AudioController::PlayClick();
    IsLoading = true;
    LevelPopupFlow::Get().LeaveLevel(SceneType::HomeScene, false);
}

void LevelFail::Replay() {
    if (IsLoading) return;
    AudioController::PlayClick();
    IsLoading = true;
    // The replay starts once the popup's hide has ended: the layer's clear force-hides it.
    CloseCallback = [] { LevelPopupFlow::Get().ReplayGame(); };
    // The callback above must be in place before either branch starts the hide. Without a handler
    // to clear the layer, the popup hides itself by force.
    if (PopupHandler* layer = FindPopupHandler())
        layer->ClearAllPopups();
    else
        ForceHidePopup();
}

// The title is kept as LevelText, so "LEVEL 1" stands only until FillRoutine writes the current
// level.
Popup& LevelFail::Build(engine::Transform& layer) {
    const ThemeData& theme = Theme::Get();
    PopupFrame frame = PopupFrame::Build(layer, PopupType::LevelFailPopup, {.Title = "LEVEL 1"});
    engine::Transform& body = frame.Body->GetTransform();
    frame.AddText("Failed", "Level Failed", TextSize::Heading).SetColor(theme.Palette.ButtonDanger);
    frame.AddText("Message", "Time is up! These were the targets:", TextSize::Body);
    engine::HorizontalLayoutGroup& targets = UIFactory::Row(body, "Targets");

    ButtonOptions home;
    home.Icon = "🏠";
    ThemedButton& homeButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnHome", "Home", ButtonStyle::Secondary, {}, home);
    ButtonOptions replay;
    replay.Icon = "🔄";
    replay.Size = {220.0f, 0.0f};
    ThemedButton& replayButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnReplay", "Replay", ButtonStyle::Primary, {}, replay);

    LevelFail& popup = frame.AddPopup<LevelFail>();
    popup.LevelTargetSlotParent = engine::Handle<engine::Transform>(&targets.GetGameObject().GetTransform());
    popup.LevelText = engine::Handle<engine::Text>(frame.Title);
    popup.HomeButton = engine::Handle<engine::Button>(homeButton.FindButton());
    popup.ReplayButton = engine::Handle<engine::Button>(replayButton.FindButton());
    popup.SetDefaultSelection(&replayButton.GetGameObject());
    return popup;
}

}  // namespace kuvo

/*
 * Shows the result of a won level, pays its rewards, reveals the stars and then offers the ways
 * out. HandleBeforeShow fills the screen and pays a first clear, then starts StarSequence, which
 * unlocks the next level, lights the stars one by one and ends in ShowButtons. IsLoading is the
 * shared lock: it is on while the stars play and again once the player leaves, and the button
 * handlers do nothing while it is set. spinPaid limits the lucky spin to one payment per show.
 */
#include "game/ui/popups/LevelComplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/PopupFrame.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/popups/LevelPopupSlots.h"
#include "game/ui/theme/StarRowView.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <fmt/format.h>

#include <string>

namespace kuvo {
namespace {

// Timing of StarSequence, in seconds. With three earned stars the buttons come after about 0.2 +
// 0.3 + 3 * 0.3 + 1.0 = 2.4 seconds; with one star, after about 1.8.
constexpr float FIRST_WAIT = 0.2f;
constexpr float BEFORE_STARS = 0.3f;
constexpr float BETWEEN_STARS = 0.3f;
// Much shorter than BETWEEN_STARS, so one star has landed before the next one starts.
constexpr float STAR_IN = 0.02f;
constexpr float AFTER_STARS = 1.0f;
constexpr float STAR_START_SCALE = 4.0f;

}  // namespace

void LevelComplete::Initialize() {
    Popup::Initialize();
    // Home and Next stay hidden and unwired until ShowButtons, so the player cannot leave before
    // the result has been recorded. The spin button can be wired now because DoubleReward checks
    // IsLoading itself.
    for (const engine::Handle<engine::Button>& button : {HomeButton, NextButton}) {
        if (engine::Button* b = button.Resolve()) {
            b->onClick.RemoveAllListeners();
            b->GetGameObject().SetActive(false);
        }
    }
    if (engine::Button* spin = SpinButton.Resolve()) {
        spin->onClick.RemoveAllListeners();
        spinClicked = spin->onClick.AddListener(*this, [this] { DoubleReward(); });
    }
}

engine::GameObject* LevelComplete::FindStar(int index) const {
    // An index outside the row gives null instead of reading past the vector, which also covers a
    // popup whose stars were not built.
    if (index < 0 || index >= static_cast<int>(Stars.size())) return nullptr;
    return Stars[static_cast<size_t>(index)].Resolve();
}

void LevelComplete::HandleBeforeShow() {
    Popup::HandleBeforeShow();
    // Each show allows one new spin payment.
    spinPaid = false;
    if (engine::GameObject* cleared = ClearedText.Resolve()) cleared->SetActive(true);
    const LevelPopupFlow& flow = LevelPopupFlow::Get();
    AnalyticManager::AddEndEvent("LevelEndScreen", std::string("LevelEndScreen"));
    if (engine::GameObject* note = NoRewardNote.Resolve()) note->SetActive(false);
    AudioController::PlaySFX(SFXAudioType::GameWin);
    if (engine::Text* text = LevelText.Resolve()) text->SetText(fmt::format("LEVEL {}", flow.CurrentLevel()));
    for (const engine::Handle<engine::GameObject>& star : Stars)
        if (engine::GameObject* s = star.Resolve()) s->SetActive(false);

    // The next level is not unlocked yet, so the highest level reached still is this one on a
    // first clear.
    const std::optional<LevelContents> map = flow.CurrentMap();
    // With level 7 just won, a highest level of 7 means a first clear, while 9 means a replay.
    // This must be compared before StarSequence calls UnlockNextLevel.
    if (map && flow.MaxLevelReached() == flow.CurrentLevel()) {
        // Stops at the shorter of the two lists. This limits only what is displayed: CollectReward
        // goes through all the map's rewards, including those beyond the last cell.
        for (size_t j = 0; j < map->Rewards.size() && j < ListRewardItem.size(); ++j) {
            const MapReward& reward = map->Rewards[j];
            const RewardItem& cell = ListRewardItem[j];
            if (engine::Text* amount = cell.AmountText.Resolve()) amount->SetText(AmountText(reward.Amount));
            if (engine::Image* icon = cell.IconItem.Resolve()) {
                const std::string emoji = RewardIcon(reward);
                icon->SetEmoji(emoji);
                // A reward without an icon hides the image, so the cell shows just its amount.
                icon->GetGameObject().SetActive(!emoji.empty());
            }
            if (engine::GameObject* object = cell.TargetObject.Resolve()) object->SetActive(true);
        }
        // Paid at once, before the star animation, so the base reward does not depend on the
        // sequence finishing.
        CollectReward(1);
    } else if (engine::GameObject* note = NoRewardNote.Resolve()) {
        note->SetActive(true);
    }
    // Stops a sequence still running from an earlier show, which would otherwise unlock the level
    // and show the buttons alongside the new one.
    StopAllRoutines();
    StartRoutine(StarSequence());
}

// Adds each reward of the current map, multiplied by times: an amount of 50 with times 2 adds 100.
// Without a map nothing is added.
void LevelComplete::CollectReward(int times) {
    const LevelPopupFlow& flow = LevelPopupFlow::Get();
    const std::optional<LevelContents> map = flow.CurrentMap();
    if (!map) return;
    // Taken by value, so the multiplication changes a copy and not the map's own entry.
    for (MapReward reward : map->Rewards) {
        reward.Amount *= times;
        flow.AddReward(reward);
    }
}

engine::Routine LevelComplete::StarSequence() {
    // Locks Home, Next and the spin until the result has been saved below.
    IsLoading = true;
    co_await engine::WaitForSeconds(FIRST_WAIT);
    const LevelPopupFlow& flow = LevelPopupFlow::Get();
    // Read once and kept, so that the unlock, the analytics event and the number of lit stars all
    // agree.
    StarReceived = flow.LevelRun.GameStarAchieved();
    flow.UnlockNextLevel(StarReceived);
    AnalyticManager::AddEndEvent("LevelStar", std::to_string(StarReceived));
    co_await engine::WaitForSeconds(BEFORE_STARS);
    for (size_t i = 0; i < Stars.size(); ++i) {
        engine::GameObject* star = Stars[i].Resolve();
        // The index counts from 0, so with 2 stars received, indices 0 and 1 light up and index 2
        // stays off.
        const bool earned = static_cast<int>(i) < StarReceived;
        if (star == nullptr) continue;
        star->SetActive(earned);
        if (!earned) continue;
        // Runs beside this routine, which goes on to its own wait and sets the pace between stars.
        StartRoutine(StarEffect(engine::Handle<engine::GameObject>(star)));
        co_await engine::WaitForSeconds(BETWEEN_STARS);
    }
    co_await engine::WaitForSeconds(AFTER_STARS);
    // The level's completion data is set before the lock opens, so neither exit can be taken ahead
    // of it.
    flow.SetCompleteData();
    IsLoading = false;
    ShowButtons();
}

// Drops the star in from four times its size and plays the impact sound when it lands. The handle
// is taken by value because the routine outlives the call that started it.
engine::Routine LevelComplete::StarEffect(engine::Handle<engine::GameObject> star) {
    engine::GameObject* object = star.Resolve();
    if (object == nullptr) co_return;
    engine::Transform& transform = object->GetTransform();
    transform.SetLocalScale(STAR_START_SCALE);
    object->SetActive(true);
    engine::Tweens::Scale(transform, 1.0f, STAR_IN).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(STAR_IN);
    // Resolved again because the star may have gone during the wait. Setting the scale directly
    // makes sure it ends at exactly 1, even if the tween has not made its last step.
    if (engine::GameObject* still = star.Resolve()) still->GetTransform().SetLocalScale(1.0f);
    AudioController::PlaySFX(SFXAudioType::StarImpact);
}

void LevelComplete::ShowButtons() {
    if (engine::Button* home = HomeButton.Resolve()) {
        home->onClick.RemoveAllListeners();
        homeClicked = home->onClick.AddListener(*this, [this] { BackMenu(); });
    }
    if (engine::Button* next = NextButton.Resolve()) {
        next->onClick.RemoveAllListeners();
        nextClicked = next->onClick.AddListener(*this, [this] { Next(); });
    }
    // Must come before the tutorial check below, which may turn Next off again; in the other order
    // Next would be switched back on.
    SetButtonsActive(true);
    const LevelPopupFlow& flow = LevelPopupFlow::Get();
    // A home-screen tutorial step due after this level: the player goes Home to meet it.
    if (!flow.IsTutorialCompleted())
        if (engine::Button* next = NextButton.Resolve()) next->GetGameObject().SetActive(!flow.IsBackHome());
}

void LevelComplete::SetButtonsActive(bool active) {
    for (const engine::Handle<engine::Button>& button : {HomeButton, NextButton})
        if (engine::Button* b = button.Resolve()) b->GetGameObject().SetActive(active);
    // The spin button has one more condition than the others: once the spin is paid it stays
    // hidden.
    if (engine::Button* spin = SpinButton.Resolve()) spin->GetGameObject().SetActive(active && !spinPaid);
}

void LevelComplete::BackMenu() {
    if (IsLoading) return;
    AudioController::PlayClick();
    // Locks the popup before leaving, so a second tap on any of its buttons cannot leave twice or
    // start a spin.
    IsLoading = true;
    LevelPopupFlow::Get().LeaveLevel(SceneType::HomeScene, false);
}

void LevelComplete::Next() {
    if (IsLoading) return;
    AudioController::PlayClick();
    IsLoading = true;
    // Goes to the same scene as BackMenu; only the last argument differs.
    LevelPopupFlow::Get().LeaveLevel(SceneType::HomeScene, true);
}

void LevelComplete::DoubleReward() {
    engine::Transform* reel = spinController.Resolve();
    // A null reel means that Build found no lucky-spin hook. The other two conditions refuse a
    // spin while the popup is locked or after one has paid.
    if (IsLoading || spinPaid || reel == nullptr) return;
    AudioController::PlayClick();
    // The reel reports later, perhaps after the popup has gone, so the callback goes through a
    // handle.
    const engine::Handle<LevelComplete> self(this);
    // The reel takes the button's place while it runs, so the panel keeps its height.
    if (engine::Button* spin = SpinButton.Resolve()) spin->GetGameObject().SetActive(false);
    if (engine::GameObject* cleared = ClearedText.Resolve()) cleared->SetActive(false);
    LevelPopupFlow::Get().LevelRun.ShowLuckySpin(*reel, [self](int rate) {
        LevelComplete* popup = self.Resolve();
        // One payment per popup, however often the reel reports.
        if (popup == nullptr || popup->spinPaid) return;
        popup->spinPaid = true;
        if (engine::Button* spin = popup->SpinButton.Resolve()) spin->GetGameObject().SetActive(false);
        // The reward was already paid once on a first clear, so only the rest is added: a rate of
        // 3 adds two more sets, turning 50 into 150 in total. A rate of 1 adds amounts of zero,
        // and 0 or less adds nothing.
        if (rate > 0) popup->CollectReward(rate - 1);
    });
}

Popup& LevelComplete::Build(engine::Transform& layer) {
    const ThemeData& theme = Theme::Get();
    PopupFrame frame = PopupFrame::Build(layer, PopupType::LevelCompletePopup, {.Title = "LEVEL 1"});
    engine::Transform& body = frame.Body->GetTransform();
    // Added before the content, unlike the buttons' handles at the end, because the loops below
    // fill its star and reward lists as they go.
    LevelComplete& popup = frame.AddPopup<LevelComplete>();

    popup.ClearedText = engine::Handle<engine::GameObject>(&frame.AddText("Cleared", "Level Complete!", TextSize::Heading).GetGameObject());
    // The row stays as a backdrop; what StarSequence turns on and off is the gold star laid over
    // each slot.
    StarRowView& row = UIFactory::StarRow(body, "Stars", 0);
    for (int i = 0; i < StarRowView::STAR_COUNT; ++i) {
        engine::Image* slot = row.FindStar(i);
        engine::GameObject& gold = layer.GetGameObject().GetScene().CreateUIObject("Gold", &slot->GetTransform());
        static_cast<engine::RectTransform&>(gold.GetTransform()).Stretch(0.0f, 0.0f, 0.0f, 0.0f);
        engine::Image& image = gold.AddComponent<engine::Image>();
        image.SetSprite(ThemeSprites::Star());
        image.SetColor(theme.Stars.Earned);
        image.preserveAspect = true;
        // The gold star is decoration only and must not catch taps.
        image.raycastTarget = false;
        gold.SetActive(false);
        popup.Stars.emplace_back(&gold);
    }

    engine::HorizontalLayoutGroup& rewards = UIFactory::Row(body, "Rewards");
    for (int i = 0; i < REWARD_CELLS; ++i) {
        const ItemSlot cell = BuildItemSlot(rewards.GetGameObject().GetTransform(), fmt::format("Reward{}", i + 1), "", "");
        // Cells stay hidden until HandleBeforeShow finds a reward for them, so unused ones never
        // appear.
        cell.Root->SetActive(false);
        popup.ListRewardItem.push_back({engine::Handle<engine::GameObject>(cell.Root),
                                        engine::Handle<engine::Image>(cell.Icon),
                                        engine::Handle<engine::Text>(cell.Amount)});
    }
    engine::Text& note = frame.AddText("NoRewardNote", "Rewards were collected on your first clear.", TextSize::Caption);
    note.SetColor(theme.Palette.TextMuted);
    note.GetGameObject().SetActive(false);
    popup.NoRewardNote = engine::Handle<engine::GameObject>(&note.GetGameObject());

    // The reel belongs to the level run; without one there is no spin to offer.
    const LevelRunHooks& run = LevelPopupFlow::Get().LevelRun;
    if (run.BuildLuckySpin) {
        engine::VerticalLayoutGroup& spinHost = UIFactory::Column(body, "LuckySpin");
        // The hook builds the reel inside this host, and DoubleReward later passes the same host
        // to ShowLuckySpin.
        run.BuildLuckySpin(spinHost.GetGameObject().GetTransform());
        popup.spinController = engine::Handle<engine::Transform>(&spinHost.GetGameObject().GetTransform());
        ButtonOptions spin;
        spin.Icon = "🎰";
        ThemedButton& spinButton =
            UIFactory::Button(body, "BtnSpin", "Lucky Spin", ButtonStyle::Secondary, {}, spin);
        // Stays hidden until ShowButtons; Initialize wires this button but does not hide it.
        spinButton.GetGameObject().SetActive(false);
        popup.SpinButton = engine::Handle<engine::Button>(spinButton.FindButton());
    }

    ButtonOptions home;
    home.Icon = "🏠";
    ThemedButton& homeButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnHome", "Home", ButtonStyle::Secondary, {}, home);
    ButtonOptions next;
    next.Icon = "▶️";
    next.Size = {220.0f, 0.0f};
    ThemedButton& nextButton =
        UIFactory::Button(frame.Buttons->GetTransform(), "BtnNext", "Next", ButtonStyle::Primary, {}, next);

    // The level number is shown in the frame's title, so its "LEVEL 1" is only a placeholder until
    // HandleBeforeShow.
    popup.LevelText = engine::Handle<engine::Text>(frame.Title);
    popup.HomeButton = engine::Handle<engine::Button>(homeButton.FindButton());
    popup.NextButton = engine::Handle<engine::Button>(nextButton.FindButton());
    popup.SetDefaultSelection(&nextButton.GetGameObject());
    return popup;
}

}  // namespace kuvo

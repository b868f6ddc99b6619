// A level's road through its popups on the whole game booted headless: the start popup's Play
// from home, the game scene, the win screen opened as the level run opens it, Next, and home
// again opening the next level's start popup. Only the level run's star count is given here,
// after the boot has filled the popups' door.
#include "game/economy/currency/CurrencyHandler.h"
#include "game/level/GameManager.h"
#include "game/ui/framework/GameplayPopupHandler.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/popups/LevelComplete.h"
#include "game/ui/popups/LevelPlay.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "tests/game/level/FlowFixture.h"

namespace kuvo::flow_test {
namespace {

class LevelRoadTest : public FlowFixture {
protected:
    void TearDown() override {
        LevelPopupFlow::Reset();
        FlowFixture::TearDown();
    }
    static LevelPlay* StartPopup() {
        TopPopupHandler* top = TopPopupHandler::Instance();
        return top != nullptr ? top->FindPopup<LevelPlay>(PopupType::LevelPlayPopup) : nullptr;
    }
    static bool Active(const engine::Button* button) {
        return button != nullptr && button->GetGameObject().IsActiveInHierarchy();
    }
    static bool Shown(const Popup* popup) { return popup != nullptr && popup->GetPhase() == engine::PopupPhase::Shown; }
};

TEST_F(LevelRoadTest, FromTheStartPopupIntoTheLevelAndThroughItsWinToTheNextLevelsStartPopup) {
    BootToHome();
    LevelPopupFlow::Get().LevelRun.GameStarAchieved = [] { return 3; };
    const int energy = CurrencyHandler::TotalEnergy();
    const int gems = CurrencyHandler::TotalGem();

    GameManager::SetCurrentMap(1, {});
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    ASSERT_TRUE(StepUntil([] { return Shown(StartPopup()); }, 40));
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 1");
    StartPopup()->FindPlayButton()->Press();
    StartPopup()->FindPlayButton()->Press();
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 200));
    EXPECT_EQ(CurrencyHandler::TotalEnergy(), energy - 1);

    GameplayPopupHandler::Show(PopupType::LevelCompletePopup, {}, {});
    LevelComplete* win = GameplayPopupHandler::Instance()->FindPopup<LevelComplete>(PopupType::LevelCompletePopup);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(StepUntil([win] { return !win->IsBusy() && Active(win->FindNextButton()); }, 80));
    EXPECT_EQ(MapRecord().MaxLevelReached, 2) << "won and saved";
    EXPECT_GT(CurrencyHandler::TotalGem() + CurrencyHandler::TempGemReceived, gems) << "level 1 pays gems";
    win->FindNextButton()->Press();
    win->FindNextButton()->Press();

    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && Shown(StartPopup()); }, 200));
    EXPECT_EQ(GameManager::currentLevel, 2);
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 2");
    EXPECT_FALSE(StartPopup()->GetTargetSlots().empty());
}

}  // namespace
}  // namespace kuvo::flow_test

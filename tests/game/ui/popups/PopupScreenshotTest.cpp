// Each popup drawn over a screen at 1280×720 and at 720×1280 with a phone's notch and home bar,
// saved as PNGs in the build folder (tests/popup_<kind>_<size>.png) for a person to look at, and
// checked for what goes wrong on a phone: text spilling out of its panel, rows squeezed below
// what they need, widgets leaving the screen or the safe area, buttons smaller than a fingertip.
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LuckySpinController.h"
#include "game/ui/popups/ConfirmPopup.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/popups/RegisterPopups.h"
#include "tests/game/ui/framework/PopupFixture.h"

#include <filesystem>
#include <functional>

namespace kuvo::test {
namespace {

// Opens popups over a mock home screen, draws them through a real renderer at two screen sizes,
// saves each frame and measures the laid-out widgets. A test shows its popup, steps frames until
// the opening animation is over and calls ShootBothWays, which for each size sets the screen,
// draws, saves and then runs ExpectFinished. The order matters because the checks read the layout
// left by the last draw. The derived fixture adds a gameplay layer and fills the popup flow with
// fixed answers, so the level popups open without a level being played.
constexpr glm::ivec2 LANDSCAPE{1280, 720};
constexpr glm::ivec2 PORTRAIT{720, 1280};
// Takes 34 and 88 off the height, which leaves 1158 of the portrait screen's 1280 for the safe
// area; the sides lose nothing.
constexpr glm::vec4 PHONE_INSETS{0.0f, 34.0f, 0.0f, 88.0f};

// The cast is unchecked, so pass only UI objects, whose transform is a RectTransform.
engine::Rect WorldRect(const engine::GameObject& object) {
    return static_cast<const engine::RectTransform&>(object.GetTransform()).GetWorldRect();
}

class PopupScreenshotTest : public PopupFixture {
protected:
    // The window comes first because the renderer needs its OpenGL context, and the popups come
    // after both. Where no context can be made, the skip returns from here before anything else is
    // built.
    void SetUp() override {
        engine::WindowSettings settings;
        settings.Title = "popups";
        // Tiny and hidden, as the window only supplies the context. The size of the picture comes
        // from UseScreen.
        settings.Width = 64;
        settings.Height = 64;
        settings.Hidden = true;
        settings.Resizable = false;
        window = engine::Window::Create(settings);
        if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
        renderer = engine::Renderer::Create(nullptr, LANDSCAPE);
        ASSERT_NE(renderer, nullptr);
        renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        PopupFixture::SetUp();
        RegisterPopups();
        BuildScreenBehind();
        top = &PopupLayers::CreateTopLayer(GetScene());
        notifications = &PopupLayers::CreateNotificationLayer(GetScene());
        Step();
    }
    // Also runs after a skipped SetUp, when there is no renderer to destroy. The renderer goes
    // before the window, whose context it needs. Insets are global and would shrink the safe area
    // of later tests.
    void TearDown() override {
        PopupFixture::TearDown();
        engine::Screen::SetSafeAreaInsets(glm::vec4(0.0f));
        if (renderer != nullptr) engine::Renderer::Destroy();
        window.reset();
    }

    // A home screen's top bar and card, so the dimming shows what it covers.
    void BuildScreenBehind() {
        const ThemeData& theme = Theme::Get();
        engine::Canvas& canvas = UIFactory::ScreenCanvas(GetScene(), "Canvas");
        UIFactory::Background(canvas.GetTransform());
        engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
        engine::HorizontalLayoutGroup& bar = UIFactory::Row(safe, "TopBar");
        UIFactory::Place(static_cast<engine::RectTransform&>(bar.GetTransform()), {0.5f, 1.0f}, {0.0f, -16.0f},
                         {0.0f, 0.0f});
        UIFactory::Chip(bar.GetTransform(), "ChipEnergy", "⚡", "0", [] {});
        UIFactory::Chip(bar.GetTransform(), "ChipGem", "💎", "24", [] {});
        engine::RectTransform& card = UIFactory::Panel(safe, "LevelCard", PanelStyle::Card, {520.0f, 300.0f});
        UIFactory::Label(card, "Title", "Level 12", TextSize::Heading, theme.Palette.TextDark);
        UIFactory::Button(card, "BtnPlay", "Play", ButtonStyle::Primary, [] {});
    }

    // The three belong together: the frame's size sets the pixels, the screen's size the layout,
    // and the insets the safe area that ExpectFinished reads. Changing one alone would have the
    // picture and the checks disagree.
    void UseScreen(glm::ivec2 size, glm::vec4 insets) {
        renderer->SetFrameSize(size);
        engine::Screen::SetSize(size.x, size.y);
        engine::Screen::SetSafeAreaInsets(insets);
    }

    // Frames are stepped first so that the layout can follow a change of screen size. The canvases
    // are then queued for the renderer, and RenderFrame makes the frame that SaveLastFrame writes
    // out.
    void Draw(int frames = 4) {
        Step(frames);
        engine::UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->RenderFrame();
    }

    // Shot at both sizes, each checked.
    void ShootBothWays(const std::string& kind, const Popup& popup) {
        for (const auto& [size, insets] : {std::pair{LANDSCAPE, glm::vec4(0.0f)}, std::pair{PORTRAIT, PHONE_INSETS}}) {
            SCOPED_TRACE(kind + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            UseScreen(size, insets);
            Draw();
            const std::string path =
                (std::filesystem::current_path() /
                 ("popup_" + kind + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"))
                    .string();
            // A failed save leaves this method at once, so the checks for this size and any size
            // still to come are skipped.
            ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
            ExpectFinished(popup.GetGameObject());
        }
    }

    // Measures everything under the popup's root at the current screen size. Call it only after
    // Draw, since text sizes come from the last layout. The slack of half a unit or one unit keeps
    // rounding from failing a widget that fits.
    void ExpectFinished(const engine::GameObject& root) {
        const engine::Rect safe = engine::Screen::GetSafeArea();
        for (const engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
            if (text->GetText().empty()) continue;
            const std::string name = text->GetGameObject().GetName() + " \"" + text->GetText() + "\"";
            const engine::Rect own = WorldRect(text->GetGameObject());
            // The size the glyphs really took, as opposed to the rectangle they were given. Text
            // that overflows shows up as the first being larger than the second.
            const glm::vec2 drawn = text->GetLastLayout().Size;
            EXPECT_LE(drawn.x, own.Width + 1.0f) << name << " is wider than its rectangle";
            EXPECT_LE(drawn.y, own.Height + 1.0f) << name << " is taller than its rectangle";
            // The nearest ancestor with an image counts as the text's background, so a button's
            // label is held to the button and not to the whole panel. Text with no image above it
            // has nothing to leave and skips the check.
            const engine::Transform* up = text->GetTransform().GetParent();
            while (up != nullptr && up->GetGameObject().GetComponent<engine::Image>() == nullptr) up = up->GetParent();
            if (up == nullptr) continue;
            const engine::Rect outer = WorldRect(up->GetGameObject());
            EXPECT_TRUE(own.X >= outer.X - 0.5f && own.XMax() <= outer.XMax() + 0.5f && own.Y >= outer.Y - 0.5f &&
                        own.YMax() <= outer.YMax() + 0.5f)
                << name << " leaves " << up->GetGameObject().GetName();
        }
        for (const auto* group : root.GetComponentsInChildren<engine::HorizontalOrVerticalLayoutGroup>()) {
            const glm::vec2 size = static_cast<const engine::RectTransform&>(group->GetTransform()).GetSize();
            // Axis 0 is width and 1 is height. A group smaller than it prefers to be has to
            // squeeze its children or let them spill over.
            EXPECT_LE(group->GetPreferredSize(0), size.x + 0.5f)
                << group->GetGameObject().GetName() << " is too narrow";
            EXPECT_LE(group->GetPreferredSize(1), size.y + 0.5f) << group->GetGameObject().GetName() << " is too low";
        }
        // Both sizes draw one canvas unit to one pixel.
        for (const ThemedButton* button : root.GetComponentsInChildren<ThemedButton>()) {
            const engine::Rect r = WorldRect(button->GetGameObject());
            // The shorter side decides: a button 300 wide and 40 high is judged by the 40.
            EXPECT_GE(std::min(r.Width, r.Height), Theme::Get().MinTouchSize - 0.5f)
                << button->GetGameObject().GetName();
        }
        // Finds the popup's panel by name, so each popup checked here must have an object called
        // "Panel"; with several, the last one found is used. Only graphics inside it are held to
        // the safe area, which leaves the rest of the popup, such as the dimming, free to reach
        // the screen's edges.
        const engine::GameObject* panel = nullptr;
        for (const engine::Transform* t : root.GetComponentsInChildren<engine::Transform>())
            if (t->GetGameObject().GetName() == "Panel") panel = &t->GetGameObject();
        ASSERT_NE(panel, nullptr);
        for (const engine::Graphic* graphic : panel->GetComponentsInChildren<engine::Graphic>()) {
            const engine::Rect r = WorldRect(graphic->GetGameObject());
            EXPECT_TRUE(r.X >= safe.X - 0.5f && r.Y >= safe.Y - 0.5f && r.XMax() <= safe.XMax() + 0.5f &&
                        r.YMax() <= safe.YMax() + 0.5f)
                << graphic->GetGameObject().GetName() << " leaves the safe area";
        }
    }

    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
    TopPopupHandler* top = nullptr;
    NotificationPopupHandler* notifications = nullptr;
};

TEST_F(PopupScreenshotTest, NotificationWithALongMessageWrapsInsideItsPanel) {
    NotificationPopupHandler::ShowNotification(
        "You have failed to purchased. Please try again! The store could not be reached, so nothing was "
        "charged and nothing was given.");
    // Enough frames for the opening animation to end, so the popup is measured at its final size.
    Step(30);
    ShootBothWays("NotificationPopup", *notifications->GetPopupWithType(PopupType::NotificationPopup));
}

TEST_F(PopupScreenshotTest, ConfirmationQuestionWithItsLabels) {
    NotificationPopupHandler::ShowConfirmNotification(
        "DO YOU WANT TO CARFT ALL ITEM?", [] {}, [] {}, "CRAFT ALL", "CRAFT X1");
    Step(30);
    ShootBothWays("ConfirmPopup", *notifications->GetPopupWithType(PopupType::ConfirmPopup));
}

TEST_F(PopupScreenshotTest, ConfirmationMessageWithItsOkButton) {
    notifications->FindPopup<ConfirmPopup>(PopupType::ConfirmPopup)->ShowPopupOK("YOU ALREADY OWN THE ITEM!", {});
    Step(30);
    ShootBothWays("ConfirmPopup_OK", *notifications->GetPopupWithType(PopupType::ConfirmPopup));
}

TEST_F(PopupScreenshotTest, EnergyPopupWithTheKeyboardOnItsFirstButton) {
    TopPopupHandler::Show(PopupType::NoEnergyPopup, {});
    Step(30);
    // Moves the keyboard's selection onto a button, and the step after it lets the highlight
    // appear before the shot.
    engine::EventSystem::InjectNavigate(engine::MoveDirection::Down);
    Step();
    ShootBothWays("NoEnergyPopup", *top->GetPopupWithType(PopupType::NoEnergyPopup));
}

TEST_F(PopupScreenshotTest, AdBreakCountingDown) {
    TopPopupHandler::Show(PopupType::AdBreakPopup, {});
    // Longer than for the other popups, so the countdown is under way. Each shot steps 4 more
    // frames, so the two pictures show frames 94 and 98.
    Step(90);
    ShootBothWays("AdBreakPopup", *top->GetPopupWithType(PopupType::AdBreakPopup));
}

// The level's popups, over the game flow's fakes: a level with three goals and two rewards,
// won with two stars for the first time, lost with one goal met.
class LevelPopupScreenshotTest : public PopupScreenshotTest {
protected:
    // The flow is filled before the base fixture builds the popups, so nothing they ask goes
    // unanswered. The saving and rewarding functions do nothing, so opening the win or fail screen
    // changes no progress.
    void SetUp() override {
        map.Goals = {{"🥕", 4}, {"🍎", 6}, {"🍌", 2}};
        for (const auto& [item, amount] : {std::pair{"Gem", 6}, std::pair{"Star", 2}}) {
            MapReward reward;
            reward.rewardType = RewardType::Currency;
            reward.itemType = item;
            reward.Amount = amount;
            map.Rewards.push_back(reward);
        }
        LevelPopupFlow& flow = LevelPopupFlow::Get();
        flow.CurrentLevel = [] { return 7; };
        // Copies the map at each call, so a test may still change it until it shows the popup.
        flow.CurrentMap = [this] { return std::optional<LevelContents>(map); };
        flow.MaxLevelReached = [] { return 7; };
        flow.UnlockNextLevel = [](int) {};
        flow.SetCompleteData = [] {};
        flow.SetCollectedDataWhenLose = [] {};
        flow.AddReward = [](const MapReward&) {};
        flow.IsTutorialCompleted = [] { return true; };
        flow.LevelRun.GameStarAchieved = [] { return 2; };
        // Goals are counted from 0, so the one that is met is the second, the 6 apples.
        flow.LevelRun.IsGoalCompleted = [](size_t goal) { return goal == 1; };
        flow.LevelRun.BuildLuckySpin = [](engine::Transform& host) { LuckySpinController::Build(host); };
        PopupScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that method. Without this check the code
        // below would go on to use a scene that was never set up.
        if (IsSkipped()) return;
        gameplay = &PopupLayers::CreateGameplayLayer(GetScene());
        Step();
    }
    // The flow's CurrentMap function holds a pointer to this fixture, so it must be dropped before
    // the fixture goes.
    void TearDown() override {
        LevelPopupFlow::Reset();
        PopupScreenshotTest::TearDown();
    }

    LevelContents map;
    GameplayPopupHandler* gameplay = nullptr;
};

TEST_F(LevelPopupScreenshotTest, LevelStartWithItsGoalsAndRewards) {
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    Step(30);
    ShootBothWays("LevelPlayPopup", *top->GetPopupWithType(PopupType::LevelPlayPopup));
}

TEST_F(LevelPopupScreenshotTest, LevelStartWithTheMostGoalsAndRewardsALevelHas) {
    // Fills up with copies of the last entry: three goals become five, the last three being 2
    // bananas, and two rewards become four, the last three being 2 stars. Done before Show, so the
    // popup is built from the longer lists.
    map.Goals.resize(5, map.Goals.back());
    map.Rewards.resize(4, map.Rewards.back());
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    Step(30);
    ShootBothWays("LevelPlayPopup_long", *top->GetPopupWithType(PopupType::LevelPlayPopup));
}

TEST_F(LevelPopupScreenshotTest, LevelCompleteWithTwoStarsAndItsButtons) {
    GameplayPopupHandler::Show(PopupType::LevelCompletePopup, {}, {});
    // 180 frames instead of 30, because the win screen brings in its stars and buttons one after
    // another and a shot taken early would lack some of them.
    Step(60 * 3);
    ShootBothWays("LevelCompletePopup", *gameplay->GetPopupWithType(PopupType::LevelCompletePopup));
}

TEST_F(LevelPopupScreenshotTest, LevelFailWithOneGoalMet) {
    GameplayPopupHandler::Show(PopupType::LevelFailPopup, {}, {});
    Step(30);
    ShootBothWays("LevelFailPopup", *gameplay->GetPopupWithType(PopupType::LevelFailPopup));
}

TEST_F(LevelPopupScreenshotTest, PauseWithItsSwitches) {
    GameplayPopupHandler::Show(PopupType::PausePopup, {}, {});
    Step(30);
    ShootBothWays("PausePopup", *gameplay->GetPopupWithType(PopupType::PausePopup));
}

TEST_F(LevelPopupScreenshotTest, ExtraTimeOffer) {
    GameplayPopupHandler::Show(PopupType::RewardAdTimePopup, {}, {});
    Step(30);
    ShootBothWays("RewardAdTimePopup", *gameplay->GetPopupWithType(PopupType::RewardAdTimePopup));
}

}  // namespace
}  // namespace kuvo::test

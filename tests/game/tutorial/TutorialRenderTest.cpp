// The intro story's two panels, and the hand with a story box over a home screen and over a
// level's movement stick, drawn at 1280×720 and at 720×1280 with a phone's notch and home bar,
// saved in the build folder (tests/tutorial_*.png) for a person to look at, and checked for the
// faults a player would see: text spilling out of its box, pictures off the screen, the story
// box leaving the safe area or covering what the hand points at.
#include "TutorialFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/tutorial/TutorialContentBox.h"
#include "game/tutorial/TutorialScene.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <filesystem>
#include <string_view>
#include <tuple>

namespace kuvo::testing_tutorial {
namespace {

using engine::RectTransform;

constexpr glm::ivec2 LANDSCAPE{1280, 720};
constexpr glm::ivec2 PORTRAIT{720, 1280};
// Only the portrait run uses these insets. The landscape run passes zeros, which makes its safe
// area the whole screen.
constexpr glm::vec4 PHONE_INSETS{0.0f, 34.0f, 0.0f, 88.0f};

// The cast is unchecked, so the object must be a UI object whose transform really is a
// RectTransform. Every object passed in here was built by the UI code.
RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }
RectTransform& RectOf(engine::Component& component) { return RectOf(component.GetGameObject()); }

// One screen to draw on. Name also ends up in the picture's file name, so two rows with the same
// name would overwrite each other's pictures.
struct Orientation {
    const char* Name;
    glm::ivec2 Size;
    glm::vec4 Insets;
};

// Gives each test a hidden window, a renderer and a loaded theme for one screen shape, on top of
// the tutorial fixture's scene.
class TutorialRender : public TutorialFixture, public ::testing::WithParamInterface<Orientation> {
protected:
    // The order matters. The window comes first because the renderer needs its OpenGL context, and
    // the theme and screen size are ready before the fixture's scene, so that everything built
    // later is laid out for this screen. Without a context the test is skipped here, before the
    // fixture's own set-up has run.
    void SetUp() override {
        engine::WindowSettings settings;
        settings.Title = "tutorial";
        // The window can stay tiny and hidden, since the picture's size comes from the renderer's
        // frame size and not from the window.
        settings.Width = 64;
        settings.Height = 64;
        settings.Hidden = true;
        settings.Resizable = false;
        window = engine::Window::Create(settings);
        if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
        renderer = engine::Renderer::Create(nullptr, GetParam().Size);
        ASSERT_NE(renderer, nullptr);
        Theme::Reset();
        ASSERT_TRUE(Theme::Load(GAME_CONTENT_DIR));
        renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        renderer->SetFrameSize(GetParam().Size);
        engine::Screen::SetSize(GetParam().Size.x, GetParam().Size.y);
        engine::Screen::SetSafeAreaInsets(GetParam().Insets);
        engine::EventSystem::Reset();
        TutorialFixture::SetUp();
    }
    void TearDown() override {
        // A skipped set-up returns before the fixture was set up, and TearDown still runs after a
        // skip. The window tells the two cases apart.
        if (window) TutorialFixture::TearDown();
        engine::EventSystem::Reset();
        // Screen size and insets are global, so they are put back for the tests that follow in the
        // same process.
        engine::Screen::SetSafeAreaInsets(glm::vec4(0.0f));
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        Theme::Reset();
        // The renderer goes before the window, because its OpenGL objects belong to the window's
        // context.
        if (renderer != nullptr) engine::Renderer::Destroy();
        window.reset();
    }

    // Steps the game first, then lays out the canvases and draws them, so the picture shows where
    // things stand after the last step. The checks below read the rectangles and text layouts that
    // this leaves behind, so call it before them.
    void Draw(int frames = 2) {
        scene->StepFrames(frames);
        engine::UISystem::UpdateCanvases();
        engine::UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->RenderFrame();
    }
    // Writes the last rendered frame, so a Draw must come first. A failed save ends only this
    // helper: the calling test is marked as failed but goes on to its other checks.
    void Save(const std::string& what) {
        const std::string path =
            (std::filesystem::current_path() / ("tutorial_" + what + "_" + GetParam().Name + ".png")).string();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
        // An evenly coloured picture compresses to very little, so the size limit catches a frame
        // in which nothing was drawn.
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
    }
    static engine::Rect WorldRect(engine::GameObject& object) { return RectOf(object).GetWorldRect(); }

    // Every text drawn inside its own rectangle, and every shown graphic of `root` on the screen.
    void ExpectTidy(engine::GameObject& root) {
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::GetWidth()),
                                  static_cast<float>(engine::Screen::GetHeight())};
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
            // An empty text has nothing that could spill, so it is passed over.
            if (text->GetText().empty()) continue;
            const engine::Rect own = WorldRect(text->GetGameObject());
            const glm::vec2 drawn = text->GetLastLayout().Size;
            // One unit of slack absorbs rounding: a box 300 wide accepts a text of 301 but not of
            // 302.
            EXPECT_LE(drawn.x, own.Width + 1.0f) << text->GetText();
            EXPECT_LE(drawn.y, own.Height + 1.0f) << text->GetText();
        }
        for (engine::Graphic* graphic : root.GetComponentsInChildren<engine::Graphic>()) {
            const engine::Rect r = WorldRect(graphic->GetGameObject());
            const std::string& name = graphic->GetGameObject().GetName();
            // Half a unit of slack here: a left edge at -0.4 passes and one at -0.6 fails, and on
            // a screen 1280 wide the right edge may reach 1280.5.
            EXPECT_GE(r.X, screen.X - 0.5f) << name;
            EXPECT_GE(r.Y, screen.Y - 0.5f) << name;
            EXPECT_LE(r.XMax(), screen.XMax() + 0.5f) << name;
            EXPECT_LE(r.YMax(), screen.YMax() + 0.5f) << name;
        }
    }
    // Stricter than the screen check wherever the insets are not zero: a panel under the notch is
    // still on the screen but fails here.
    void ExpectInsideSafeArea(engine::GameObject& object) {
        const engine::Rect safe = engine::Screen::GetSafeArea();
        const engine::Rect r = WorldRect(object);
        EXPECT_GE(r.X, safe.X - 0.5f);
        EXPECT_GE(r.Y, safe.Y - 0.5f);
        EXPECT_LE(r.XMax(), safe.XMax() + 0.5f);
        EXPECT_LE(r.YMax(), safe.YMax() + 0.5f);
    }
    // The group must have a direct child named "Panel". The group itself is not measured, only the
    // box drawn inside it.
    static engine::GameObject& PanelOf(engine::Component& group) {
        return group.GetTransform().Find("Panel")->GetGameObject();
    }
    // Call this only while a story is shown, since it reads the manager's current content box. It
    // returns the inner panel, which is the part that must stay clear of other things.
    static engine::GameObject& StoryPanel() {
        engine::GameObject* box = TutorialManager::CurrentContentBox.Resolve();
        EXPECT_NE(box, nullptr);
        return box->GetComponent<TutorialContentBox>()->panel->GetGameObject();
    }
    // Compares whole rectangles and not drawn shapes, so a round stick counts with its full
    // square.
    static void ExpectApart(engine::GameObject& a, engine::GameObject& b) {
        EXPECT_TRUE(engine::Rect::Intersect(WorldRect(a), WorldRect(b)).IsEmpty())
            << a.GetName() << " covers " << b.GetName();
    }

    // A home screen: currency chips, the next level's card with Play, the navigation bar.
    struct Home {
        engine::GameObject* Play = nullptr;
        engine::GameObject* ItemsTab = nullptr;
    };
    // The button callbacks are empty because these screens are only looked at, never pressed.
    // Everything but the background hangs under the safe-area root, so in portrait it moves in
    // with the insets.
    Home BuildHome() {
        const ThemeData& theme = Theme::Get();
        const float margin = theme.Spacing.ScreenMargin;
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene->GetScene(), "Canvas");
        UIFactory::Background(canvas.GetTransform());
        RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
        engine::HorizontalLayoutGroup& top = UIFactory::Row(safe, "TopBar");
        UIFactory::Place(RectOf(top), {0.5f, 1.0f}, {0.0f, -margin}, {0.0f, 0.0f});
        UIFactory::Chip(top.GetTransform(), "ChipStar", "⭐", "0");
        UIFactory::Chip(top.GetTransform(), "ChipEnergy", "⚡", "5", [] {});
        UIFactory::Chip(top.GetTransform(), "ChipGem", "💎", "6", [] {});
        RectTransform& card = UIFactory::Panel(safe, "LevelCard", PanelStyle::Card, {460.0f, 300.0f});
        UIFactory::Place(card, {0.5f, 0.5f}, {0.0f, -20.0f}, {460.0f, 300.0f});
        engine::Text& title = UIFactory::Label(card, "Title", "Level 2", TextSize::Heading, theme.Palette.TextDark);
        UIFactory::Place(RectOf(title), {0.5f, 1.0f}, {0.0f, -40.0f}, RectOf(title).GetSizeDelta());
        ButtonOptions play;
        play.Icon = "▶️";
        ThemedButton& button = UIFactory::Button(
            card, "BtnPlay", "Play", ButtonStyle::Primary, [] {}, play);
        UIFactory::Place(RectOf(button), {0.5f, 0.0f}, {0.0f, 50.0f}, RectOf(button).GetSizeDelta());
        RectTransform& nav = UIFactory::Panel(safe, "NavBar", PanelStyle::Card, {0.0f, 120.0f});
        // The anchors span the parent's full width, so the size's x is a difference and not a
        // width. With a margin of 20 in a parent 720 wide, -40 leaves a bar of 680.
        nav.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        nav.SetPivot({0.5f, 0.0f});
        nav.SetAnchoredPosition({0.0f, margin});
        nav.SetSizeDelta({-margin * 2.0f, 120.0f});
        engine::HorizontalLayoutGroup& tabs = UIFactory::Row(nav, "Tabs", theme.Spacing.SmallGap, false);
        RectOf(tabs).Stretch(8.0f, 16.0f, 8.0f, 8.0f);
        tabs.SetChildForceExpandWidth(true);
        Home home;
        // The literals decay to plain character pointers, which gives all the tuples one type even
        // though the names differ in length. The list needs that.
        for (const auto& [name, icon, label] :
             {std::tuple{"BtnShop", "🛒", "Shop"}, std::tuple{"BtnHeroes", "🧁", "Heroes"},
              std::tuple{"BtnMap", "🗺️", "Map"}, std::tuple{"BtnItems", "🎒", "Items"}}) {
            ButtonOptions options;
            options.Icon = icon;
            options.Size = {140.0f, 0.0f};
            options.Stacked = true;
            ThemedButton& tab = UIFactory::Button(
                tabs.GetTransform(), name, label, ButtonStyle::Light, [] {}, options);
            UIFactory::SetPreferredSize(tab.GetGameObject(), {140.0f, -1.0f});
            // Through string_view the text is compared. Two plain character pointers would be
            // compared by address.
            if (std::string_view(name) == "BtnItems") home.ItemsTab = &tab.GetGameObject();
        }
        home.Play = &button.GetGameObject();
        return home;
    }

    // A level as it starts: the ground, the goal at the top and the movement stick at the bottom.
    engine::GameObject& BuildLevel() {
        const ThemeData& theme = Theme::Get();
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene->GetScene(), "Canvas");
        engine::Image& ground = UIFactory::Background(canvas.GetTransform());
        ground.SetColor({0.56f, 0.82f, 0.42f, 1.0f});
        RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
        RectTransform& goal = UIFactory::Panel(safe, "Goal", PanelStyle::Chip, {260.0f, 72.0f});
        UIFactory::Place(goal, {0.5f, 1.0f}, {0.0f, -16.0f}, {260.0f, 72.0f});
        engine::Text& count =
            UIFactory::Label(goal, "Count", "🥕 0/3   ⏱ 60", TextSize::Body, theme.Palette.TextLight);
        RectOf(count).Stretch();
        // The two numbers are anchor fractions, so the icons spread out with either screen shape:
        // {0.3, 0.6} in a parent of 1280 by 720 is the point (384, 432).
        for (const auto& [emoji, x, y] : {std::tuple{"🥕", 0.3f, 0.6f}, std::tuple{"🥕", 0.7f, 0.45f},
                                          std::tuple{"🐲", 0.5f, 0.55f}, std::tuple{"🌳", 0.2f, 0.35f}}) {
            engine::Image& icon = UIFactory::Icon(canvas.GetTransform(), emoji, emoji, 72.0f);
            UIFactory::Place(RectOf(icon), {x, y}, {0.0f, 0.0f}, glm::vec2(72.0f));
        }
        engine::GameObject& stick = scene->GetScene().CreateUIObject("JoystickTutorParent", &safe.GetTransform());
        UIFactory::Place(RectOf(stick), {0.5f, 0.0f}, {0.0f, 40.0f}, glm::vec2(220.0f));
        engine::Image& pad = stick.AddComponent<engine::Image>();
        // A corner radius of half the side turns the square into a circle: 110 for the pad of 220,
        // and 48 for the knob of 96 below.
        ThemeSprites::ApplyRoundedRect(pad, 110.0f);
        pad.SetColor({1.0f, 1.0f, 1.0f, 0.35f});
        engine::GameObject& knob = scene->GetScene().CreateUIObject("Knob", &stick.GetTransform());
        UIFactory::Place(RectOf(knob), {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(96.0f));
        engine::Image& knobImage = knob.AddComponent<engine::Image>();
        ThemeSprites::ApplyRoundedRect(knobImage, 48.0f);
        knobImage.SetColor({1.0f, 1.0f, 1.0f, 0.85f});
        return stick;
    }

    // The window is owned here. The renderer is not: it is released through Renderer::Destroy, so
    // the pointer beside it must not be deleted.
    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
};

TEST_P(TutorialRender, TheIntroStoryPanels) {
    TutorialScene& story = TutorialScene::Build(scene->GetScene());
    // Panel one is up 2.5 s into the timeline, panel two 10.5 s in (the fade-in takes 0.5 s).
    Draw(180);
    // Makes sure the panel is fully shown before the picture is saved, so that the checks do not
    // pass on an invisible one.
    ASSERT_NEAR(story.GroupContent1->GetAlpha(), 1.0f, 1e-4f);
    Save("story_1");
    ExpectTidy(story.GetGameObject());
    ExpectInsideSafeArea(PanelOf(*story.GroupContent1));
    // At 60 frames a second, the first 180 frames are 3 s, or 2.5 s after the fade-in. These 480
    // add 8 s and reach 10.5 s.
    Draw(480);
    ASSERT_NEAR(story.GroupContent2->GetAlpha(), 1.0f, 1e-4f);
    Save("story_2");
    ExpectTidy(story.GetGameObject());
}

TEST_P(TutorialRender, TheHandAndAStoryOverTheHomeScreen) {
    const Home home = BuildHome();
    TutorialManager::IsTutorial = true;
    TutorialHand* hand = TutorialManager::SpawnTutorHand(true);
    ASSERT_NE(hand, nullptr);
    // Play sits mid-screen on the card, where a story panel could easily cover it, which the last
    // check of this part rules out.
    hand->PointAt(RectOf(*home.Play), [] {});
    TutorialManager::SetTutorialStory(0, "Your first booster is ready: tap Play and pick it before the level!", "");
    Draw(12);
    Save("home");
    ExpectTidy(*TutorialManager::CurrentContentBox);
    ExpectTidy(hand->GetGameObject());
    ExpectInsideSafeArea(StoryPanel());
    ExpectApart(StoryPanel(), *home.Play);

    // A tab at the bottom: the hand points down at it from above.
    TutorialManager::DisableTutorialStoryBox();
    hand->PointAt(RectOf(*home.ItemsTab), [] {});
    Draw(12);
    Save("home_tab");
    ExpectTidy(hand->GetGameObject());
    const engine::Rect icon = WorldRect(hand->GetTransform().Find("HandClick/Icon")->GetGameObject());
    // World y grows upwards, so a larger y is higher. An icon with its lower edge at 200 and a
    // height of 100 has its centre at 250, which must lie above the tab's centre.
    EXPECT_GT(icon.Y + icon.Height * 0.5f, TutorialHand::CentreOf(RectOf(*home.ItemsTab)).y)
        << "the hand hangs above the tab";
}

TEST_P(TutorialRender, TheJoystickHandAndItsStoryOverALevel) {
    engine::GameObject& stick = BuildLevel();
    TutorialManager::IsTutorial = true;
    // The stick is both the hand's parent and its target: the hand is created under it, then
    // placed on its centre. The null callback leaves the touches to the stick.
    TutorialHand* hand = TutorialManager::SpawnTutorHandJoystick(stick.GetTransform(), true);
    ASSERT_NE(hand, nullptr);
    TutorialManager::SetTutorialStory(0, "Touch the stick and drag to move Vorla. Eat the carrots!", "");
    hand->Initialized(TutorialHand::CentreOf(RectOf(stick)), nullptr);
    Draw(20);
    Save("level");
    ExpectTidy(*TutorialManager::CurrentContentBox);
    ExpectTidy(hand->GetGameObject());
    ExpectInsideSafeArea(StoryPanel());
    // The story tells the player to drag the stick, so its panel must leave the whole pad free.
    ExpectApart(StoryPanel(), stick);
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialRender,
                         ::testing::Values(Orientation{"landscape", LANDSCAPE, glm::vec4(0.0f)},
                                           Orientation{"portrait", PORTRAIT, PHONE_INSETS}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace kuvo::testing_tutorial

// Every themed widget on two screens a player would see (a home screen, and a level-complete
// popup over it), drawn at 1280×720 and at 720×1280 with a phone's notch and home bar, saved as
// PNGs in the build folder (tests/theme_gallery_*.png) for a person to look at, and checked
// for the faults that matter on a phone: small touch targets, text spilling out of its panel,
// widgets leaving the screen or the safe area, presses that don't show, square corners.
#include "SourcePaths.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ui/theme/ChipView.h"
#include "game/ui/theme/ProgressBarView.h"
#include "game/ui/theme/StarRowView.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace kuvo {
namespace {

using engine::RectTransform;

constexpr glm::ivec2 LANDSCAPE{1280, 720};
constexpr glm::ivec2 PORTRAIT{720, 1280};
// A phone held upright: a notch over the top 88 pixels and a home bar over the bottom 34.
constexpr glm::vec4 PHONE_INSETS{0.0f, 34.0f, 0.0f, 88.0f};

// The cast is unchecked, so the object must carry a RectTransform; every object passed here comes
// from UIFactory or is found on a canvas it built.
RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }
RectTransform& RectOf(engine::Component& component) { return RectOf(component.GetGameObject()); }

// Each test gets its own hidden window, renderer, theme and scene. A test builds its screens,
// picks a size with UseScreen, calls Draw, and after that saves, reads pixels or checks
// rectangles, since those all describe the last layout and frame drawn.
class ThemeGallery : public ::testing::Test {
protected:
    // The window comes first because the renderer needs its OpenGL context. A skip here leaves out
    // the test body, but TearDown still runs, with the renderer and scene null.
    void SetUp() override {
        engine::WindowSettings settings;
        settings.Title = "theme gallery";
        // The window can stay tiny because the pictures take their size from the renderer's frame
        // size, which UseScreen sets.
        settings.Width = 64;
        settings.Height = 64;
        settings.Hidden = true;
        settings.Resizable = false;
        window = engine::Window::Create(settings);
        if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
        renderer = engine::Renderer::Create(nullptr, LANDSCAPE);
        ASSERT_NE(renderer, nullptr);
        // Drops whatever theme an earlier test left, so that the look tested is the one in the
        // content folder.
        Theme::Reset();
        ASSERT_TRUE(Theme::Load(GAME_CONTENT_DIR)) << "the shipped theme reads without problems";
        renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        // Needs the renderer, and comes before the scene so that canvases are built against a
        // known screen size.
        UseScreen(LANDSCAPE, glm::vec4(0.0f));
        engine::EventSystem::Reset();
        scene = std::make_unique<testing_support::TestScene>();
    }

    // Undoes SetUp from the inside out: the scene's objects go while the renderer still exists,
    // and the renderer goes while the window's context still exists. Screen, EventSystem and Theme
    // hold state shared by the whole test program, so they are put back for the tests that follow.
    void TearDown() override {
        scene.reset();
        engine::EventSystem::Reset();
        engine::Screen::SetSafeAreaInsets(glm::vec4(0.0f));
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        Theme::Reset();
        // Still null when SetUp skipped for want of a window or the renderer could not be made;
        // then there is nothing to destroy.
        if (renderer != nullptr) engine::Renderer::Destroy();
        window.reset();
    }

    // The frame size and the Screen size must change together, or the layout would be made for one
    // size and drawn at another. Insets are left, bottom, right, top. The new size reaches the
    // widgets at the next Draw, which lays the canvases out again.
    void UseScreen(glm::ivec2 size, glm::vec4 insets) {
        renderer->SetFrameSize(size);
        engine::Screen::SetSize(size.x, size.y);
        engine::Screen::SetSafeAreaInsets(insets);
    }

    // Steps frames (presses ease in over a few), lays the canvases out and draws them.
    void Draw(int frames = 8) {
        // The order matters: stepping lets the event system and easing change the widgets, the
        // update then computes rectangles from that state, and drawing uses those rectangles.
        // RenderFrame finishes the frame that Save and PixelAt read.
        scene->StepFrames(frames);
        engine::UISystem::UpdateCanvases();
        engine::UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->RenderFrame();
    }

    // Writes the frame of the latest Draw. The assertion leaves Save when writing fails, so the
    // size is not asked of a file that isn't there; the calling test goes on.
    void Save(const std::string& name) {
        const std::string path = (std::filesystem::current_path() / name).string();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
        // PNG packs a picture of one flat colour into very little, so a floor on the file size
        // helps tell a drawn screen from an empty one.
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
    }

    // Takes a point in the coordinates WorldRect returns, with y growing upwards, and cuts off
    // fractions: x = 12.7 reads column 12.
    glm::u8vec4 PixelAt(glm::vec2 p) const { return renderer->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    static engine::Rect WorldRect(engine::GameObject& object) { return RectOf(object).GetWorldRect(); }
    // The path starts at a root object's name and goes down by child names, so renaming a widget
    // in BuildHome means changing the paths in the tests too.
    engine::GameObject& Find(std::string_view path) const {
        engine::GameObject* found = scene->GetScene().FindGameObject(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    // The home screen: currency chips across the top, the next level's card in the middle and
    // the navigation bar at the bottom, all anchored to the safe area.
    void BuildHome() {
        const ThemeData& theme = Theme::Get();
        const float margin = theme.Spacing.ScreenMargin;
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene->GetScene(), "Canvas");
        UIFactory::Background(canvas.GetTransform());
        RectTransform& safe = UIFactory::SafeAreaRoot(canvas);

        engine::HorizontalLayoutGroup& top = UIFactory::Row(safe, "TopBar");
        // Hangs from the middle of the safe area's top edge. The size passed is zero, so the row
        // has to grow to fit its chips; ExpectLayoutsNotSqueezed would fail on one that stayed at
        // zero.
        UIFactory::Place(RectOf(top), {0.5f, 1.0f}, {0.0f, -margin}, {0.0f, 0.0f});
        // The star chip gets no callback and the other two get an empty one, so both forms appear
        // in the pictures.
        UIFactory::Chip(top.GetTransform(), "ChipStar", "⭐", "42");
        UIFactory::Chip(top.GetTransform(), "ChipEnergy", "⚡", "5", [] {});
        UIFactory::Chip(top.GetTransform(), "ChipGem", "💎", "1,250", [] {});

        RectTransform& card = UIFactory::Panel(safe, "LevelCard", PanelStyle::Card, {560.0f, 470.0f});
        // Measured from the safe area's middle, the card reaches from 24 - 235 = -211 to 24 + 235
        // = 259 canvas units. The shift up moves it away from the navigation bar; ExpectApart
        // fails if the two meet.
        UIFactory::Place(card, {0.5f, 0.5f}, {0.0f, 24.0f}, {560.0f, 470.0f});
        engine::VerticalLayoutGroup& column = UIFactory::Column(card, "Content", -1.0f, false);
        // The groups built with a last argument of false are stretched over their parent by hand,
        // here and below; padding then keeps their children off the panel's border.
        RectOf(column).Stretch();
        column.SetPadding(UIFactory::PanelPadding(PanelStyle::Card));
        UIFactory::Label(column.GetTransform(), "Title", "Level 12", TextSize::Heading, theme.Palette.TextDark);
        UIFactory::StarRow(column.GetTransform(), "Stars", 2);
        engine::Text& goal = UIFactory::Label(column.GetTransform(), "Goal", "Eat 30 carrots before the time runs out!",
                                              TextSize::Body, theme.Palette.TextMuted);
        // Fixes the width the sentence may take, so that the goal is laid out within 480 units and
        // not at its full length on one line.
        UIFactory::SetPreferredSize(goal.GetGameObject(), {480.0f, -1.0f});
        ProgressBarView& bar = UIFactory::ProgressBar(column.GetTransform(), "Progress", 440.0f);
        // Fills 18 / 30 = 0.6 of the bar. The label is set apart from the progress, so the two
        // must be kept in step by hand.
        bar.SetProgress(18.0f, 30.0f);
        bar.SetLabel("18/30");
        ButtonOptions play;
        play.Icon = "▶️";
        // The zero is no real height: the button style supplies it, or ExpectTouchTargets would
        // fail.
        play.Size = {320.0f, 0.0f};
        UIFactory::Button(
            column.GetTransform(), "BtnPlay", "Play", ButtonStyle::Primary, [] {}, play);

        ButtonOptions settings;
        settings.Icon = "⚙️";
        ThemedButton& gear = UIFactory::Button(
            safe, "BtnSettings", "", ButtonStyle::Light, [] {}, settings);
        // Puts the gear under the chips at the right: down one margin, past the chips' height, and
        // down a second margin. A margin of 20 with chips 60 high would give -20 * 2 - 60 = -100.
        UIFactory::Place(RectOf(gear), {1.0f, 1.0f}, {-margin, -margin * 2.0f - theme.Chip.Height},
                         RectOf(gear).GetSizeDelta());

        RectTransform& nav = UIFactory::Panel(safe, "NavBar", PanelStyle::Card, {0.0f, 120.0f});
        // Anchored to both ends of the bottom edge, the bar follows the safe area's width, and its
        // size delta is added to that width. On a safe area 720 units wide with a margin of 20 it
        // becomes 720 - 40 = 680 wide. The pivot on its lower edge makes the position the gap
        // beneath it.
        nav.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        nav.SetPivot({0.5f, 0.0f});
        nav.SetAnchoredPosition({0.0f, margin});
        nav.SetSizeDelta({-margin * 2.0f, 120.0f});
        engine::HorizontalLayoutGroup& tabs = UIFactory::Row(nav, "Tabs", theme.Spacing.SmallGap, false);
        RectOf(tabs).Stretch();
        // The tabs sit close to the bar's edges, not a card's full padding in.
        const PanelStyleData& navLook = theme.GetPanel(PanelStyle::Card);
        engine::RectOffset edges;
        edges.left = edges.right = edges.top = navLook.BorderWidth + theme.Spacing.SmallGap;
        // The bottom needs more than the other sides because the panel's shade takes up ShadeDepth
        // along its lower edge.
        edges.bottom = navLook.BorderWidth + navLook.ShadeDepth + theme.Spacing.SmallGap;
        tabs.SetPadding(edges);
        // The tabs share out whatever width the bar has left, so they fill it in landscape as well
        // as in portrait.
        tabs.SetChildForceExpandWidth(true);
        const struct {
            const char* Name;
            const char* Icon;
            const char* Label;
        } TABS[] = {{"BtnShop", "🛒", "Shop"},
                    {"BtnHeroes", "🧁", "Heroes"},
                    {"BtnMap", "🗺️", "Map"},
                    {"BtnItems", "🎒", "Items"}};
        for (const auto& tab : TABS) {
            ButtonOptions options;
            options.Icon = tab.Icon;
            options.Size = {140.0f, 0.0f};
            options.Stacked = true;
            ThemedButton& button = UIFactory::Button(
                tabs.GetTransform(), tab.Name, tab.Label, ButtonStyle::Light, [] {}, options);
            // Four tabs ask for 4 * 140 = 560 units before gaps and padding. The bar must offer at
            // least that at its narrowest, which ExpectLayoutsNotSqueezed checks in portrait.
            UIFactory::SetPreferredSize(button.GetGameObject(), {140.0f, -1.0f});
        }
        ThemedButton* heroes = Find("Canvas/SafeArea/NavBar/Tabs/BtnHeroes").GetComponent<ThemedButton>();
        // PanelsHaveRoundCornersAndStatesReadAtAGlance relies on this tab being disabled when it
        // looks for a grey face.
        heroes->SetInteractable(false);  // locked until a later level
    }

    // The level-complete popup over the home screen.
    void BuildPopup() {
        // Adds a second root canvas and leaves the home screen in place, so the checks that walk
        // the scene's roots cover both screens from here on.
        const ThemeData& theme = Theme::Get();
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene->GetScene(), "PopupCanvas", 10);
        // Sits on the canvas and not under the safe area, so it can darken the strips behind the
        // notch and home bar too. It is added before the popup so that the popup is drawn over it.
        UIFactory::Dimmer(canvas.GetTransform());
        RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
        RectTransform& popup = UIFactory::Panel(safe, "Popup", PanelStyle::Popup, {600.0f, 630.0f});
        // Lowered by 16, the popup reaches 315 - 16 = 299 units above the middle and 331 below it,
        // which leaves more room above for the header that sticks out of its top.
        UIFactory::Place(popup, {0.5f, 0.5f}, {0.0f, -16.0f}, {600.0f, 630.0f});

        RectTransform& header = UIFactory::Panel(popup, "Header", PanelStyle::Header, {440.0f, 84.0f});
        UIFactory::Place(header, {0.5f, 1.0f}, {0.0f, 36.0f}, {440.0f, 84.0f});
        engine::Text& title =
            UIFactory::Label(header, "Title", "Level Complete!", TextSize::Heading, theme.Palette.TextLight);
        // Keeps the title off the shade along the header's lower edge, so it is centred on the
        // face and not on the whole rectangle.
        RectOf(title).Stretch(0.0f, theme.GetPanel(PanelStyle::Header).ShadeDepth, 0.0f, 0.0f);

        ButtonOptions close;
        close.Icon = "✖️";
        close.Size = glm::vec2(72.0f);
        // Half of the 72-unit side, which makes the button a circle. The size is given again in
        // Place below, so all three numbers change together.
        close.CornerRadius = 36.0f;
        ThemedButton& closeButton = UIFactory::Button(
            popup, "BtnClose", "", ButtonStyle::Danger, [] {}, close);
        UIFactory::Place(RectOf(closeButton), {1.0f, 1.0f}, {20.0f, 20.0f}, glm::vec2(72.0f));

        engine::VerticalLayoutGroup& column = UIFactory::Column(popup, "Content", theme.Spacing.Gap, false);
        RectOf(column).Stretch();
        engine::RectOffset inside = UIFactory::PanelPadding(PanelStyle::Popup);
        // The same 36 units by which the header is offset from the popup's top edge; move one and
        // the other has to follow.
        inside.top += 36.0f;  // below the header ribbon
        column.SetPadding(inside);
        UIFactory::StarRow(column.GetTransform(), "Stars", 2);

        engine::HorizontalLayoutGroup& score = UIFactory::Row(column.GetTransform(), "Score", theme.Spacing.SmallGap);
        UIFactory::Icon(score.GetTransform(), "Icon", "⭐", 56.0f);
        UIFactory::BigNumber(score.GetTransform(), "Value", "+150", theme.Palette.TextDark);

        // Of the 112 units of height, a reward's icon takes 56, which leaves 56 for the amount
        // written under it.
        RectTransform& rewards =
            UIFactory::Panel(column.GetTransform(), "Rewards", PanelStyle::Inset, {500.0f, 112.0f});
        engine::HorizontalLayoutGroup& items = UIFactory::Row(rewards, "Items", theme.Spacing.Gap * 2.0f, false);
        RectOf(items).Stretch();
        const struct {
            const char* Name;
            const char* Icon;
            const char* Amount;
        } REWARDS[] = {{"Gem", "💎", "x20"}, {"Energy", "⚡", "x2"}, {"Chest", "🎁", "x1"}};
        for (const auto& reward : REWARDS) {
            // No gap, so the amount sits directly under its icon and the two read as one item.
            engine::VerticalLayoutGroup& item = UIFactory::Column(items.GetTransform(), reward.Name, 0.0f);
            UIFactory::Icon(item.GetTransform(), "Icon", reward.Icon, 56.0f);
            UIFactory::Label(item.GetTransform(), "Amount", reward.Amount, TextSize::Body, theme.Palette.TextDark)
                .SetFontStyle(engine::FontStyle::Bold);
        }

        UIFactory::Label(column.GetTransform(), "ChestCaption", "Star chest", TextSize::Caption,
                         theme.Palette.TextMuted);
        ProgressBarView& chest = UIFactory::ProgressBar(column.GetTransform(), "StarChest", 460.0f);
        // Fills 7 / 10 = 0.7 of the bar, with the label matched by hand as on the home screen.
        chest.SetProgress(7.0f, 10.0f);
        chest.SetLabel("7/10");

        engine::HorizontalLayoutGroup& buttons = UIFactory::Row(column.GetTransform(), "Buttons");
        ButtonOptions replay;
        replay.Icon = "🔁";
        replay.Size = {230.0f, 0.0f};
        UIFactory::Button(
            buttons.GetTransform(), "BtnReplay", "Replay", ButtonStyle::Secondary, [] {}, replay);
        // The one button with a label and no icon, so the pictures show that layout too.
        ButtonOptions next;
        next.Size = {230.0f, 0.0f};
        UIFactory::Button(
            buttons.GetTransform(), "BtnNext", "Next", ButtonStyle::Primary, [] {}, next);
    }

    // Every button's touch rectangle at least the theme's minimum, in screen pixels at 1280×720.
    void ExpectTouchTargets() {
        // The minimum is compared with rectangles in screen pixels, so the tests call this at
        // 1280×720 and not at the sizes where the canvas may be scaled. The button's own object is
        // measured, not the Face drawn inside it. The 0.01 allows for float rounding.
        const float floor = Theme::Get().MinTouchSize;
        for (engine::GameObject* root : scene->GetScene().GetRootGameObjects()) {
            for (ThemedButton* button : root->GetComponentsInChildren<ThemedButton>()) {
                const engine::Rect r = WorldRect(button->GetGameObject());
                EXPECT_GE(r.Width, floor - 0.01f) << button->GetGameObject().GetName();
                EXPECT_GE(r.Height, floor - 0.01f) << button->GetGameObject().GetName();
            }
        }
    }

    // Every label's drawn text fits its own rectangle, and that rectangle lies inside the
    // picture it sits on (the nearest one above it: a button's face, a chip, a panel, a bar).
    void ExpectTextInsideItsPanels() {
        for (engine::GameObject* root : scene->GetScene().GetRootGameObjects()) {
            for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
                // An icon-only button is given an empty label, which has nothing to measure.
                if (text->GetText().empty()) continue;
                const std::string name = text->GetGameObject().GetName() + " \"" + text->GetText() + "\"";
                const engine::Rect own = WorldRect(text->GetGameObject());
                // The size comes from the last time the text was laid out, so a Draw must have
                // come after any change of text or screen.
                const glm::vec2 drawn = text->GetLastLayout().Size;
                EXPECT_LE(drawn.x, own.Width + 1.0f) << name << " is wider than its rectangle";
                EXPECT_LE(drawn.y, own.Height + 1.0f) << name << " is taller than its rectangle";
                engine::Transform* up = text->GetTransform().GetParent();
                // Climbs from the parent to the first ancestor with an Image. The level card's
                // title passes its column, which draws nothing, and is held against the card.
                while (up != nullptr && up->GetGameObject().GetComponent<engine::Image>() == nullptr)
                    up = up->GetParent();
                // With no picture above it, the text has been checked against its own rectangle
                // and has nothing more to fit.
                if (up == nullptr) continue;
                engine::GameObject& holder = up->GetGameObject();
                const engine::Rect outer = WorldRect(holder);
                EXPECT_GE(own.X, outer.X - 0.5f) << name << " leaves " << holder.GetName();
                EXPECT_LE(own.XMax(), outer.XMax() + 0.5f) << name << " leaves " << holder.GetName();
                EXPECT_GE(own.Y, outer.Y - 0.5f) << name << " leaves " << holder.GetName();
                EXPECT_LE(own.YMax(), outer.YMax() + 0.5f) << name << " leaves " << holder.GetName();
            }
        }
    }

    // No row or column is given less room than its children ask for (they would be squeezed
    // into each other or below their text).
    void ExpectLayoutsNotSqueezed() {
        for (engine::GameObject* root : scene->GetScene().GetRootGameObjects()) {
            // Asking for the shared base class finds rows and columns in one pass.
            for (auto* group : root->GetComponentsInChildren<engine::HorizontalOrVerticalLayoutGroup>()) {
                // The layout's own size, not the world rectangle, since a group's preferred size
                // is in the same units and unaffected by the canvas's scale. Axis 0 is the width
                // and axis 1 the height.
                const glm::vec2 size = RectOf(*group).GetSize();
                EXPECT_LE(group->GetPreferredSize(0), size.x + 0.5f)
                    << group->GetGameObject().GetName() << " is too narrow";
                EXPECT_LE(group->GetPreferredSize(1), size.y + 0.5f)
                    << group->GetGameObject().GetName() << " is too low";
            }
        }
    }

    // The widgets a screen places side by side on its safe area don't run into each other.
    void ExpectApart(std::string_view containerPath) {
        engine::Transform& container = Find(containerPath).GetTransform();
        std::vector<engine::GameObject*> placed;
        // Takes the direct children alone; what lies inside a card may overlap as its design
        // needs.
        for (int i = 0; i < container.GetChildCount(); ++i) placed.push_back(&container.GetChild(i)->GetGameObject());
        for (size_t a = 0; a < placed.size(); ++a) {
            // Starting at a + 1 tests each pair once and leaves out a widget against itself. The
            // four widgets BuildHome places make 6 pairs.
            for (size_t b = a + 1; b < placed.size(); ++b) {
                const engine::Rect overlap = engine::Rect::Intersect(WorldRect(*placed[a]), WorldRect(*placed[b]));
                EXPECT_TRUE(overlap.IsEmpty()) << placed[a]->GetName() << " runs into " << placed[b]->GetName();
            }
        }
    }

    // Every graphic on the screen, and everything under a safe-area root inside the safe area.
    void ExpectOnScreen() {
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::GetWidth()),
                                  static_cast<float>(engine::Screen::GetHeight())};
        // With the phone's insets on 720×1280 this runs from y = 34 to 1280 - 88 = 1192. With zero
        // insets it equals the whole screen.
        const engine::Rect safe = engine::Screen::GetSafeArea();
        for (engine::GameObject* root : scene->GetScene().GetRootGameObjects()) {
            for (engine::Graphic* graphic : root->GetComponentsInChildren<engine::Graphic>()) {
                engine::GameObject& object = graphic->GetGameObject();
                const engine::Rect r = WorldRect(object);
                bool underSafeArea = false;
                // Looks for the name on the object itself and on each ancestor. The name must
                // match the one UIFactory::SafeAreaRoot gives, or its widgets would be held to the
                // looser screen bounds. Backgrounds and dimmers hang outside it and may reach
                // under the notch.
                for (engine::Transform* up = &object.GetTransform(); up != nullptr; up = up->GetParent())
                    underSafeArea = underSafeArea || up->GetGameObject().GetName() == "SafeArea";
                const engine::Rect bounds = underSafeArea ? safe : screen;
                EXPECT_GE(r.X, bounds.X - 0.5f) << object.GetName();
                EXPECT_GE(r.Y, bounds.Y - 0.5f) << object.GetName();
                EXPECT_LE(r.XMax(), bounds.XMax() + 0.5f) << object.GetName();
                EXPECT_LE(r.YMax(), bounds.YMax() + 0.5f) << object.GetName();
            }
        }
    }

    std::unique_ptr<engine::Window> window;
    // Not owned through this pointer: TearDown releases it with Renderer::Destroy, and null tells
    // it there is nothing to release.
    engine::Renderer* renderer = nullptr;
    std::unique_ptr<testing_support::TestScene> scene;
};

// One scene goes through all the sizes without being rebuilt, so the checks also show that the
// widgets lay themselves out again when the screen changes.
TEST_F(ThemeGallery, HomeAndPopupHoldFromLandscapeToPortrait) {
    BuildHome();
    engine::GameObject& map = Find("Canvas/SafeArea/NavBar/Tabs/BtnMap");
    // Hold the map tab down, so the pictures show a pressed button beside the others.
    Draw(1);
    // The frame drawn just before gives the tab its rectangle, without which there is no centre to
    // press. The pointer is not lifted again, so the tab stays held for the later pictures.
    engine::EventSystem::InjectPointer(0, WorldRect(map).Center(), engine::EventSystem::PointerPhase::Down);
    Draw();
    Save("theme_gallery_home_1280x720.png");
    ExpectApart("Canvas/SafeArea");
    ExpectTouchTargets();
    ExpectTextInsideItsPanels();
    ExpectLayoutsNotSqueezed();
    ExpectOnScreen();

    // ExpectTouchTargets is left out in portrait, since its minimum is counted in pixels at
    // 1280×720.
    UseScreen(PORTRAIT, PHONE_INSETS);
    Draw();
    Save("theme_gallery_home_720x1280.png");
    ExpectApart("Canvas/SafeArea");
    ExpectTextInsideItsPanels();
    ExpectLayoutsNotSqueezed();
    ExpectOnScreen();

    // Added while the screen is still portrait, so the popup's first layout follows the switch
    // back to landscape.
    BuildPopup();
    UseScreen(LANDSCAPE, glm::vec4(0.0f));
    Draw();
    Save("theme_gallery_popup_1280x720.png");
    ExpectTouchTargets();
    ExpectTextInsideItsPanels();
    ExpectLayoutsNotSqueezed();
    ExpectOnScreen();

    UseScreen(PORTRAIT, PHONE_INSETS);
    Draw();
    Save("theme_gallery_popup_720x1280.png");
    ExpectTextInsideItsPanels();
    ExpectLayoutsNotSqueezed();
    ExpectOnScreen();

    // Between and beyond the two: a square window, and both orientations of a larger phone.
    for (const glm::ivec2 size : {glm::ivec2(1024, 1024), glm::ivec2(1920, 1080), glm::ivec2(1080, 1920)}) {
        // Adds the size to any failure message below, which would otherwise look the same for all
        // three.
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        UseScreen(size, glm::vec4(0.0f));
        Draw();
        Save("theme_gallery_popup_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        // Looks at the home screen under the popup, whose widgets must stay apart at these sizes
        // too.
        ExpectApart("Canvas/SafeArea");
        ExpectTextInsideItsPanels();
        ExpectLayoutsNotSqueezed();
        ExpectOnScreen();
    }
}

// Grey means the channels lie close together and are not dark. (150, 160, 170) passes with a
// spread of 20; a gold (255, 200, 60) fails with 195; (100, 100, 100) fails as too dark. White
// passes as well.
bool IsGreyish(glm::u8vec4 p) {
    const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
    return high - low < 40 && high > 120;
}

// Reads the same two screen points at rest, held and released. The points are worked out once,
// before the press, so they stay put while the face moves under them.
TEST_F(ThemeGallery, PressShowsOnScreen) {
    BuildHome();
    engine::GameObject& play = Find("Canvas/SafeArea/LevelCard/Content/BtnPlay");
    Draw();
    const engine::Rect face = WorldRect(Find("Canvas/SafeArea/LevelCard/Content/BtnPlay/Face"));
    // Just inside the face's left end, clear of the icon and label, and just under its top edge.
    const glm::vec2 body{face.X + 12.0f, face.Center().y};
    const glm::vec2 topEdge{face.Center().x, face.YMax() - 2.0f};
    const glm::u8vec4 bodyUp = PixelAt(body), topUp = PixelAt(topEdge);
    engine::EventSystem::InjectPointer(0, WorldRect(play).Center(), engine::EventSystem::PointerPhase::Down);
    Draw();
    const glm::u8vec4 bodyDown = PixelAt(body), topDown = PixelAt(topEdge);
    // The margin of 8 keeps a rounding difference from counting as a change: a green of 200 at
    // rest must fall to 191 or less.
    EXPECT_LT(bodyDown.g + 8, bodyUp.g) << "a pressed face is darker";
    EXPECT_NE(topDown, topUp) << "a pressed face sinks below its top edge";
    engine::EventSystem::InjectPointer(0, WorldRect(play).Center(), engine::EventSystem::PointerPhase::Up);
    Draw();
    // Compared exactly, so the release must have eased out completely within the frames Draw
    // steps.
    EXPECT_EQ(PixelAt(body), bodyUp);
    EXPECT_EQ(PixelAt(topEdge), topUp);
}

TEST_F(ThemeGallery, PanelsHaveRoundCornersAndStatesReadAtAGlance) {
    BuildHome();
    Draw();
    const engine::Rect card = WorldRect(Find("Canvas/SafeArea/LevelCard"));
    // Taken 6 pixels outside the card's top left corner, close enough for the background there to
    // match what a cut corner lets through.
    const glm::u8vec4 background = PixelAt({card.X - 6.0f, card.YMax() + 6.0f});
    // This point lies inside the card's rectangle, so a square corner would show the border here.
    // The next sample, on the same side at half height, proves that the border does reach the edge
    // where it is straight.
    EXPECT_EQ(PixelAt({card.X + 1.0f, card.YMax() - 1.5f}), background) << "the corner is cut round";
    const glm::u8vec4 edge = PixelAt({card.X + 2.0f, card.Center().y});
    EXPECT_NE(edge, background) << "the straight edge is drawn to the rectangle's side";
    // Theme colours run from 0 to 1 and pixels from 0 to 255. The tolerance of 3 takes up rounding
    // and blending.
    const glm::vec4 border = Theme::Get().GetPanel(PanelStyle::Card).Border * 255.0f;
    EXPECT_NEAR(edge.r, border.r, 3.0f);
    EXPECT_NEAR(edge.g, border.g, 3.0f);

    const engine::Rect locked = WorldRect(Find("Canvas/SafeArea/NavBar/Tabs/BtnHeroes/Face"));
    // Close to the left end of the face, clear of the icon and label in its middle.
    EXPECT_TRUE(IsGreyish(PixelAt({locked.X + 8.0f, locked.Center().y}))) << "a disabled button is grey";
    // BuildHome asks for 2 stars, so Star1 is earned and Star3 is not.
    const engine::Rect gold = WorldRect(Find("Canvas/SafeArea/LevelCard/Content/Stars/Star1"));
    const engine::Rect grey = WorldRect(Find("Canvas/SafeArea/LevelCard/Content/Stars/Star3"));
    const glm::u8vec4 earned = PixelAt(gold.Center()), unearned = PixelAt(grey.Center());
    EXPECT_TRUE(earned.r > 200 && earned.g > 150 && earned.b < 120) << "an earned star is gold";
    EXPECT_TRUE(IsGreyish(unearned)) << "an unearned star is grey";
}

}  // namespace
}  // namespace kuvo

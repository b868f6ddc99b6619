// The currency chips drawn as a home screen's top bar shows them, at 1280×720 and at 720×1280
// with a phone's notch: full energy, the refill wait, and an unlimited-energy period. The PNGs
// (tests/currency_chips_*.png in the build folder) are for a person to look at; the test checks
// that the chips stay apart, inside the safe area, and keep their number, wait and icons inside
// their pill.
#include "SourcePaths.h"

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/economy/screens/CurrencyChips.h"
#include "game/economy/screens/CurrencyHUDs.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/UIFactory.h"
#include "tests/game/economy/EconomyFixture.h"

#include <filesystem>

namespace economy_test {
namespace {

using engine::Rect;
using engine::RectTransform;

// The cast is unchecked, so pass only objects whose transform really is a RectTransform.
RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

// The slack applies to each side and absorbs rounding in the layout: with the default, an inner
// left edge at -0.4 against an outer one at 0 passes, and one at -0.6 fails.
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack &&
           inner.X + inner.Width <= outer.X + outer.Width + slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + slack;
}

// The comparisons are strict, so pills that merely touch don't overlap: if one spans x 0 to 100
// and the next starts at 100, the test 100 < 100 is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

// Draws through a real renderer behind a hidden window. A test sets its balances, calls Build,
// then DrawAndCheck, which relies on the safe-area root that Build leaves in safe.
class CurrencyChipsRender : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        engine::WindowSettings settings;
        settings.Title = "currency chips";
        settings.Width = 64;
        settings.Height = 64;
        settings.Hidden = true;
        settings.Resizable = false;
        window = engine::Window::Create(settings);
        // The skip returns from SetUp before the renderer exists, but gtest still runs TearDown,
        // hence the null check there.
        if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
        // Needs the OpenGL context that came with the window. The frame has a size of its own, so
        // the 64×64 window doesn't set the size of the picture.
        renderer = engine::Renderer::Create(nullptr, {1280, 720});
        ASSERT_NE(renderer, nullptr);
        Theme::Reset();
        ASSERT_TRUE(Theme::Load(GAME_CONTENT_DIR));
        engine::EventSystem::Reset();
    }
    void TearDown() override {
        engine::EventSystem::Reset();
        // Insets and size are global to the process; without these resets the phone layout of one
        // test would carry over into the next.
        engine::Screen::SetSafeAreaInsets(glm::vec4(0.0f));
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        EconomyFixture::TearDown();
        Theme::Reset();
        // The renderer goes before the window, because its resources belong to the window's OpenGL
        // context.
        if (renderer != nullptr) engine::Renderer::Destroy();
        window.reset();
    }

    // Gives the frame and the screen the same size before the canvas is made, so the picture and
    // the rectangles checked later agree.
    void Build(glm::ivec2 size, glm::vec4 insets) {
        renderer->SetFrameSize(size);
        engine::Screen::SetSize(size.x, size.y);
        engine::Screen::SetSafeAreaInsets(insets);
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene->GetScene(), "Canvas");
        UIFactory::Background(canvas.GetTransform());
        safe = &UIFactory::SafeAreaRoot(canvas);
        engine::HorizontalLayoutGroup& chips = AddCurrencyChips(*safe);
        const float margin = Theme::Get().Spacing.ScreenMargin;
        // Pins the row to the middle of the safe area's top edge; the negative y moves it down by
        // the screen margin.
        UIFactory::Place(RectOf(chips.GetGameObject()), {0.5f, 1.0f}, {0.0f, -margin}, {0.0f, 0.0f});
    }

    void DrawAndCheck(const std::string& file) {
        // Lets the chips start and finish counting, so the picture and the width check see the
        // final text.
        StepSeconds(0.5f);
        // Updating and drawing come before the measuring, because the checks below read world
        // rectangles and the last text layout.
        engine::UISystem::UpdateCanvases();
        engine::UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->RenderFrame();
        const std::string path = (std::filesystem::current_path() / file).string();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));

        const Rect area = safe->GetWorldRect();
        std::vector<Rect> pills;
        for (const char* name : {"StarHUD", "EnergyHUD", "GemHUD"}) {
            engine::GameObject* pill =
                scene->GetScene().FindGameObject(std::string("Canvas/SafeArea/CurrencyChips/") + name);
            ASSERT_NE(pill, nullptr) << name;
            const Rect r = RectOf(*pill).GetWorldRect();
            EXPECT_TRUE(Inside(r, area)) << file << ": " << name << " leaves the safe area";
            for (engine::Text* text : pill->GetComponentsInChildren<engine::Text>()) {
                const std::string label = file + ": " + name + "/" + text->GetGameObject().GetName();
                const Rect box = RectOf(text->GetGameObject()).GetWorldRect();
                EXPECT_TRUE(Inside(box, r)) << label << " leaves its pill";
                // Text can run wider than its own box, so a box inside the pill isn't enough; the
                // laid-out width is compared too, with one pixel for rounding.
                EXPECT_LE(text->GetLastLayout().Size.x, box.Width + 1.0f) << label << " is wider than its room";
            }
            // Comparing with the pills already seen covers each pair once: energy against star,
            // then gem against both.
            for (const Rect& other : pills) EXPECT_FALSE(Overlap(r, other)) << file << ": " << name << " overlaps";
            pills.push_back(r);
        }
    }

    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
    RectTransform* safe = nullptr;
};

TEST_F(CurrencyChipsRender, FullEnergyInLandscape) {
    Currency(CurrencyItemType::Star).Amount = 1234;
    // Large enough for the short form, whereas 1234 stars are written out.
    Currency(CurrencyItemType::Gem).Amount = 250000;
    SetEnergy(5, 300.0f, now);
    Build({1280, 720}, glm::vec4(0.0f));
    DrawAndCheck("currency_chips_full.png");
}

TEST_F(CurrencyChipsRender, RefillWaitOnAPhoneHeldUpright) {
    Currency(CurrencyItemType::Star).Amount = 87;
    Currency(CurrencyItemType::Gem).Amount = 1500000;
    SetEnergy(2, 184.0f, now);
    Build({720, 1280}, {0.0f, 34.0f, 0.0f, 88.0f});
    DrawAndCheck("currency_chips_refill.png");
    auto* energy =
        scene->GetScene().FindGameObject("Canvas/SafeArea/CurrencyChips/EnergyHUD")->GetComponent<EnergyHUD>();
    // 184 s is 3 × 60 + 4; the half second stepped in DrawAndCheck hasn't changed the text.
    EXPECT_EQ(energy->GetShownCountdown(), "03:04");
}

TEST_F(CurrencyChipsRender, UnlimitedPeriod) {
    SetEnergy(0, 100.0f, now);
    Build({1280, 720}, glm::vec4(0.0f));
    // 7200 s is 120 minutes and the text has no hours, so this also tries the pill's room with
    // three-digit minutes.
    GameFeatureManager::CreateIn(scene->GetScene()).AddEnergyTimerFearure(2 * 3600.0f);
    DrawAndCheck("currency_chips_unlimited.png");
    auto* energy =
        scene->GetScene().FindGameObject("Canvas/SafeArea/CurrencyChips/EnergyHUD")->GetComponent<EnergyHUD>();
    EXPECT_TRUE(energy->IsInfiniteShown());
}

}  // namespace
}  // namespace economy_test

// The home screen drawn as a player sees it, on a landscape window that is then resized to a
// phone held upright, a square and a tall phone: pictures saved in the build folder
// (tests/home_*.png) for a person to look at, and the faults that resizing brings checked: a
// control off the screen, the page buttons over a level, a map wider than its limit.
#include "engine/driver/CanvasElements.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/missions/screens/MapScrollingHandler.h"
#include "tests/game/level/FlowFixture.h"

#include <filesystem>
#include <string>

namespace kuvo::flow_test {
namespace {

class HomeScreenRenderTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        engine::WindowSettings settings;
        settings.Title = "home render";
        settings.Width = 64;
        settings.Height = 64;
        settings.Hidden = true;
        settings.Resizable = false;
        window = engine::Window::Create(settings);
        if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
        renderer = engine::Renderer::Create(nullptr, {1280, 720});
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        FlowFixture::TearDown();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        if (renderer != nullptr) engine::Renderer::Destroy();
        window.reset();
    }

    void Resize(glm::ivec2 size) {
        renderer->SetFrameSize(size);
        engine::Screen::SetSize(size.x, size.y);
        Step(3);  // the canvases and the safe area follow in the frames after
    }
    void Draw(const std::string& name) {
        engine::UISystem::UpdateCanvases();
        engine::UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->RenderFrame();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame((std::filesystem::current_path() / name).string()));
    }

    // Everything a finger can press is whole on the screen, and the page buttons cover no level.
    void ExpectLaidOut(glm::ivec2 size) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
        std::vector<engine::Rect> points, buttons;
        for (const engine::CanvasElement& element : engine::CanvasElements::FindReachable()) {
            const engine::Rect r = element.ScreenRect;
            if (element.Path.find("/Points/") != std::string::npos) {
                points.push_back(r);
                continue;  // the map scrolls: a level may stand half out of view
            }
            EXPECT_TRUE(r.X >= -0.5f && r.Y >= -0.5f && r.XMax() <= screen.Width + 0.5f &&
                        r.YMax() <= screen.Height + 0.5f)
                << element.Path << " leaves the screen";
            if (element.Path.find("MapPage/Btn") != std::string::npos) buttons.push_back(r);
        }
        EXPECT_GE(points.size(), 4u) << "a good part of the page is in view";
        EXPECT_FALSE(buttons.empty());
        for (const engine::Rect& button : buttons)
            for (const engine::Rect& point : points)
                EXPECT_TRUE(engine::Rect::Intersect(button, point).IsEmpty()) << "a page button covers a level";
        const auto* content = MapScrollingHandler::Instance()->rtfmContentScrolling.Resolve();
        EXPECT_LE(content->GetSize().x * content->GetLocalScale().x, MapScrollingHandler::MAX_MAP_WIDTH + 0.5f)
            << "the map's width in canvas units";
    }

    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
};

TEST_F(HomeScreenRenderTest, TheMapHoldsAsTheWindowIsResized) {
    engine::Screen::SetSize(1280, 720);
    MakeHost();
    SkipTutorial();
    Boot();
    MapRecord().MaxLevelReached = 5;
    MapRecord().GetLevelDBByIdLevel(1)->StarReceived = 3;
    MapRecord().GetLevelDBByIdLevel(2)->StarReceived = 2;
    MapRecord().GetLevelDBByIdLevel(3)->StarReceived = 1;
    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsCoverShowing(); }, 400));
    ASSERT_NE(MapScrollingHandler::Instance(), nullptr);

    for (const glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{720, 1280}, glm::ivec2{1024, 1024},
                                  glm::ivec2{1080, 1920}, glm::ivec2{1920, 1080}}) {
        Resize(size);
        Draw("home_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        ExpectLaidOut(size);
    }
}

}  // namespace
}  // namespace kuvo::flow_test

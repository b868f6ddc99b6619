// Draws a built level from above and saves the picture in the build folder
// (tests/level_render.png) for a person to look at.
#include "MapBuildFixture.h"
#include "SourcePaths.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPass.h"
#include "game/level/MapColor.h"
#include "game/level/MapManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kuvo {
namespace {

// Builds one shipped level in a headless scene, renders a single frame through a hidden window and
// checks the pixel at its centre. The level data comes from the content folder's JSON, the build
// fixture turns it into scene objects, and the world pass draws them when the renderer runs its
// frame. The window has to exist before the renderer, and the test is skipped where no window can
// be made.
TEST(LevelRender, SavesAPictureOfABuiltLevel) {
    engine::WindowSettings settings;
    settings.Title = "level render test";
    settings.Width = 540;
    settings.Height = 960;
    settings.Hidden = true;
    settings.Resizable = false;
    auto window = engine::Window::Create(settings);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
    engine::Renderer* renderer = engine::Renderer::Create(nullptr, {settings.Width, settings.Height});
    ASSERT_NE(renderer, nullptr);
    {
        // The pass captures this object by reference, so no frame may be rendered after the block
        // ends. The block also lets the scene go before the renderer is destroyed below.
        engine::WorldPass world;
        renderer->AddPass(engine::WORLD_PASS, [&world](engine::Renderer& r) { world.Draw(r); });

        std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
        std::ostringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(MapManager::LoadFromText(text.str(), "levels.json"));
        const IMap* level = MapManager::GetMap(5);  // the first boss map
        ASSERT_NE(level, nullptr);

        MapBuildFixture f;
        engine::GameObject& cameraObject = f.scene.AddObject("Main Camera");
        cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetFieldOfView(60.0f);
        camera.SetFarClipPlane(200.0f);
        camera.SetBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});
        cameraObject.GetTransform().SetPosition({0.0f, 26.0f, -16.0f});
        // With +z forward, the view meets the ground about 26 / tan(58°) = 16.2 units ahead, so at
        // z = -16 + 16.2, close to the origin.
        cameraObject.GetTransform().SetRotation(glm::angleAxis(glm::radians(58.0f), glm::vec3(1, 0, 0)));
        ASSERT_TRUE(f.Build(*level));

        renderer->RenderFrame();
        const std::string path = (std::filesystem::current_path() / "level_render.png").string();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);

        // The ground of the level's set fills the middle of the picture.
        const engine::Color ground = *ParseMapColor(f.assets->GetTileSetting(level->Tile)->texture);
        const glm::u8vec4 middle = renderer->ReadPixel(settings.Width / 2, settings.Height / 2);
        const float brightness = (middle.r + middle.g + middle.b) / 3.0f;
        // The background colour averages about 27 of 255 and has more blue than green, so a frame
        // showing nothing but background fails both checks.
        EXPECT_GT(brightness, 40.0f);
        EXPECT_GT(middle.g, middle.b) << "grass-green ground expected, colour " << ground.g;
    }
    engine::Renderer::Destroy();
}

}  // namespace
}  // namespace kuvo

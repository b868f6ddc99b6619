// Draws a boss level in play at 1280x720 -- its creatures from their real templates, the player,
// a boss chasing it with its range on the ground, and the arrows towards the bosses out of view
// -- and saves the picture in the build folder (tests/creatures_level.png) for a person to look at.
#include "../../level/MapBuildFixture.h"
#include "SourcePaths.h"

#include "engine/messaging/Messenger.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/UISystem.h"
#include "game/actors/ActorTemplates.h"
#include "game/actors/enemy/CreatureTemplates.h"
#include "game/actors/enemy/Enemy.h"
#include "game/actors/input/IInputReader.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/level/GamePlayManager.h"
#include "game/level/MapManager.h"
#include "game/level/MapNavigationController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <sstream>

namespace kuvo {
namespace {

// The player stands still: the picture needs no keyboard.
class StillInput final : public IInputReader {
public:
    glm::vec2 GetDirection() const override { return {0.0f, 0.0f}; }
    void EnablePlayerActions() override {}
};

TEST(CreatureRender, SavesAPictureOfABossLevelInPlay) {
    engine::WindowSettings settings;
    settings.Title = "creature render test";
    settings.Width = 1280;
    settings.Height = 720;
    settings.Hidden = true;
    settings.Resizable = false;
    auto window = engine::Window::Create(settings);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
    engine::Renderer* renderer = engine::Renderer::Create(nullptr, {settings.Width, settings.Height});
    ASSERT_NE(renderer, nullptr);
    {
        engine::WorldPass world;
        renderer->AddPass(engine::WORLD_PASS, [&world](engine::Renderer& r) { world.Draw(r); });
        renderer->AddPass(engine::CANVAS_PASS, [](engine::Renderer& r) { engine::UISystem::DrawCanvases(r.GetCanvas()); });

        std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
        std::ostringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(MapManager::LoadFromText(text.str(), "levels.json"));
        const IMap* level = MapManager::GetMap(40);  // the level with the most bosses
        ASSERT_NE(level, nullptr);

        PhysicsSettings::Defaults().Apply();
        MapBuildFixture f;
        GameSettings::SetCurrent(&*f.settings);
        RegisterActorTemplates();
        RegisterCreatureTemplates();   // the real creatures in place of the fixture's stand-ins
        RegisterMapNavigation();
        GamePlayManager::gameState = GameState::Start;
        GamePlayManager::LevelDictTarget.Clear();
        engine::GameObject& cameraObject = f.scene.AddObject("Main Camera");
        cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetFieldOfView(50.0f);
        camera.SetFarClipPlane(200.0f);
        camera.SetBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});
        auto& manager = f.scene.AddObject("GamePlayManager").AddComponent<GamePlayManager>();
        MapNavigationController& arrows = BuildMapNavigation(f.scene.GetScene());
        engine::Subscription targets = f.map->onEnemyTarget.AddListener(
            [](const CharacterSetting& c, const ISetting& s, engine::Transform& t) { GamePlayManager::SetEnemyTarget(c, s, t); });

        engine::GameObject* playerObject = engine::Instantiate(PLAYER_CHARACTER_TEMPLATE);
        ASSERT_NE(playerObject, nullptr);
        auto* player = playerObject->GetComponent<PlayerController>();
        player->input = std::make_shared<StillInput>();
        player->InitializePlayer(*f.settings->GetCharacterSetting(CharacterItemType::Vorla));
        player->immortal = true;
        manager.SetPlayer(*player);
        f.map->player = engine::Handle<engine::Transform>(&player->GetTransform());
        ASSERT_TRUE(f.Build(*level));
        arrows.Initialize();
        ASSERT_FALSE(Enemy::All().empty());

        // One boss comes close enough to chase the player; the others stay where the map put them.
        Enemy& chaser = *Enemy::All().front();
        const glm::vec3 p = player->GetTransform().GetPosition();
        chaser.GetTransform().SetPosition(p + glm::vec3(2.4f, 0.0f, 1.0f));
        ISetting grown = chaser.GetSetting();   // a level of this boss bigger than the starting player
        grown.Size = std::max(grown.Size, 4.0f);
        grown.Range = std::max(grown.Range, 10.0f);
        chaser.InitializeEnemy(grown);
        cameraObject.GetTransform().SetPosition(p + glm::vec3(0.0f, 15.0f, -13.0f));
        cameraObject.GetTransform().SetRotation(glm::angleAxis(glm::radians(48.0f), glm::vec3(1, 0, 0)));
        engine::Messenger::Broadcast(MessageKeys::GAME_START);
        ASSERT_TRUE(f.scene.GetHost().StepUntil([&] { return chaser.GetStateName() == "chase"; }, 300)) << chaser.GetStateName();
        f.scene.StepFrames(12);

        engine::UISystem::UpdateCanvases();
        renderer->RenderFrame();
        const std::string path = (std::filesystem::current_path() / "creatures_level.png").string();
        ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        EXPECT_FALSE(arrows.BossArrows().empty()) << "the other bosses are out of view";

        GameSettings::SetCurrent(nullptr);
        GamePlayManager::gameState = GameState::None;
        GamePlayManager::LevelDictTarget.Clear();
    }
    engine::Renderer::Destroy();
}

}  // namespace
}  // namespace kuvo

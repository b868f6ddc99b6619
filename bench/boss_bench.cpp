// The boss AI of the shipped level with the most bosses: every boss ticking its detector and
// state machine, and every navigation agent steering along its path, for one 0.02 s frame. The
// player circles the middle of the map, so bosses idle, wander and chase. Nothing is drawn; the
// rest of the frame (physics, the player, the camera) is in the player's frame benchmark.
#include "SourcePaths.h"

#include "engine/host/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/messaging/Messenger.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/actors/ActorTemplates.h"
#include "game/actors/enemy/CreatureTemplates.h"
#include "game/actors/enemy/Enemy.h"
#include "game/actors/enemy/PlayerDetector.h"
#include "game/actors/input/IInputReader.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/level/GamePlayManager.h"
#include "game/level/MapController.h"
#include "game/level/MapManager.h"
#include "game/level/MapTemplates.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace kuvo {
namespace {

// Stands in for a human player: the direction turns steadily, whatever the game does.
class CircleInput final : public IInputReader {
public:
    // Each call turns the direction by 0.01 radians, so a full circle takes about 628 calls. The
    // pace follows the number of calls, not time: at one call per 0.02 s frame, a circle lasts
    // about 12.6 s.
    glm::vec2 GetDirection() const override {
        const float a = static_cast<float>(++frames) * 0.01f;
        return {std::cos(a), std::sin(a)};
    }
    void EnablePlayerActions() override {}

private:
    // Mutable because GetDirection is const in the interface but has to count its own calls.
    mutable int64_t frames = 0;
};

// Sums amounts, not entries: an area listing one boss with amount 3 and another with amount 1 adds
// 4.
int BossCount(const IMap& map) {
    int n = 0;
    for (const MapArea& area : map.MapAreas)
        for (const MapBoss& boss : area.Bosses) n += boss.Amount;
    return n;
}

// Builds the chosen level in a headless host, runs it until the bosses are active, then times only
// the AI calls. The set-up order matters: settings and templates come before the objects made from
// them, and the map and its bosses before the player. A failed step skips the benchmark with an
// error instead of timing an empty scene.
void BM_BossAIFrameOnBossiestLevel(benchmark::State& state) {
    engine::HeadlessHostOptions options;
    options.FixedDelta = 0.02f;
    options.OpenPreferences = false;
    engine::HeadlessHost host(options);
    engine::SceneManager::RegisterScene("BossBench", [](engine::Scene&) {});
    host.Boot("BossBench");
    engine::Physics::ResetSettings();
    PhysicsSettings::Defaults().Apply();
    std::optional<GameSettings> settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
    std::optional<MapAssetSetting> assets = MapAssetSetting::LoadFrom(GAME_CONTENT_DIR);
    std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
    std::ostringstream text;
    // A levels.json that can't be opened leaves text empty, and LoadFromText is left to judge
    // that.
    text << file.rdbuf();
    if (!settings || !assets || !MapManager::LoadFromText(text.str(), "levels.json")) {
        state.SkipWithError("shipped content did not load");
        return;
    }
    const IMap* level = nullptr;
    // Most bosses wins, and area breaks a tie: with 3 bosses each, 30 x 60 (1800) beats 40 x 40
    // (1600). Both comparisons are strict, so the earlier map stays when the two are equal in
    // everything.
    for (const IMap& map : MapManager::ListMaps())
        if (level == nullptr || BossCount(map) > BossCount(*level) ||
            (BossCount(map) == BossCount(*level) && map.Width * map.Height > level->Width * level->Height))
            level = &map;
    GameSettings::SetCurrent(&*settings);
    RegisterMapTemplates(*assets);
    RegisterActorTemplates();
    RegisterCreatureTemplates();

    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    scene.CreateGameObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
    // One frame passes before the map is made, so that the pool manager has had its start-up.
    host.StepFrame();
    auto& map = scene.CreateGameObject("Map").AddComponent<MapController>();
    map.mapAssetSetting = &*assets;
    map.gameSettings = &*settings;
    auto& surface = scene.CreateGameObject("NavMeshSurface").AddComponent<engine::NavMeshSurface>();
    surface.SetObstacleLayers(engine::LayerMask::GetMask({PhysicsSettings::OBSTACLE_LAYER}));
    map.navMeshSurface = engine::Handle<engine::NavMeshSurface>(&surface);
    GamePlayManager::LevelDictTarget.Clear();
    if (!map.BuildImmediately(*level)) {
        state.SkipWithError("the map did not build");
        return;
    }
    map.SpawnBoss();
    // The wait grows with the map: a level of five areas gets seven frames. The bosses must exist
    // by the check on Enemy::All() below.
    host.StepFrames(static_cast<int>(level->MapAreas.size()) + 2);
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.AddComponent<engine::Camera>();
    auto& manager = scene.CreateGameObject("GamePlayManager").AddComponent<GamePlayManager>();

    engine::GameObject* object = engine::Instantiate(PLAYER_CHARACTER_TEMPLATE);
    auto* player = object != nullptr ? object->GetComponent<PlayerController>() : nullptr;
    if (player == nullptr || Enemy::All().empty()) {
        state.SkipWithError("the player or the bosses were not made");
        return;
    }
    // Set before InitializePlayer, so the player has its input from the start.
    player->input = std::make_shared<CircleInput>();
    player->InitializePlayer(*settings->GetCharacterSetting(CharacterItemType::Vorla));
    // The bosses may attack for as long as the benchmark runs, and a dead player would change what
    // is being measured.
    player->immortal = true;
    manager.SetPlayer(*player);
    GamePlayManager::gameState = GameState::Start;
    // One boss starts beside the player, so the frame holds a chase with a path to follow.
    Enemy::All().front()->GetTransform().SetPosition(player->GetTransform().GetPosition() + glm::vec3(2.0f, 0.0f, 1.0f));
    engine::Messenger::Broadcast(MessageKeys::GAME_START);
    // At 0.02 s a frame this is 3 s of game time, enough for the bosses to leave their starting
    // states before timing begins.
    host.StepFrames(150);

    for (auto _ : state) {
        // Each boss refreshes its detector before its state machine runs, so the state is chosen
        // on this frame's detection. The agents tick once after all the bosses, and so steer by
        // the destinations just set. The host is not stepped in this loop, which keeps the rest of
        // the frame out of the timing.
        for (Enemy* boss : Enemy::All()) {
            boss->playerDetector->Update();
            boss->Update();
        }
        engine::NavMeshAgent::TickAll(0.02f);
    }

    // Counts the states as the last iteration left them, to show what mix of work was timed. Two
    // chasing and five idle bosses would give a summary like " 2 Chase 5 Idle": the map sorts by
    // name, and the leading space follows the label's colon.
    std::map<std::string, int> states;
    for (const Enemy* boss : Enemy::All()) ++states[std::string(boss->GetStateName())];
    std::string summary;
    for (const auto& [name, count] : states) summary += fmt::format(" {} {}", count, name);
    state.SetLabel(fmt::format("level {} ({} x {}), {} bosses:{}", level->Index, level->Width, level->Height,
                               Enemy::All().size(), summary));
    // These are statics that outlive the function. The current settings point at a local, so they
    // must be cleared before it goes out of scope.
    GamePlayManager::gameState = GameState::None;
    GamePlayManager::LevelDictTarget.Clear();
    GameSettings::SetCurrent(nullptr);
    engine::Physics::ResetSettings();
}
BENCHMARK(BM_BossAIFrameOnBossiestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kuvo

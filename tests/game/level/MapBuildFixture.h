#pragma once
// A headless game scene with a map controller wired to the shipped settings, for building
// levels: stand-in creature templates, a navigation surface, and a record of every creature
// the build registers as a level target.
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/MapController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/MapTemplates.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include "SourcePaths.h"

namespace kuvo {

struct PlacedCreature {
    const CharacterSetting* character;
    float size;
    engine::Handle<engine::Transform> transform;
};

class MapBuildFixture {
public:
    MapBuildFixture() {
        settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
        assets = MapAssetSetting::LoadFrom(GAME_CONTENT_DIR);
        if (engine::LayerMask::NameToLayer(OBSTACLE_LAYER) < 0) engine::LayerMask::SetLayerName(9, OBSTACLE_LAYER);
        RegisterMapTemplates(*assets);
        // Creatures stand in for the actors' own templates: a look and nothing else.
        for (const char* name : {"EnemyCharacter", "BossCharacter"})
            engine::Templates::Register(name, [](engine::GameObject& root) {
                root.AddComponent<engine::SpriteRenderer>();
            });
        scene.AddObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
        scene.StepFrames(1);   // the manager builds its factories when it starts
        engine::GameObject& root = scene.AddObject("MapController");
        map = &root.AddComponent<MapController>();
        map->mapAssetSetting = &*assets;
        map->gameSettings = &*settings;
        surface = &scene.AddObject("NavMeshSurface").AddComponent<engine::NavMeshSurface>();
        surface->SetObstacleLayers(engine::LayerMask::GetMask({OBSTACLE_LAYER}));
        map->navMeshSurface = engine::Handle<engine::NavMeshSurface>(surface);
        enemyTargets = map->onEnemyTarget.AddListener([this](const CharacterSetting& c, const ISetting& stats, engine::Transform& t) {
            placed.push_back({&c, stats.Size, engine::Handle<engine::Transform>(t)});
        });
        bossCreations = map->onBossCreated.AddListener([this](engine::GameObject&, const ISetting&) { ++bossesCreated; });
    }

    // Builds the map and its bosses; false when the build did not report within the frames.
    bool Build(const IMap& level, int maxFrames = 600) {
        std::optional<bool> result;
        map->InitializeMap(level, [&](bool ok) { result = ok; });
        if (!scene.GetHost().StepUntil([&] { return result.has_value(); }, maxFrames) || !*result) return false;
        map->SpawnBoss();
        scene.StepFrames(static_cast<int>(level.MapAreas.size()) + 2);
        return scene.GetHost().StepUntil([&] { return !map->IsBuildingNavmesh(); }, maxFrames);
    }

    std::map<std::string, int> CountPlaced(bool bosses) const {
        std::map<std::string, int> out;
        for (const PlacedCreature& p : placed) {
            if (p.character->isBoss() != bosses) continue;
            out[std::string(bosses ? EnumName(p.character->GetBossType()) : EnumName(p.character->GetEnemyType()))]++;
        }
        return out;
    }

    testing_support::TestScene scene;
    std::optional<GameSettings> settings;
    std::optional<MapAssetSetting> assets;
    MapController* map = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    std::vector<PlacedCreature> placed;
    int bossesCreated = 0;
    engine::Subscription enemyTargets;
    engine::Subscription bossCreations;
};

}  // namespace kuvo

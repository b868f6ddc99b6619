/*
 * Builds levels in a test scene and checks what MapController leaves behind: grid sizes, the
 * border ring, obstacles, creatures, the navigation mesh and its answers about positions. The
 * usual path is to fill in an IMap, run it through MapBuildFixture, and then read the grid, the
 * areas or the fixture's list of placed creatures. NavMesh, Messenger and MapManager are reached
 * through static calls, so their state is shared rather than owned by one fixture. Tile and
 * ObjectAutoDisable are also driven directly, and the last suite builds the levels of levels.json,
 * loaded once for the whole suite.
 */
#include "MapBuildFixture.h"
#include "SourcePaths.h"

#include "engine/core/Random.h"
#include "engine/messaging/Messenger.h"
#include "engine/nav/NavMesh.h"
#include "game/core/events/MessageKeys.h"
#include "game/level/LevelListValidator.h"
#include "game/level/MapColor.h"
#include "game/level/MapManager.h"
#include "game/level/ObjectAutoDisable.h"
#include "tests/support/ExpectLog.h"

#include <fstream>
#include <set>
#include <sstream>

namespace kuvo {
namespace {

// Areas and targets stay at their defaults, so tests that need obstacles or creatures assign
// MapAreas to the result before they build it.
IMap PlainMap(int w, int h) {
    IMap map;
    map.Index = 1;
    map.Width = w;
    map.Height = h;
    map.Time = 60;
    return map;
}

// Matches by object name among the children of each border tile's spawn point, without descending
// further. A border cell that has no tile adds nothing, so a gap in the ring shows up as a low
// total and not as a crash.
int CountBorderObstacles(const MapBuildFixture& f) {
    int count = 0;
    for (MapCell* cell : f.map->GetGrid()->BorderTiles)
        if (Tile* tile = cell->GetValue())
            for (engine::Transform* child : tile->GetSpawnPoint()->GetChildren())
                count += child->GetGameObject().GetName() == BORDER_TEMPLATE ? 1 : 0;
    return count;
}

TEST(MapController, BuildsTheGridRingAndZoneOfA20By30Map) {
    MapBuildFixture f;
    const IMap map = PlainMap(20, 30);
    ASSERT_TRUE(f.Build(map));
    const MapGrid& grid = *f.map->GetGrid();
    // Two border cells on each side turn 20 x 30 into 24 x 34, and the origin at minus half of
    // that centres the grid on the world origin. The ground list holds only the inner 20 * 30 =
    // 600 cells; the ring is the remainder, 24 * 34 - 600 = 216.
    EXPECT_EQ(grid.GetWidth(), 24);
    EXPECT_EQ(grid.GetHeight(), 34);
    EXPECT_EQ(grid.GetOrigin(), glm::vec3(-12, 0, -17));
    EXPECT_EQ(f.map->ListGridObjectTile.size(), 600u);
    EXPECT_EQ(grid.BorderTiles.size(), 216u);
    EXPECT_EQ(CountBorderObstacles(f), 2 * 216);
    const MapGrid& zone = *f.map->GetZoneGrid();
    // The zone grid reaches 10 cells beyond the map on each side: 20 + 2 * 10 = 40 and 30 + 2 * 10
    // = 50. It is centred in the same way, hence the origin at -20 and -25.
    EXPECT_EQ(zone.GetWidth(), 40);
    EXPECT_EQ(zone.GetHeight(), 50);
    EXPECT_EQ(zone.GetOrigin(), glm::vec3(-20, 0, -25));
    ASSERT_EQ(zone.CornerPositions.size(), 4u);

    // Border obstacles draw from the near corner back: order height - x - y.
    auto orderAt = [&](int x, int y) {
        Tile* tile = grid.GetValue(x, y)->GetValue();
        return tile->GetPlacedObject()->GetComponentInChildren<engine::SpriteRenderer>(true)->GetSortingOrder();
    };
    // The height in the formula is the grid's 34, not the map's 30. The far corner therefore ends
    // up negative, at -22.
    EXPECT_EQ(orderAt(0, 0), 34);
    EXPECT_EQ(orderAt(23, 33), 34 - 23 - 33);
    for (MapCell* cell : grid.BorderTiles) {
        const float s = cell->GetValue()->GetPlacedObject()->GetTransform().GetLocalScale().x;
        EXPECT_GE(s, 1.2f);
        EXPECT_LE(s, 1.4f);
    }
}

TEST(MapController, ImmediateBuildMakesTheSameMap) {
    IMap map = PlainMap(24, 30);
    // Each MapArea lists its obstacles, then its enemies, then its bosses. The first number of an
    // entry is the amount, so this area asks for 2 rocks, 4 trees, 6 carrots and 2 tomatoes.
    map.MapAreas = {MapArea{{ObstacleLayer{LayerType::Breakable, ObstacleTile::RockV2, 2, 1},
                             ObstacleLayer{LayerType::Breakable, ObstacleTile::TreeV1, 4, 1}},
                            {MapEnemy{EnemyType::Carrot, 6, 1}, MapEnemy{EnemyType::Tomato, 2, 4}},
                            {}},
                    MapArea{{}, {MapEnemy{EnemyType::Corn, 5, 2}}, {}}};
    // Holds plain counts and no pointers into the scene, so it stays valid after the fixture it
    // was taken from is gone. Positions are left out; two builds are the same here when their
    // totals agree.
    struct Summary {
        size_t ground, zoneSquares;
        int borders;
        std::map<std::string, int> enemies;
        // The defaulted comparison covers every member, so a field added to Summary is compared
        // without further changes.
        bool operator==(const Summary&) const = default;
    };
    auto summarise = [](const MapBuildFixture& f) {
        return Summary{f.map->ListGridObjectTile.size(), f.map->GetZoneGrid()->BorderSquareTiles.size(),
                       CountBorderObstacles(f), f.CountPlaced(false)};
    };
    Summary spread;
    {
        MapBuildFixture f;  // one host at a time
        ASSERT_TRUE(f.Build(map));
        spread = summarise(f);
    }
    MapBuildFixture f;
    // This path has to finish inside the one call: the map, the mesh and the counts are checked
    // straight after it, with no frames stepped in between.
    ASSERT_TRUE(f.map->BuildImmediately(map));
    EXPECT_TRUE(f.map->IsBuilt());
    EXPECT_TRUE(engine::NavMesh::HasMesh());
    EXPECT_TRUE(summarise(f) == spread);
    // Guards the comparison above, which two builds without any creatures would also pass.
    EXPECT_EQ(spread.enemies["Tomato"], 2);
}

TEST(MapController, GeometryAnswers) {
    MapBuildFixture f;
    ASSERT_TRUE(f.Build(PlainMap(20, 30)));
    // Cells follow from the origin of the 24 x 34 grid: x + 12 and z + 17, rounded down. For
    // example (7.9, 12.9) gives 19.9 and 29.9, so cell (19, 29). The points at 4, 19 and 20 mark
    // the edges of the accepted columns: 4 and 19 pass, while 20 is already too close to the
    // border.
    struct Case {
        glm::vec3 p;
        bool boss;
    } cases[] = {
        {{0.0f, 0, 0.0f}, true},       // cell (12, 17)
        {{-10.5f, 0, -15.5f}, false},  // cell (1, 1)
        {{9.5f, 0, 0.5f}, false},      // cell (21, 17)
        {{-8.0f, 0, -13.0f}, true},    // cell (4, 4)
        {{7.9f, 0, 12.9f}, true},      // cell (19, 29)
        {{8.0f, 0, 0.0f}, false},      // cell (20, 17)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.z);
        EXPECT_EQ(f.map->IsValidBossPosition(c.p), c.boss);
    }
    EXPECT_FLOAT_EQ(f.map->GetBorderCameraOffsetX(0.5f, 2), 3.0f);
    EXPECT_FLOAT_EQ(f.map->GetBorderCameraOffsetX(-0.5f, 2), 6.0f);
    EXPECT_FLOAT_EQ(f.map->GetBorderCameraOffsetY(5), 19.0f);
    // Both distances are 2 less than the map's own size, 20 - 2 and 30 - 2, and don't include the
    // border cells.
    EXPECT_FLOAT_EQ(f.map->GetMapWidthDistance(), 18.0f);
    EXPECT_FLOAT_EQ(f.map->GetMapHeightDistance(), 28.0f);
    // Sizes round up to the next of 1, 2, 4 and 6, and 6 is also the ceiling. A size of 3 takes 4
    // cells a side, 4.5 takes 6, and 25 still takes 6.
    struct Bucket {
        float size;
        int bucket;
    } buckets[] = {{0.5f, 1}, {1, 1}, {1.5f, 2}, {2, 2}, {3, 4}, {4, 4}, {4.5f, 6}, {25, 6}};
    for (const Bucket& b : buckets) EXPECT_EQ(MapController::GetTileSize(b.size), b.bucket) << b.size;
    EXPECT_EQ(MapController::MapBorderLand::GetRange(20, false), 0);
    EXPECT_EQ(MapController::MapBorderLand::GetRange(31, true), 5);
}

TEST(MapController, LandStripsMoveOutOnWideMaps) {
    MapBuildFixture f;
    // Registers a strip with the controller at a chosen position. This has to happen before Build,
    // since the build is what moves and colours the strips.
    auto strip = [&](MapController::LandSide side, glm::vec3 at) {
        engine::GameObject& o = f.scene.AddObject("Strip");
        o.GetTransform().SetLocalPosition(at);
        f.map->BorderLands.push_back({side, engine::Handle<engine::RenderComponent>(
                                                o.AddComponent<engine::MeshRenderer>(engine::MeshType::Plane))});
        return &o.GetTransform();
    };
    engine::Transform* right = strip(MapController::LandSide::Right, {10, 0, 0});
    engine::Transform* top = strip(MapController::LandSide::Top, {0, 0, 12});
    IMap map = PlainMap(31, 20);
    map.BorderTile = BorderTile::Forest;
    ASSERT_TRUE(f.Build(map));
    // The map is 31 wide, which gives a range of 5, so the right strip goes from 10 to 15. The
    // height is only 20, so the top strip keeps its place.
    EXPECT_EQ(right->GetLocalPosition(), glm::vec3(15, 0, 0));
    EXPECT_EQ(top->GetLocalPosition(), glm::vec3(0, 0, 12));
    EXPECT_EQ(right->GetGameObject().GetComponent<engine::MeshRenderer>()->GetColor(),
              *ParseMapColor(f.assets->GetEnvLayerSetting(BorderTile::Forest)->VerticleSprite));
}

TEST(MapController, MissingSettingsFailTheBuildAtOnce) {
    MapBuildFixture f;
    f.map->mapAssetSetting = nullptr;
    // Starts out empty so that a callback which never ran can be told from one that reported
    // false. No frames are stepped, so the callback must run before InitializeMap returns.
    std::optional<bool> result;
    f.map->InitializeMap(PlainMap(20, 20), [&](bool ok) { result = ok; });
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

// Single-cell obstacle groups place their decor; multi-cell objects keep clear of the player.
class PlacementRules : public testing::TestWithParam<int> {};

TEST_P(PlacementRules, DecorPerWidthAndClearanceOfBigObjects) {
    {
        const int width = GetParam();
        MapBuildFixture f;
        IMap map = PlainMap(width, 30);
        // The bush group asks for no obstacles at all, which shows that decor depends on the group
        // and the map width and not on the amount. RockV3 and the tomatoes are the multi-cell
        // objects.
        map.MapAreas = {MapArea{{ObstacleLayer{LayerType::Breakable, ObstacleTile::TreeV1, 3, 1},
                                 ObstacleLayer{LayerType::Breakable, ObstacleTile::BushV1, 0, 1},
                                 ObstacleLayer{LayerType::Breakable, ObstacleTile::RockV3, 2, 1}},
                                {MapEnemy{EnemyType::Carrot, 5, 1}, MapEnemy{EnemyType::Tomato, 3, 6}},
                                {}}};
        ASSERT_TRUE(f.Build(map));
        const auto& area = *f.map->GetAreas().front();
        ASSERT_EQ(area.ListGameObstacle.size(), 3u);
        // The widths of the suite sit at the band edges: 30 is the last with 5, 31 the first with
        // 6, and 41 the first with 8.
        const int decor = width <= 30 ? 5 : width <= 40 ? 6 : 8;
        EXPECT_EQ(area.ListGameObstacle[0].PlacedObstacles, 3);
        EXPECT_EQ(area.ListGameObstacle[0].PlacedDecor, decor);
        EXPECT_EQ(area.ListGameObstacle[1].PlacedObstacles, 0);
        EXPECT_EQ(area.ListGameObstacle[1].PlacedDecor, decor);
        EXPECT_EQ(area.ListGameObstacle[2].PlacedObstacles, 2);
        EXPECT_EQ(f.CountPlaced(false)["Carrot"], 5);
        EXPECT_EQ(f.CountPlaced(false)["Tomato"], 3);
        for (const PlacedCreature& p : f.placed) {
            engine::Transform* t = p.transform.Resolve();
            ASSERT_NE(t, nullptr);
            const glm::vec3 at = t->GetPosition();
            // Big objects must keep their centre farther from the world origin than the clearance.
            // Small ones may stand close to the player, just not within half a cell of the origin
            // on both axes at once.
            if (p.size > 2.0f)
                EXPECT_GT(glm::length(at), MapController::PLAYER_CLEARANCE);
            else
                EXPECT_FALSE(std::abs(at.x) <= 0.5f && std::abs(at.z) <= 0.5f) << "on the player's start";
        }
        // Every placed object stands in its own cell: no cell left Empty under a creature or obstacle.
        int states[4] = {0, 0, 0, 0};
        for (MapCell* cell : f.map->ListGridObjectTile) states[static_cast<int>(cell->GetValue()->GetTileState())]++;
        // Two single-cell groups contribute decor, trees and bushes. The rocks add none, or this
        // count would be higher.
        EXPECT_EQ(states[static_cast<int>(TileState::Layer)], 2 * decor);
        // 3 trees, 2 rocks of 4 x 4, 3 tomatoes of 4 x 4 (first cell of each counted as a footprint).
        EXPECT_EQ(states[static_cast<int>(TileState::Obstacle)], 3 + 2 * 16 + 3 * 16);
        // Only the carrots count as Enemy. The tomatoes' cells are in the Obstacle total of 3 + 32
        // + 48 = 83, which would also come out lower if two footprints overlapped.
        EXPECT_EQ(states[static_cast<int>(TileState::Enemy)], 5);
    }
}

// 5 decor objects per single-cell group up to 30 cells wide, 6 up to 40, 8 beyond.
INSTANTIATE_TEST_SUITE_P(Widths, PlacementRules, testing::Values(30, 31, 41));

TEST(MapController, TooFewCellsPlaceWhatFits) {
    MapBuildFixture f;
    IMap map = PlainMap(6, 6);
    map.MapAreas = {MapArea{
        {ObstacleLayer{LayerType::Breakable, ObstacleTile::RockV1, 6, 1}}, {MapEnemy{EnemyType::Carrot, 4, 1}}, {}}};
    map.Targets = {ITarget{TargetType::Enemy, "Carrot", 4}, ITarget{TargetType::Boss, "Boar", 1}};
    // Both expectations are set up before the build that logs the messages. The first leaves out
    // how many carrots the map holds, because that depends on the free cells worked out below.
    // Unmet targets are logged but don't fail the build.
    testing_support::ExpectLog unmet(engine::LogLevel::Error, "asks for 4 Carrot but its map holds");
    testing_support::ExpectLog noBoss(engine::LogLevel::Error, "asks for 1 Boar but its map holds 0");
    ASSERT_TRUE(f.Build(map));
    // The capacity is asked for the grid, not the map: 6 cells plus 2 border cells on each side
    // make 10. Only the first quarter counts, since the level has a single area.
    const int free = ComputeMapCapacity(10, 10).FreeCells[0];
    // The area wants 6 rocks, 5 decor and 4 carrots, 15 cells in all. If that ever fitted, the
    // test would no longer show a shortage.
    ASSERT_LT(free, 6 + 5 + 4);
    const auto& area = *f.map->GetAreas().front();
    // Cells are handed out in a fixed order: obstacles, then decor, then creatures. With 12 free
    // cells that would be 6, 5 and 1; with 3 it would be 3, 0 and 0.
    const int obstacles = std::min(6, free);
    const int decor = std::min(5, free - obstacles);
    EXPECT_EQ(area.ListGameObstacle[0].PlacedObstacles, obstacles);
    EXPECT_EQ(area.ListGameObstacle[0].PlacedDecor, decor);
    EXPECT_EQ(area.ListMapEnemy[0].Placed, std::min(4, free - obstacles - decor));
}

TEST(MapController, BrokenObstacleReopensThePathAfterTheRebuild) {
    MapBuildFixture f;
    IMap map = PlainMap(16, 16);
    map.MapAreas = {MapArea{{ObstacleLayer{LayerType::Breakable, ObstacleTile::RockV3, 1, 1}}, {}, {}}};
    ASSERT_TRUE(f.Build(map));
    // The 4 x 4 rock stands somewhere; its centre is off the mesh while it stands.
    engine::GameObject* rock = nullptr;
    for (MapCell* cell : f.map->ListGridObjectTile)
        if (engine::GameObject* o = cell->GetValue()->GetPlacedObject();
            o != nullptr && o->GetName() == OBSTACLE_TEMPLATE)
            rock = o;
    ASSERT_NE(rock, nullptr);
    const glm::vec3 centre = rock->GetTransform().GetPosition();
    // The search radius of 0.3 is far below the rock's half width of 2, so open ground beside the
    // rock can't satisfy the query by mistake.
    EXPECT_FALSE(engine::NavMesh::SamplePosition(centre, 0.3f, engine::NavMesh::ALL_AREAS).has_value());

    // Breaking it leaves its tiles at Obstacle; only the rebuild opens the ground.
    // One rebuild while it still stands, to see what a rebuild changes.
    const uint64_t before = engine::NavMesh::GetVersion();
    engine::Messenger::Broadcast(MessageKeys::NAVMESH_SURFACE_CHANGE);
    ASSERT_TRUE(f.scene.GetHost().StepUntil([&] { return !f.map->IsBuildingNavmesh(); }, 300));
    // How far the version moves in one rebuild is measured and not assumed to be 1, so the final
    // check can count rebuilds.
    const uint64_t perRebuild = engine::NavMesh::GetVersion() - before;
    EXPECT_FALSE(engine::NavMesh::SamplePosition(centre, 0.3f, engine::NavMesh::ALL_AREAS).has_value());

    // Hiding the object stands in for breaking it. The version is read again afterwards, so the
    // earlier rebuild isn't counted.
    rock->SetActive(false);
    const uint64_t meshes = engine::NavMesh::GetVersion();
    engine::Messenger::Broadcast(MessageKeys::NAVMESH_SURFACE_CHANGE);
    engine::Messenger::Broadcast(MessageKeys::NAVMESH_SURFACE_CHANGE);  // waits for the first
    EXPECT_TRUE(f.map->IsBuildingNavmesh());
    // The controller must report that it is building until the queued request is done too. If it
    // went idle between the two, the wait would stop early and the version check would see one
    // rebuild.
    ASSERT_TRUE(f.scene.GetHost().StepUntil([&] { return !f.map->IsBuildingNavmesh(); }, 300));
    EXPECT_TRUE(engine::NavMesh::SamplePosition(centre, 0.3f, engine::NavMesh::ALL_AREAS).has_value());
    EXPECT_EQ(engine::NavMesh::GetVersion() - meshes, 2 * perRebuild);  // both ran, one after the other
}

TEST(Tile, CreatureScaleDecorAndPoolReturn) {
    MapBuildFixture f;
    ASSERT_TRUE(f.Build(PlainMap(16, 16)));
    Tile* tile = f.map->GetGrid()->GetValue(5, 5)->GetValue();
    // The scale is the square root of the size, but never below 1: 4 gives 2 and 6.25 gives 2.5,
    // while 0.5 stays at 1 instead of about 0.71. The two sizes above 1 are drawn one order
    // higher.
    struct Case {
        float size;
        float scale;
        int order;
    } cases[] = {{4.0f, 2.0f, 12}, {1.0f, 1.0f, 11}, {0.5f, 1.0f, 11}, {6.25f, 2.5f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ISetting stats;
        stats.Size = c.size;
        // The same tile receives all four creatures in turn, so GetCreature must return the newest
        // one each time.
        tile->SetEnemy(EnemyType::Carrot, stats);
        engine::GameObject* creature = tile->GetCreature();
        ASSERT_NE(creature, nullptr);
        EXPECT_FLOAT_EQ(creature->GetTransform().GetLocalScale().x, c.scale);
        EXPECT_EQ(creature->GetComponent<engine::SpriteRenderer>()->GetSortingOrder(), c.order);
        EXPECT_EQ(creature->GetComponent<engine::SpriteRenderer>()->GetSprite().GetSource(),
                  f.settings->GetEnemySetting(EnemyType::Carrot)->Icon);
        EXPECT_EQ(tile->GetTileState(), TileState::Enemy);
    }
    // A tile carrying only a creature returns nothing when it goes.
    tile->GetGameObject().SetActive(false);
    EXPECT_NE(tile->GetCreature(), nullptr);

    Tile* decorTile = f.map->GetGrid()->GetValue(6, 6)->GetValue();
    std::set<float> scales;
    // The layer setting is picked at random, so the draw is repeated until both scales can be
    // expected to appear. Any scale other than 2 and 3 would fail the comparison as well.
    for (int i = 0; i < 30; ++i) {
        decorTile->SetLayerTile(f.assets->GetRandomLayerSetting(BorderTile::Land));
        scales.insert(decorTile->GetPlacedObject()->GetTransform().GetLocalScale().x);
    }
    EXPECT_EQ(scales, (std::set<float>{2.0f, 3.0f}));
    // Kept before the tile is switched off, because the tile forgets its placed object at that
    // moment.
    engine::GameObject* decor = decorTile->GetPlacedObject();
    decorTile->GetGameObject().SetActive(false);
    EXPECT_FALSE(decor->IsActiveSelf());  // handed back to its pool
    EXPECT_EQ(decorTile->GetPlacedObject(), nullptr);

    // A multi-cell obstacle takes its setting's footprint whatever size is asked.
    Tile* rockTile = f.map->GetGrid()->GetValue(8, 8)->GetValue();
    rockTile->SetLayerObstacle(f.assets->GetObstacleSetting(ObstacleTile::RockV3), glm::vec3(1, 0, 1), 7.0f);
    EXPECT_FLOAT_EQ(rockTile->GetPlacedObject()->GetTransform().GetLocalScale().x,
                    f.assets->GetObstacleSetting(ObstacleTile::RockV3)->GetDefaultSize());
}

TEST(ObjectAutoDisable, HidesAfterItsLifeTimeAndRestartsOnEnable) {
    testing_support::TestScene scene;
    auto& effect = scene.Add<ObjectAutoDisable>();
    // The component is switched off while its fields are set, so the enable below starts a life
    // with the new values.
    effect.GetGameObject().SetActive(false);
    effect.lifeType = ObjectAutoDisable::LifeType::Manual;
    effect.lifeTime = 2.0f;
    effect.GetGameObject().SetActive(true);
    scene.StepFrames(60);                     // 1 s
    effect.GetGameObject().SetActive(false);  // the old wait ends here
    effect.GetGameObject().SetActive(true);
    // A wait left over from the first enable would end 2 s after it, only 1 s after the re-enable,
    // and the object would already be hidden here. The 40 further frames bring the new life to 130
    // frames, about 2.2 s, past its 2 s limit.
    scene.StepFrames(90);  // 1.5 s after the re-enable
    EXPECT_TRUE(effect.GetGameObject().IsActiveSelf());
    scene.StepFrames(40);
    EXPECT_FALSE(effect.GetGameObject().IsActiveSelf());

    auto& doomed = scene.Add<ObjectAutoDisable>();
    doomed.GetGameObject().SetActive(false);  // its first life began when it was added
    doomed.lifeType = ObjectAutoDisable::LifeType::AutoDestroy;
    doomed.lifeTime = 0.5f;
    doomed.GetGameObject().SetActive(true);
    // The handle is taken while the object lives. Once it is destroyed the reference may not be
    // used, but the handle can still be asked and resolves to null. 40 frames are about 0.67 s,
    // past the 0.5 s life.
    engine::Handle<engine::GameObject> handle(doomed.GetGameObject());
    scene.StepFrames(40);
    EXPECT_EQ(handle.Resolve(), nullptr);
}

// ---- Every shipped level ----

class ShippedLevel : public testing::TestWithParam<int> {
protected:
    // Runs once before the first level of the suite and leaves the list in MapManager, where the
    // tests look up their level by number. Loading here means the suite doesn't rely on what
    // earlier tests left there.
    static void SetUpTestSuite() {
        std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
        std::ostringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(MapManager::LoadFromText(text.str(), "levels.json"));
    }
};

TEST_P(ShippedLevel, BuildsAndPlacesEnoughForItsTargets) {
    const IMap* level = MapManager::GetMap(GetParam());
    ASSERT_NE(level, nullptr);
    MapBuildFixture f;
    ASSERT_TRUE(f.Build(*level));
    EXPECT_TRUE(engine::NavMesh::HasMesh());
    const auto enemies = f.CountPlaced(false);
    const auto bosses = f.CountPlaced(true);
    for (const ITarget& target : level->Targets) {
        SCOPED_TRACE(target.Type);
        // Enemies and bosses are counted in separate maps keyed by name, so the target's kind
        // decides where to look. A name that was never placed counts as 0.
        const auto& placed = target.targetType == TargetType::Boss ? bosses : enemies;
        auto it = placed.find(target.Type);
        EXPECT_GE(it == placed.end() ? 0 : it->second, target.Amount);
    }
    // Every group placed all it asked for: the level is as authored.
    for (const auto& area : f.map->GetAreas()) {
        for (const auto& o : area->ListGameObstacle)
            EXPECT_EQ(o.PlacedObstacles, o.Amount) << EnumName(o.obstacleData.obstacleTile);
        for (const auto& e : area->ListMapEnemy) EXPECT_EQ(e.Placed, e.Amount) << EnumName(e.enemyType);
        for (const auto& b : area->ListMapBoss) EXPECT_EQ(b.Placed, b.Amount) << EnumName(b.bossType);
    }
    // The boss count must match the sum over all boss names: two names placed once and twice would
    // make 3. A level without bosses expects 0.
    EXPECT_EQ(
        f.bossesCreated, bosses.empty() ? 0 : [&] {
            int n = 0;
            for (auto& [k, v] : bosses) n += v;
            return n;
        }());
}

// The end of the range is exclusive, so this covers levels 1 to 40.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, testing::Range(1, 41));

}  // namespace
}  // namespace kuvo

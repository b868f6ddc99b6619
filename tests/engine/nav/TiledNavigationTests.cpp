// What a mesh made of tiles could get wrong: paths and agents across many tile borders, obstacles
// over a border or wider than a tile, and updates that must rebuild the touched tiles and no more.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestScene.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using testing_support::TestScene;

namespace {

constexpr int OBSTACLE_LAYER = 9;
constexpr float TILE = 4.0f;  // 16 cells of 0.25 m

// A 40 by 40 m ground from -20 to 20 in 4 m tiles: borders at every multiple of 4.
class TiledNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavMesh::Clear();
        surface = &scene.AddObject("Ground").AddComponent<NavMeshSurface>();
        surface->SetSize({40.0f, 0.0f, 40.0f});
        surface->SetObstacleLayers(1u << OBSTACLE_LAYER);
        surface->SetAgentRadius(0.4f);
        surface->SetTileSize(TILE);
    }
    void TearDown() override { NavMesh::Clear(); }

    GameObject& AddBox(glm::vec3 at, glm::vec3 size, float yawDegrees = 0.0f) {
        GameObject& box = scene.AddObject("Wall");
        box.SetLayer(OBSTACLE_LAYER);
        box.GetTransform().SetPosition(at);
        box.GetTransform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
        box.AddComponent<BoxCollider>().SetSize(size);
        return box;
    }
    static bool Walkable(float x, float z, float within = 0.05f) {
        return NavMesh::SamplePosition({x, 0.0f, z}, within, NavMesh::ALL_AREAS).has_value();
    }
    static NavMeshPathStatus Path(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) {
        return NavMesh::CalculatePath(from, to, NavMesh::ALL_AREAS, corners);
    }
    // The mesh's reference of every tile; a rebuilt tile gets a new one.
    static std::vector<uint32_t> TileRefs() {
        std::vector<uint32_t> refs;
        const dtNavMesh* mesh = NavMesh::GetMesh();
        for (int ty = 0; ty < 10; ++ty)
            for (int tx = 0; tx < 10; ++tx) refs.push_back(static_cast<uint32_t>(mesh->getTileRefAt(tx, ty, 0)));
        return refs;
    }
    static int TileIndex(float x, float z) {
        return static_cast<int>(std::floor((z + 20.0f) / TILE)) * 10 + static_cast<int>(std::floor((x + 20.0f) / TILE));
    }
    void StepUntilReached(NavMeshAgent& agent, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            scene.StepFrames(1);
            if (!agent.PathPending() && agent.HasPath() && agent.GetRemainingDistance() <= 1e-3f) return;
        }
    }

    TestScene scene;
    NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(TiledNavigationTest, PathsAndAgentsCrossManyTilesAndTheirCorners) {
    // A wall from the west edge to x = 14 at z = 2 (over nine tiles) leaves a way round its east end.
    AddBox({-3.0f, 0.5f, 2.0f}, {34.0f, 1.0f, 1.0f});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(NavMesh::GetTileCount(), 100);
    std::vector<glm::vec3> corners;
    ASSERT_EQ(Path({-16.0f, 0.0f, -6.0f}, {-16.0f, 0.0f, 10.0f}, corners), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(corners.back().x, -16.0f, 0.01f);
    EXPECT_NEAR(corners.back().z, 10.0f, 0.01f);
    bool aroundTheEnd = false;
    for (const glm::vec3& c : corners) aroundTheEnd |= c.x > 14.0f;
    EXPECT_TRUE(aroundTheEnd);
    for (size_t i = 1; i < corners.size(); ++i) {
        // No leg of the path goes through the wall.
        const glm::vec3 a = corners[i - 1], b = corners[i];
        if ((a.z - 2.0f) * (b.z - 2.0f) < 0.0f) {
            const float x = a.x + (b.x - a.x) * (2.0f - a.z) / (b.z - a.z);
            EXPECT_GT(x, 14.0f);
        }
    }

    // Along the border z = -4 and through the point x = 0 where four tiles meet.
    GameObject& go = scene.AddObject("Boss");
    go.GetTransform().SetPosition({-10.0f, 0.0f, -4.0f});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    agent.SetSpeed(6.0f);
    agent.SetAcceleration(60.0f);
    agent.SetUpdateRotation(false);
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, -4.0f}));
    StepUntilReached(agent, 600);
    EXPECT_NEAR(go.GetTransform().GetPosition().x, 10.0f, 0.05f);
    EXPECT_NEAR(go.GetTransform().GetPosition().z, -4.0f, 0.05f);

    // And across the map, round the wall.
    ASSERT_TRUE(agent.SetDestination({-16.0f, 0.0f, 10.0f}));
    StepUntilReached(agent, 1200);
    EXPECT_NEAR(go.GetTransform().GetPosition().x, -16.0f, 0.05f);
    EXPECT_NEAR(go.GetTransform().GetPosition().z, 10.0f, 0.05f);
}

TEST_F(TiledNavigationTest, ObstaclesOverBordersAndWiderThanTilesAreCutFromEveryTileTheyTouch) {
    AddBox({4.0f, 0.5f, 4.0f}, {2.0f, 1.0f, 2.0f});     // on the corner of four tiles
    AddBox({-8.0f, 0.5f, -12.0f}, {1.0f, 1.0f, 2.0f});  // over the border x = -8
    AddBox({-2.0f, 0.5f, 14.0f}, {30.0f, 1.0f, 1.0f});  // eight tiles long
    GameObject& ball = scene.AddObject("Ball");
    ball.SetLayer(OBSTACLE_LAYER);
    ball.GetTransform().SetPosition({10.0f, 0.5f, -8.0f});
    ball.AddComponent<SphereCollider>().SetRadius(3.0f);      // wider than a tile
    AddBox({-10.0f, 0.5f, 4.0f}, {6.0f, 1.0f, 1.0f}, 45.0f);  // turned, over the border x = -8
    ASSERT_TRUE(surface->BuildNavMesh());

    // Inside each, on both sides of the borders: not walkable. Just clear of the grown shape: walkable.
    struct Case {
        float x, z;
        bool walkable;
    } cases[] = {
        {3.8f, 3.8f, false},
        {4.2f, 3.8f, false},
        {3.8f, 4.2f, false},
        {4.2f, 4.2f, false},
        {5.2f, 4.0f, false},
        {5.8f, 4.0f, true},
        {2.0f, 4.0f, true},
        {4.0f, 6.0f, true},
        {4.0f, 2.0f, true},
        {-8.2f, -12.0f, false},
        {-7.8f, -12.0f, false},
        {-9.2f, -12.0f, true},
        {-6.8f, -12.0f, true},
        {-16.0f, 14.0f, false},
        {-2.0f, 14.0f, false},
        {12.0f, 14.0f, false},
        {13.8f, 14.0f, true},
        {-2.0f, 15.2f, true},
        {-2.0f, 12.8f, true},
        {10.0f, -8.0f, false},
        {12.9f, -8.0f, false},
        {10.0f, -4.7f, false},
        {13.8f, -8.0f, true},
        {10.0f, -4.2f, true},
        {7.8f, -10.2f, false},
        {7.2f, -10.8f, true},
        // The turned box runs from (-12.1, 6.1) to (-7.9, 1.9), 0.9 wide on each side once grown:
        // its middle and ends are cut alike on both sides, the other corners of its square are not.
        {-10.0f, 4.0f, false},
        {-8.5f, 2.5f, false},
        {-11.5f, 5.5f, false},
        {-9.58f, 4.42f, false},
        {-10.42f, 3.58f, false},
        {-9.15f, 4.85f, true},
        {-10.85f, 3.15f, true},
        {-7.9f, 6.1f, true},
        {-12.1f, 1.9f, true},
        {-9.0f, 5.0f, true},
        {-11.0f, 3.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Walkable(c.x, c.z), c.walkable) << c.x << ", " << c.z;
}

TEST_F(TiledNavigationTest, BreakingAnObstacleOnABorderRebuildsOnlyItsTilesAndReopensTheCorridor) {
    // A wall across the ground at z = 4 whose one gap, on the border x = 0, a rock closes.
    AddBox({-10.5f, 0.5f, 4.0f}, {19.0f, 1.0f, 1.0f});
    AddBox({10.5f, 0.5f, 4.0f}, {19.0f, 1.0f, 1.0f});
    GameObject& rock = AddBox({0.0f, 0.5f, 4.0f}, {2.0f, 1.0f, 1.0f});
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<glm::vec3> corners;
    EXPECT_EQ(Path({0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 12.0f}, corners), NavMeshPathStatus::PathPartial);

    // An update with nothing changed keeps every tile.
    const std::vector<uint32_t> before = TileRefs();
    const uint64_t version = NavMesh::GetVersion();
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_EQ(TileRefs(), before);
    EXPECT_EQ(NavMesh::GetVersion(), version + 1);

    // Broken: the queued requests of one frame are one update, done on the next frame.
    rock.SetActive(false);
    NavMeshBuildOperation first = surface->UpdateNavMeshAsync();
    NavMeshBuildOperation second = surface->UpdateNavMeshAsync();
    scene.StepFrames(1);
    EXPECT_TRUE(first.IsDone() && first.Succeeded());
    EXPECT_TRUE(second.IsDone() && second.Succeeded());
    EXPECT_EQ(NavMesh::GetVersion(), version + 2);
    ASSERT_EQ(Path({0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 12.0f}, corners), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(corners.back().z, 12.0f, 0.01f);
    // The rock (grown by the agent's radius: x -1.4..1.4, z 3.1..4.9) touched the tiles of
    // z 0..4 and 4..8 on both sides of x = 0; the wall stands in them still, the rest is as it was.
    const std::vector<uint32_t> after = TileRefs();
    const int touched[] = {TileIndex(-1.0f, 3.5f), TileIndex(1.0f, 3.5f), TileIndex(-1.0f, 4.5f),
                           TileIndex(1.0f, 4.5f)};
    for (int i = 0; i < 100; ++i) {
        const bool isTouched = std::find(std::begin(touched), std::end(touched), i) != std::end(touched);
        EXPECT_EQ(after[i] != before[i], isTouched) << "tile " << i;
    }
    EXPECT_FALSE(Walkable(-4.0f, 4.0f));
    EXPECT_FALSE(Walkable(4.0f, 4.0f));

    // Put back and moved: the mesh follows.
    rock.SetActive(true);
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_EQ(Path({0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 12.0f}, corners), NavMeshPathStatus::PathPartial);
    rock.GetTransform().SetPosition({0.0f, 0.5f, 10.0f});
    ASSERT_TRUE(surface->UpdateNavMesh());
    EXPECT_TRUE(Walkable(0.0f, 4.0f));
    EXPECT_FALSE(Walkable(0.0f, 10.0f));
}

TEST_F(TiledNavigationTest, ManyObstaclesAppearingAfterTheBuildAreAllCutOut) {
    ASSERT_TRUE(surface->BuildNavMesh());
    // More than the room the first build kept for later obstacles, and many times what one batch
    // of the tile cache takes.
    std::vector<glm::vec3> rocks;
    for (int x = -18; x <= 18; x += 2)
        for (int z = -18; z <= 18; z += 2) rocks.emplace_back(static_cast<float>(x), 0.5f, static_cast<float>(z));
    ASSERT_GT(rocks.size(), 300u);
    for (const glm::vec3& at : rocks) AddBox(at, {0.5f, 1.0f, 0.5f});
    ASSERT_TRUE(surface->UpdateNavMesh());
    int cut = 0;
    for (const glm::vec3& at : rocks) cut += Walkable(at.x, at.z) ? 0 : 1;
    EXPECT_EQ(cut, static_cast<int>(rocks.size()));
    EXPECT_TRUE(Walkable(-17.0f, -17.0f));
}

TEST_F(TiledNavigationTest, AHugeRoundObstacleTakesAllTheRoomItNeeds) {
    // A circle of 24 m across over 4 m tiles is cut in hundreds of pieces, more than the room a
    // build first keeps for one obstacle.
    GameObject& ball = scene.AddObject("Ball");
    ball.SetLayer(OBSTACLE_LAYER);
    ball.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    ball.AddComponent<SphereCollider>().SetRadius(12.0f);
    ASSERT_TRUE(surface->BuildNavMesh());
    struct Case {
        float x, z;
        bool walkable;
    } cases[] = {{0.0f, 0.0f, false}, {11.0f, 0.0f, false}, {0.0f, -12.0f, false}, {8.5f, 8.5f, false},
                 {13.5f, 0.0f, true}, {0.0f, 13.5f, true},  {9.8f, 9.8f, true},    {-18.0f, -18.0f, true}};
    for (const Case& c : cases) EXPECT_EQ(Walkable(c.x, c.z), c.walkable) << c.x << ", " << c.z;
}

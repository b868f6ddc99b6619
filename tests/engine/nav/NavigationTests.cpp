/*
 * Checks navigation from building a mesh to walking on it. The fixture makes a ground surface of
 * 12 by 12 units, tests add walls or obstacles, build the mesh, then place agents and step frames.
 * The mesh is reached through static NavMesh calls, so it is shared state that the fixture clears
 * before and after each test. Obstacle changes count only once the mesh is built again, so walls
 * must be added before the build.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using testing_support::ExpectLog;
using testing_support::TestScene;

namespace {

constexpr int OBSTACLE_LAYER = 9;

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavMesh::Clear();
        // The time scale is global too, and one test sets it to zero; resetting it here keeps a
        // test that stopped early from freezing the next.
        Time::SetTimeScale(1.0f);
        GameObject& ground = scene.AddObject("Ground");
        surface = &ground.AddComponent<NavMeshSurface>();
        surface->SetSize({12.0f, 0.0f, 12.0f});
        // The surface takes a bit mask, whereas AddWall passes the plain layer number; both must
        // come from the same constant or walls would be ignored.
        surface->SetObstacleLayers(1u << OBSTACLE_LAYER);
        surface->SetAgentRadius(0.4f);
    }
    void TearDown() override { NavMesh::Clear(); }

    GameObject& AddWall(glm::vec3 at, glm::vec3 size) {
        GameObject& wall = scene.AddObject("Wall");
        wall.SetLayer(OBSTACLE_LAYER);
        wall.GetTransform().SetPosition(at);
        wall.AddComponent<BoxCollider>().SetSize(size);
        return wall;
    }
    NavMeshAgent& AddAgent(glm::vec3 at) {
        GameObject& go = scene.AddObject("Boss");
        go.GetTransform().SetPosition(at);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        // At this acceleration the agent needs about 0.08 seconds to reach full speed, so it moves
        // at nearly constant speed for most of a walk.
        agent.SetSpeed(4.0f);
        agent.SetAcceleration(50.0f);
        agent.SetUpdateRotation(false);
        return agent;
    }
    // The wander state's test for "reached".
    static bool Reached(const NavMeshAgent& agent) {
        // The pending check has to come first: before a path exists the remaining distance reads
        // 0, so a fresh destination would look reached at once.
        return !agent.PathPending() && agent.GetRemainingDistance() <= agent.GetStoppingDistance() &&
               (!agent.HasPath() || glm::length(agent.GetVelocity()) == 0.0f);
    }

    TestScene scene;
    NavMeshSurface* surface = nullptr;
};

bool InsideBox(glm::vec3 p, glm::vec3 center, glm::vec3 size) {
    // Height is ignored, and a point exactly on the wall's face counts as outside.
    return std::abs(p.x - center.x) < size.x * 0.5f && std::abs(p.z - center.z) < size.z * 0.5f;
}

}  // namespace

TEST_F(NavigationTest, AgentWalksAroundObstacleToItsDestination) {
    // The wall covers z -4 to 4. Widened by the agent radius it ends at 4.4, while the ground is
    // walkable to about 5.6, so a gap remains at both ends.
    const glm::vec3 wallAt(0.0f, 0.5f, 0.0f), wallSize(1.0f, 1.0f, 8.0f);
    AddWall(wallAt, wallSize);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent& agent = AddAgent({-3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({3.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_EQ(agent.GetRemainingDistance(), 0.0f);              // no path yet

    scene.StepFrames(1);
    EXPECT_FALSE(agent.PathPending());
    ASSERT_TRUE(agent.HasPath());
    // The straight line is 6 units. Round a corner near z 4.4 the way is about 11.5, so 8 tells
    // the two apart with room to spare.
    EXPECT_GT(agent.GetRemainingDistance(), 8.0f);              // around the wall, not through it

    bool enteredWall = false;
    // The frame limit ends the loop if the agent never arrives; the check after it then reports
    // the failure.
    for (int frame = 0; frame < 600 && !Reached(agent); ++frame) {
        scene.StepFrames(1);
        enteredWall |= InsideBox(agent.GetTransform().GetPosition(), wallAt, wallSize);
    }
    EXPECT_TRUE(Reached(agent));
    EXPECT_FALSE(enteredWall);
    const glm::vec3 p = agent.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 3.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 0.05f);
    EXPECT_EQ(glm::length(agent.GetVelocity()), 0.0f);
}

TEST_F(NavigationTest, AgentStopsWithinStoppingDistance) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent& agent = AddAgent({-4.0f, 0.0f, 0.0f});
    agent.SetStoppingDistance(2.0f);
    agent.SetDestination({4.0f, 0.0f, 0.0f});
    // Runs all the frames without leaving on arrival, so an agent that kept creeping towards the
    // target after stopping would fall below the lower bound.
    for (int frame = 0; frame < 600; ++frame) scene.StepFrames(1);
    const float left = 4.0f - agent.GetTransform().GetPosition().x;
    EXPECT_LE(left, 2.0f + 0.01f);
    EXPECT_GE(left, 1.8f);
    EXPECT_TRUE(Reached(agent));
}

TEST_F(NavigationTest, StoppedAgentAndFrozenTimeDoNotMove) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent& agent = AddAgent({-4.0f, 0.0f, 0.0f});
    agent.SetDestination({4.0f, 0.0f, 0.0f});
    // The destination is set before the stop and never again, so the movement at the end also
    // shows that it survived both the stop and the frozen time.
    agent.SetIsStopped(true);
    scene.StepFrames(30);
    EXPECT_FLOAT_EQ(agent.GetTransform().GetPosition().x, -4.0f);
    agent.SetIsStopped(false);
    Time::SetTimeScale(0.0f);
    scene.StepFrames(30);
    EXPECT_FLOAT_EQ(agent.GetTransform().GetPosition().x, -4.0f);
    Time::SetTimeScale(1.0f);
    scene.StepFrames(30);
    EXPECT_GT(agent.GetTransform().GetPosition().x, -3.0f);
}

TEST_F(NavigationTest, AgentWithoutPathLeavesItsTransformAlone) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent& agent = AddAgent({0.0f, 0.0f, 0.0f});
    agent.GetTransform().SetPosition({20.0f, 1.0f, 20.0f});    // far off the mesh, moved by physics
    scene.StepFrames(5);
    // Compared exactly: even a small pull towards the mesh would fail.
    EXPECT_EQ(agent.GetTransform().GetPosition(), glm::vec3(20.0f, 1.0f, 20.0f));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.GetRemainingDistance(), 0.0f);
}

TEST_F(NavigationTest, SamplePositionFindsNearestPointOnlyWithinRadius) {
    const glm::vec3 wallAt(2.0f, 0.5f, 0.0f);
    AddWall(wallAt, {2.0f, 1.0f, 2.0f});                       // x 1..3, eroded to 0.6..3.4
    ASSERT_TRUE(surface->BuildNavMesh());
    struct Case { glm::vec3 point; float radius; uint32_t mask; bool found; };
    // From the obstacle's centre at x 2 the nearest mesh edge is 0.6, so radius 0.5 fails and 2.0
    // succeeds. From x 0.8 that edge is 0.2 away, just beyond 0.15, while x 0.3 is already on the
    // mesh.
    const Case cases[] = {
        {{-2.0f, 0.0f, 1.0f}, 0.5f, NavMesh::ALL_AREAS, true},         // on the mesh
        {{-2.0f, 0.3f, 1.0f}, 0.5f, NavMesh::WALKABLE_AREA_MASK, true},
        {{2.0f, 0.0f, 0.0f}, 0.5f, NavMesh::ALL_AREAS, false},         // inside the obstacle, edge 1.4 away
        {{0.8f, 0.0f, 0.0f}, 0.15f, NavMesh::ALL_AREAS, false},        // beside it, within the agent's radius
        {{0.3f, 0.0f, 0.0f}, 0.15f, NavMesh::ALL_AREAS, true},
        {{2.0f, 0.0f, 0.0f}, 2.0f, NavMesh::ALL_AREAS, true},
        {{20.0f, 0.0f, 0.0f}, 5.0f, NavMesh::ALL_AREAS, false},        // beyond the ground
        {{-2.0f, 0.0f, 1.0f}, 0.5f, 0u, false},                        // no area allowed
    };
    for (const Case& c : cases) {
        const auto hit = NavMesh::SamplePosition(c.point, c.radius, c.mask);
        EXPECT_EQ(hit.has_value(), c.found) << c.point.x << "," << c.point.y << " r=" << c.radius;
        if (hit) {
            EXPECT_LE(hit->distance, c.radius);
        }
    }
    const auto onMesh = NavMesh::SamplePosition({-2.0f, 0.3f, 1.0f}, 0.5f, NavMesh::ALL_AREAS);
    ASSERT_TRUE(onMesh.has_value());
    EXPECT_NEAR(onMesh->position.x, -2.0f, 0.01f);
    // The height tolerance is wider than the one for x because the point comes from the mesh
    // surface, which need not lie exactly at ground height.
    EXPECT_NEAR(onMesh->position.y, 0.0f, 0.15f);
    // Every comparison with NaN is false, so a plain range check could let this point through; the
    // query must return nothing.
    EXPECT_FALSE(NavMesh::SamplePosition({NAN, 0.0f, 0.0f}, 1.0f, NavMesh::ALL_AREAS).has_value());
}

TEST_F(NavigationTest, RemovedObstacleReopensPathAfterQueuedRebuild) {
    // 14 units long on ground 12 deep, so unlike the shorter wall it leaves no gap at its ends.
    GameObject& wall = AddWall({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 14.0f});    // cuts the ground in two
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<glm::vec3> corners;
    EXPECT_EQ(NavMesh::CalculatePath({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, NavMesh::ALL_AREAS, corners),
              NavMeshPathStatus::PathPartial);
    // A partial path still yields corners, leading as far as the start side allows; back() below
    // needs at least one.
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().x, 0.0f);                           // ends on the near side

    wall.SetActive(false);                                      // broken by a booster
    NavMeshBuildOperation rebuild = surface->UpdateNavMeshAsync();
    // Both handles must complete with the single step below, so a repeated request can't be left
    // waiting.
    NavMeshBuildOperation second = surface->UpdateNavMeshAsync();   // a second request in the same frame
    EXPECT_FALSE(rebuild.IsDone());
    EXPECT_FALSE(second.IsDone());
    // Queries between the request and the next frame keep their old answer, so callers have to
    // wait for the operation to finish.
    EXPECT_EQ(NavMesh::CalculatePath({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, NavMesh::ALL_AREAS, corners),
              NavMeshPathStatus::PathPartial);                   // still the old mesh
    scene.StepFrames(1);
    EXPECT_TRUE(rebuild.IsDone());
    EXPECT_TRUE(rebuild.Succeeded());
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(NavMesh::CalculatePath({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, NavMesh::ALL_AREAS, corners),
              NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(corners.back().x, 4.0f, 0.05f);
}

TEST_F(NavigationTest, ExplicitObstacleComponentIsCutOut) {
    GameObject& rock = scene.AddObject("Rock");
    rock.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // This object has no collider and isn't put on the obstacle layer, so only the component can
    // cause the cut.
    rock.AddComponent<NavMeshObstacle>().SetSize({2.0f, 1.0f, 14.0f});
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<glm::vec3> corners;
    EXPECT_EQ(NavMesh::CalculatePath({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, NavMesh::ALL_AREAS, corners),
              NavMeshPathStatus::PathPartial);
}

TEST_F(NavigationTest, FullyBlockedGroundLeavesNoMeshAndAgentsRefuse) {
    // Larger than the ground on every side, so no walkable cell is left.
    AddWall({0.0f, 0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    {
        // The braces end this expectation before the second one is created, keeping the build's
        // warning apart from the agent's.
        ExpectLog expect(LogLevel::Warning, "nothing walkable");
        EXPECT_FALSE(surface->BuildNavMesh());
    }
    EXPECT_FALSE(NavMesh::HasMesh());
    NavMeshAgent& agent = AddAgent({0.0f, 0.0f, 0.0f});
    ExpectLog expect(LogLevel::Warning, "no navigation mesh");
    EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 1.0f}));
    // Even a radius far larger than the ground finds nothing, since there is no mesh to search.
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 100.0f, NavMesh::ALL_AREAS).has_value());
}

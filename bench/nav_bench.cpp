// The navigation mesh of a 40 by 40 map with about 150 obstacles, and path queries on it.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Times a full navigation mesh build, and a batch of path queries, over one synthetic map.
// BuildMap fills a scene from a fixed seed, so both benchmarks work on the same obstacles, and
// returns the surface unbuilt: the first benchmark builds it in the timed loop, the second once
// beforehand. The mesh is reached through static NavMesh calls rather than through the scene, so
// each benchmark clears it before returning.
constexpr int OBSTACLE_LAYER = 9;
constexpr int MAP_CELLS = 40;

// The ground of a 40 by 40 map with ~150 one- and two-cell obstacles on whole cells.
engine::NavMeshSurface& BuildMap(engine::Scene& scene) {
    std::mt19937 rng(11);
    // The upper bound is inclusive, so cells run from 0 to 38 and a two-cell obstacle at 38 still
    // ends on the map's edge.
    std::uniform_int_distribution<int> cell(0, MAP_CELLS - 2);
    std::set<std::pair<int, int>> used;
    while (used.size() < 150) {
        const int x = cell(rng), y = cell(rng);
        if (std::abs(x - MAP_CELLS / 2) < 2 && std::abs(y - MAP_CELLS / 2) < 2) continue;   // the player's start
        // A repeated cell is drawn again, so the loop ends with 150 different origins.
        if (!used.insert({x, y}).second) continue;
        engine::GameObject& go = scene.CreateGameObject("Obstacle");
        go.SetLayer(OBSTACLE_LAYER);
        // The size counts the cell just inserted, so every fifth obstacle, 30 in all, is two cells
        // wide.
        const float size = used.size() % 5 == 0 ? 2.0f : 1.0f;
        // Half the size moves from the cell's corner to the box's centre: x = 25 with size 2 gives
        // 25 - 20 + 1 = 6, covering 5 to 7.
        go.GetTransform().SetPosition({x - MAP_CELLS / 2 + size * 0.5f, 0.5f, y - MAP_CELLS / 2 + size * 0.5f});
        go.AddComponent<engine::BoxCollider>().SetSize({size, 1.0f, size});
    }
    engine::GameObject& ground = scene.CreateGameObject("Ground");
    auto& surface = ground.AddComponent<engine::NavMeshSurface>();
    surface.SetSize({static_cast<float>(MAP_CELLS), 0.0f, static_cast<float>(MAP_CELLS)});
    surface.SetObstacleLayers(1u << OBSTACLE_LAYER);
    surface.SetAgentRadius(0.4f);
    return surface;
}

void BM_NavMeshBuild40x40(benchmark::State& state) {
    engine::Scene scene("NavBench");
    scene.MarkLoaded();
    engine::NavMeshSurface& surface = BuildMap(scene);
    for (auto _ : state) benchmark::DoNotOptimize(surface.BuildNavMesh());
    state.counters["polygons"] = engine::NavMesh::GetPolygonCount();
    engine::NavMesh::Clear();
}
BENCHMARK(BM_NavMeshBuild40x40)->Unit(benchmark::kMillisecond);

void BM_NavMesh1000PathQueries(benchmark::State& state) {
    engine::Scene scene("NavBench");
    scene.MarkLoaded();
    BuildMap(scene).BuildNavMesh();
    std::mt19937 rng(5);
    // Points stay within -19 to 19 but are not tested against obstacles, so a query need not find
    // a complete path.
    std::uniform_real_distribution<float> spot(-MAP_CELLS * 0.5f + 1.0f, MAP_CELLS * 0.5f - 1.0f);
    std::vector<std::pair<glm::vec3, glm::vec3>> queries;
    for (int i = 0; i < 1000; ++i) queries.emplace_back(glm::vec3(spot(rng), 0.0f, spot(rng)), glm::vec3(spot(rng), 0.0f, spot(rng)));
    std::vector<glm::vec3> corners;
    corners.reserve(256);
    for (auto _ : state) {
        int complete = 0;
        for (const auto& [from, to] : queries) {
            complete += engine::NavMesh::CalculatePath(from, to, engine::NavMesh::ALL_AREAS, corners) ==
                        engine::NavMeshPathStatus::PathComplete;
        }
        benchmark::DoNotOptimize(complete);
    }
    engine::NavMesh::Clear();
}
BENCHMARK(BM_NavMesh1000PathQueries)->Unit(benchmark::kMillisecond);

}  // namespace

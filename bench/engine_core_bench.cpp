// Frame cost of the object model and the routine scheduler.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

engine::Routine SpinRoutine(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame();
    }
}

void BootEmptyScene(engine::HeadlessHost& host) {
    engine::SceneManager::RegisterScene("BenchScene", [](engine::Scene&) {});
    host.Boot("BenchScene");
}

void BM_FrameWith1000UpdatingObjects(benchmark::State& state) {
    engine::HeadlessHost host({.OpenPreferences = false});
    BootEmptyScene(host);
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("Spinner").AddComponent<Spinner>();
    host.StepFrame();   // Starts
    for (auto _ : state) host.StepFrame();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects);

void BM_FrameWith1000RunningRoutines(benchmark::State& state) {
    engine::HeadlessHost host({.OpenPreferences = false});
    BootEmptyScene(host);
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    int counter = 0;
    for (int i = 0; i < 100; ++i) {
        auto& owner = scene.CreateGameObject("Owner").AddComponent<engine::Component>();
        for (int j = 0; j < 10; ++j) owner.StartRoutine(SpinRoutine(counter));
    }
    for (auto _ : state) host.StepFrame();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000RunningRoutines);

}  // namespace

// Frame cost of the object model and the routine scheduler; dispatch cost of the callback lists.
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/messaging/Messenger.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The smallest useful Update, so the measured time is nearly all the engine's own cost of reaching
// it.
struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

// Never finishes: it adds one to counter each time it is resumed, then waits for the next frame.
// The counter is held by reference and must live as long as the routine can still be resumed.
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
    // Without this frame, the first timed one would also pay for starting all 1000 components.
    host.StepFrame();   // Starts
    for (auto _ : state) host.StepFrame();
    // Counts objects rather than frames, so the reported rate is component updates per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects);

void BM_FrameWith1000RunningRoutines(benchmark::State& state) {
    engine::HeadlessHost host({.OpenPreferences = false});
    BootEmptyScene(host);
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    int counter = 0;
    // 100 owners with 10 routines each make the 1000 that the item count below relies on.
    for (int i = 0; i < 100; ++i) {
        auto& owner = scene.CreateGameObject("Owner").AddComponent<engine::Component>();
        for (int j = 0; j < 10; ++j) owner.StartRoutine(SpinRoutine(counter));
    }
    for (auto _ : state) host.StepFrame();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000RunningRoutines);

// A message heard by 100 components, each the owner of its listener (liveness checked per call).
void BM_BroadcastTo100OwnedListeners(benchmark::State& state) {
    engine::HeadlessHost host({.OpenPreferences = false});
    BootEmptyScene(host);
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    constexpr engine::MessageKey<float> LEVEL_UP{"BenchLevelUp"};
    // Declared before listeners, so it outlives the subscriptions whose callbacks write to it. As
    // a float it stops growing at 16,777,216, where adding 1 no longer changes it; that does no
    // harm, as the value only keeps the work from being optimised away.
    float sum = 0.0f;
    std::vector<engine::Subscription> listeners;
    for (int i = 0; i < 100; ++i) {
        auto& owner = scene.CreateGameObject("Listener").AddComponent<engine::Component>();
        listeners.push_back(engine::Messenger::AddListener(LEVEL_UP, owner, [&sum](float fov) { sum += fov; }));
    }
    for (auto _ : state) engine::Messenger::Broadcast(LEVEL_UP, 1.0f);
    benchmark::DoNotOptimize(sum);
    // One broadcast reaches 100 listeners, so the rate is per listener call, not per broadcast.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_BroadcastTo100OwnedListeners);

// A button-sized event: a few listeners, raised often.
void BM_EventInvokeWith4Listeners(benchmark::State& state) {
    // A local event with no host or scene: these listeners have no owner, unlike those in the
    // broadcast benchmark, so the two rates differ by more than the listener count.
    engine::Event<int> raised;
    int sum = 0;
    std::vector<engine::Subscription> listeners;
    // The subscriptions are kept in the vector for the whole timed loop; each Invoke(1) then adds
    // 4 to sum.
    for (int i = 0; i < 4; ++i) listeners.push_back(raised.AddListener([&sum](int v) { sum += v; }));
    for (auto _ : state) raised.Invoke(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_EventInvokeWith4Listeners);

}  // namespace

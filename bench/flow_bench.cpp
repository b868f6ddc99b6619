// The game's start-up as the first scene runs it: building the first scene (data store, game
// manager, loading window, splash and loading screens) and every frame until start-up has
// finished (content checks, settings, level list, records, analytics, ads), on a fresh data
// folder as at a first start. Frames advance game time without sleeping, so the splash's and
// start-up's own waits cost nothing here: what is measured is the frames' work.
//
// Also the home scene's arrival: building it (its frame and the level map's first page) and its
// first frames, once start-up is done.
#include "SourcePaths.h"

#include "engine/core/Application.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "game/GameBoot.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/GameManager.h"
#include "game/level/MapManager.h"
#include "game/missions/screens/MapScrollingHandler.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kuvo {
namespace {

void ResetRun() {
    GameManager::ResetState();
    MapManager::Reset();
    AnalyticManager::ResetState();
    SaveLoadSystem::DataManager::ResetHolders();
    GameSettings::SetCurrent(nullptr);
}

std::unique_ptr<engine::HeadlessHost> MakeHost() {
    ResetRun();
    engine::HeadlessHostOptions options;
    options.FixedDelta = 0.05f;
    options.ContentDir = GAME_CONTENT_DIR;
    auto host = std::make_unique<engine::HeadlessHost>(options);
    RegisterGameScenes();
    return host;
}

void BM_StartUpWork(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<engine::HeadlessHost> host = MakeHost();
        state.ResumeTiming();
        host->Boot("LoadScene");
        host->StepUntil([] { return GameManager::Initialized; }, 1000);
        state.PauseTiming();
        if (!GameManager::Initialized) state.SkipWithError("start-up did not finish");
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpWork)->Unit(benchmark::kMillisecond);

void BM_HomeArrival(benchmark::State& state) {
    std::unique_ptr<engine::HeadlessHost> host = MakeHost();
    host->Boot("LoadScene");
    host->StepUntil([] { return GameManager::Initialized; }, 1000);
    bool home = false;
    for (auto _ : state) {
        GameManager::CurrentScene.clear();
        GameManager::LoadSceneAsync(SceneType::HomeScene);
        home = host->StepUntil(
            [] {
                const MapScrollingHandler* map = MapScrollingHandler::Instance();
                return map != nullptr && map->IsInitialized();
            },
            100);
        state.PauseTiming();
        engine::SceneManager::RegisterScene("Away", [](engine::Scene&) {});
        GameManager::LoadSceneAsync("Away");
        host->StepUntil([] { return MapScrollingHandler::Instance() == nullptr; }, 100);
        state.ResumeTiming();
    }
    if (!home) state.SkipWithError("home did not arrive");
}
BENCHMARK(BM_HomeArrival)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kuvo

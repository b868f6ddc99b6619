// One frame of the largest shipped level in play, as the game runs it: the booted game's scene
// with its map, creatures, player, level run, goals HUD and countdown, after Start. The simulated
// frame is the frame's logic, physics, navigation, AI and HUD update with nothing drawn; the
// rendered frame adds drawing the world and the HUD at 1280x720 and waiting for the GPU.
#include "SourcePaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "game/GameBoot.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameplayStart.h"
#include "game/level/MapManager.h"
#include "game/ui/theme/ThemedButton.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <memory>

namespace kuvo {
namespace {

struct LevelInPlay {
    std::unique_ptr<engine::HeadlessHost> host;
    int level = 0;
    std::string problem;

    bool Open() {
        GameManager::ResetState();
        MapManager::Reset();
        AnalyticManager::ResetState();
        SaveLoadSystem::DataManager::ResetHolders();
        GameSettings::SetCurrent(nullptr);
        engine::HeadlessHostOptions options;
        // A frame of a game at 60 frames a second (a longer frame runs more physics steps).
        options.FixedDelta = 1.0f / 60.0f;
        options.ContentDir = GAME_CONTENT_DIR;
        host = std::make_unique<engine::HeadlessHost>(options);
        RegisterGameScenes();
        host->Boot("LoadScene");
        if (!host->StepUntil([] { return GameManager::Initialized; }, 3000)) return Fail("start-up did not finish");
        const IMap* largest = nullptr;
        for (const IMap& map : MapManager::ListMaps())
            if (largest == nullptr || map.Width * map.Height > largest->Width * largest->Height) largest = &map;
        if (largest == nullptr) return Fail("no level");
        level = largest->Index;
        GameManager::SetCurrentMap(level, nullptr);
        GameManager::LoadSceneAsync(SceneType::GameScene);
        const auto ready = [] {
            const GamePlayManager* run = GamePlayManager::Instance();
            const GameplayStart* board = run != nullptr ? run->gameplayStart.Resolve() : nullptr;
            const ThemedButton* start = board != nullptr ? board->StartButton.Resolve() : nullptr;
            return start != nullptr && run->GetPhase() == LevelPhase::StartBoard && start->IsInteractable();
        };
        if (!host->StepUntil(ready, 6000)) return Fail("the start board did not open");
        GamePlayManager::Instance()->gameplayStart->StartButton->FindButton()->Press();
        if (!host->StepUntil([] { return GamePlayManager::gameState == GameState::Start; }, 120))
            return Fail("the level did not start");
        host->StepFrames(150);  // past the goals HUD's arrival
        return true;
    }
    bool Fail(std::string why) {
        problem = std::move(why);
        return false;
    }
    std::string Label() const {
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return fmt::format("level {}, {} creatures, {} objects", level, GamePlayManager::LevelDictTarget.Count(),
                           scene != nullptr ? scene->GetObjectCount() : 0);
    }
    ~LevelInPlay() {
        host.reset();
        GamePlayManager::gameState = GameState::None;
        GamePlayManager::LevelDictTarget.Clear();
        GameManager::ResetState();
        MapManager::Reset();
        SaveLoadSystem::DataManager::ResetHolders();
        GameSettings::SetCurrent(nullptr);
    }
};

// Out of line, so a profiler can count the timed frames alone (callgrind's --toggle-collect).
[[gnu::noinline]] void SimulatedFrame(LevelInPlay& play) {
    play.host->StepFrame();
    // The countdown would end the level within a benchmark's run: keep it running.
    if (GamePlayManager::isEnd()) GamePlayManager::gameState = GameState::Start;
}

void BM_LevelRunSimulatedFrame(benchmark::State& state) {
    LevelInPlay play;
    if (!play.Open()) {
        state.SkipWithError(play.problem.c_str());
        return;
    }
    for (auto _ : state) SimulatedFrame(play);
    state.SetLabel(play.Label());
}
BENCHMARK(BM_LevelRunSimulatedFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelRunRenderedFrame(benchmark::State& state) {
    LevelInPlay play;
    if (!play.Open()) {
        state.SkipWithError(play.problem.c_str());
        return;
    }
    engine::WindowSettings settings;
    settings.Width = 1280;
    settings.Height = 720;
    settings.Hidden = true;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    if (!window || !engine::RenderSystem::Start(window.get(), true, {1280, 720})) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::Renderer* renderer = engine::Renderer::Find();
    renderer->SetFrameSize({1280, 720});
    play.host->StepFrame();
    renderer->RenderFrame();  // glyphs and emoji baked once
    glFinish();
    for (auto _ : state) {
        play.host->StepFrame();
        if (GamePlayManager::isEnd()) GamePlayManager::gameState = GameState::Start;
        renderer->RenderFrame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(play.Label());
    engine::RenderSystem::Stop();
}
BENCHMARK(BM_LevelRunRenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kuvo

// Start-up cost of reading the settings catalogues, and the cost of the lookups the level run
// makes per placed creature and per level-up.
#include "game/core/settings/GameSettings.h"

#include <benchmark/benchmark.h>
#include "SourcePaths.h"

namespace {

// Loaded on the first call and kept for later ones. The benchmarks call it ahead of their timed
// loops, so loading isn't measured. The content has to load, since the result is dereferenced
// directly.
const kuvo::GameSettings& Shipped() {
    static const kuvo::GameSettings settings = *kuvo::GameSettings::LoadFrom(GAME_CONTENT_DIR);
    return settings;
}

void BM_LoadGameSettings(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kuvo::GameSettings::LoadFrom(GAME_CONTENT_DIR));
}
BENCHMARK(BM_LoadGameSettings)->Unit(benchmark::kMillisecond);

void BM_EnemyAndBossLookups(benchmark::State& state) {
    const kuvo::GameSettings& gs = Shipped();
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gs.GetEnemySettingByLevel(kuvo::EnemyType::PurpleBamboo, level));
        benchmark::DoNotOptimize(gs.GetBossSettingByLevel(kuvo::BossType::VolcanoCrab, level));
        // Cycles through levels 1 to 8: after 8, 8 % 8 + 1 gives 1 again.
        level = level % 8 + 1;
    }
}
BENCHMARK(BM_EnemyAndBossLookups);

void BM_LevelUpCamera(benchmark::State& state) {
    const kuvo::GameSettings& gs = Shipped();
    float size = 1.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gs.GetLevelUpCameraSetting(size));
        // Sizes run 1.0, 1.7 and so on up to about 10.1, the first above 10, then restart: 14
        // different sizes a cycle.
        size = size > 10.0f ? 1.0f : size + 0.7f;
    }
}
BENCHMARK(BM_LevelUpCamera);

}  // namespace

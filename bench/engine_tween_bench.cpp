#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// One frame's tween step with 1,000 tweens running on 1,000 transforms (scale and move,
// looping back and forth so none ends during the run).
static void BM_TweenFrame1000(benchmark::State& state) {
    auto scene = std::make_unique<engine::Scene>("BenchScene");
    scene->MarkLoaded();
    for (int i = 0; i < 1000; ++i) {
        engine::Transform& t = scene->CreateGameObject("Tweened " + std::to_string(i)).GetTransform();
        if (i % 2 == 0)
            engine::Tweens::Scale(t, 2.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
        else
            engine::Tweens::Move(t, glm::vec3(1.0f, 2.0f, 3.0f), 0.7f).SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) engine::TweenManager::Update(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::ActiveCount());
    engine::TweenManager::KillAll();
    engine::TweenManager::Update(0.0f, 0.0f);
}
BENCHMARK(BM_TweenFrame1000);

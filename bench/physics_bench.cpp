// One fixed physics step of a busy level: 200 bodies, a third of them triggers.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times one physics step, with the velocity changes before it, for 20 moving characters, 90 solid
// boxes and 90 trigger spheres scattered from a fixed seed over a 40 by 40 square. The setup runs
// once, and the bodies carry their positions from one iteration to the next.
void BM_PhysicsStep200Bodies(benchmark::State& state) {
    engine::Scene scene("PhysicsBench");
    scene.MarkLoaded();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spot(-20.0f, 20.0f);
    std::vector<engine::Rigidbody*> movers;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& go = scene.CreateGameObject("Body" + std::to_string(i));
        go.GetTransform().SetPosition({spot(rng), 0.0f, spot(rng)});
        if (i < 20) {
            // Characters: a solid capsule and an eating trigger on a velocity-driven body.
            auto& rb = go.AddComponent<engine::Rigidbody>();
            // Contacts can push a character aside but not turn it.
            rb.SetFreezeRotation(true);
            go.AddComponent<engine::CapsuleCollider>();
            go.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
            movers.push_back(&rb);
        } else if (i < 110) {
            go.AddComponent<engine::BoxCollider>();                   // obstacles
        } else {
            go.AddComponent<engine::SphereCollider>().SetIsTrigger(true);   // edible creatures
        }
    }
    std::uniform_real_distribution<float> heading(-1.0f, 1.0f);
    for (auto _ : state) {
        // A fresh velocity of up to 6 on each axis before every step keeps the characters moving,
        // so the loop does not end up timing bodies at rest.
        for (engine::Rigidbody* rb : movers) rb->SetLinearVelocity({heading(rng) * 6.0f, 0.0f, heading(rng) * 6.0f});
        engine::Physics::Simulate(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

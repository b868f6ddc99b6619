#pragma once
// Tells a boss whether the level's player is near: a distance test that, once it succeeds,
// holds for a cooldown (so a chase does not flicker at the edge of the range).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/core/Timers.h"

#include <memory>
#include <optional>

namespace engine {
class Transform;
}

namespace kuvo {

class Enemy;
struct ISetting;

class IDetectionStrategy {
public:
    virtual ~IDetectionStrategy() = default;
    virtual bool Execute(const engine::Transform& player, const engine::Transform& detector,
                         engine::CountdownTimer& timer) = 0;
};

// Detects inside either radius and starts the cooldown. The angle only shapes the range drawn
// on screen: the test itself is all round.
class ConeDetectionStrategy final : public IDetectionStrategy {
public:
    ConeDetectionStrategy(float detectionAngle, float detectionRadius, float innerDetectionRadius)
        : detectionAngle(detectionAngle), detectionRadius(detectionRadius), innerDetectionRadius(innerDetectionRadius) {}

    bool Execute(const engine::Transform& player, const engine::Transform& detector,
                 engine::CountdownTimer& timer) override;

    float GetDetectionRadius() const { return detectionRadius; }

private:
    float detectionAngle;
    float detectionRadius;
    float innerDetectionRadius;
};

class PlayerDetector final : public engine::Component {
public:
    // ---- Authored ----
    float detectionAngle = 60.0f;
    float detectionRadius = 4.0f;
    float innerDetectionRadius = 1.0f;
    float detectionCooldown = 1.0f;   // seconds a detection holds
    float attackRange = 1.0f;

    // Radii from the boss's range, the hold from its wander time. Before Start.
    void Initialize(const ISetting& setting);

    bool CanDetectPlayer();
    bool CanAttackPlayer();
    // Holds a detection for the cooldown from now.
    void ForceChasePlayer();
    void SetDetectionStrategy(std::shared_ptr<IDetectionStrategy> strategy);

    // The player's transform: the one last announced, else the level's player; null without one.
    engine::Transform* Player();
    void OnSpawnPlayer(engine::Transform& player);

    // Null before Start.
    const engine::CountdownTimer* GetDetectionTimer() const { return detectionTimer ? &*detectionTimer : nullptr; }
    Enemy* GetEnemy() const { return enemy.Resolve(); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Transform> PlayerTran;
    engine::Handle<Enemy> enemy;
    std::optional<engine::CountdownTimer> detectionTimer;
    std::shared_ptr<IDetectionStrategy> detectionStrategy;
    engine::Subscription spawnPlayerHeard;
};

}  // namespace kuvo

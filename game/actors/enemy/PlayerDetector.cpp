/*
 * Answers whether the player is near by combining a distance strategy with a countdown timer.
 * Start builds both from the radii and cooldown, so Initialize has to come earlier, and Update
 * ticks the timer. CanDetectPlayer reads the running timer first and asks the strategy only when
 * it has run out; a hit starts the timer again. Until Start has run, detection answers false.
 */
#include "game/actors/enemy/PlayerDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "game/actors/enemy/Enemy.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/extensions/NumberExtensions.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/level/GamePlayManager.h"

#include <glm/glm.hpp>

namespace kuvo {

// False while the timer runs means "not tested", not "out of range", so the caller must check the
// timer itself. The comparisons are strict: a player exactly on the radius is not detected.
bool ConeDetectionStrategy::Execute(const engine::Transform& player, const engine::Transform& detector,
                                    engine::CountdownTimer& timer) {
    if (timer.IsRunning()) return false;
    const float d = glm::distance(player.GetPosition(), detector.GetPosition());
    if (d < detectionRadius || d < innerDetectionRadius) {
        timer.Start();
        return true;
    }
    return false;
}

// A Range of 8 gives an outer radius of 4 and an inner one of about 2.67, so a player at 3.5 is
// detected through the outer radius.
void PlayerDetector::Initialize(const ISetting& setting) {
    detectionRadius = setting.Range * 0.5f;
    innerDetectionRadius = NumberExtensions::RoundTo(setting.Range / 3.0f, 2);
    detectionCooldown = setting.WanderTime;
}

void PlayerDetector::OnEnable() {
    spawnPlayerHeard = engine::Messenger::AddListener(
        MessageKeys::ON_SPAWN_PLAYER, *this, [this](const MessageKeys::TransformHandle& player) {
            if (engine::Transform* t = player.Resolve()) OnSpawnPlayer(*t);
        });
}

// The listener captures this, so it must not outlive the enabled period. A spawn announced
// meanwhile is missed, and Player() falls back to the level's player.
void PlayerDetector::OnDisable() { spawnPlayerHeard.Remove(); }

void PlayerDetector::Start() {
    enemy = engine::Handle<Enemy>(GetGameObject().GetComponentInChildren<Enemy>());
    // Later changes of the fields reach neither the timer nor the strategy.
    detectionTimer.emplace(detectionCooldown);
    detectionStrategy = std::make_shared<ConeDetectionStrategy>(detectionAngle, detectionRadius, innerDetectionRadius);
}

void PlayerDetector::Update() {
    if (detectionTimer) detectionTimer->Tick(engine::Time::DeltaTime());
}

void PlayerDetector::OnSpawnPlayer(engine::Transform& player) { PlayerTran = engine::Handle<engine::Transform>(&player); }

// A destroyed player leaves a handle that resolves to null, which triggers a new lookup. The
// second resolve covers the case where the level has no player either.
engine::Transform* PlayerDetector::Player() {
    if (PlayerTran.Resolve() == nullptr) {
        if (ILevelPlayer* player = GamePlayManager::playerController())
            PlayerTran = engine::Handle<engine::Transform>(&player->GetPlayerTransform());
    }
    return PlayerTran.Resolve();
}

bool PlayerDetector::CanDetectPlayer() {
    engine::Transform* player = Player();
    // Comes before the hold test, so losing the player ends a detection at once even if the timer
    // still runs.
    if (player == nullptr || !detectionTimer || detectionStrategy == nullptr) return false;
    // A detection holds for the cooldown.
    if (detectionTimer->IsRunning()) return true;
    return detectionStrategy->Execute(*player, GetTransform(), *detectionTimer);
}

// Measured afresh on each call with no hold, and a distance equal to attackRange counts.
bool PlayerDetector::CanAttackPlayer() {
    engine::Transform* player = Player();
    return player != nullptr && glm::distance(player->GetPosition(), GetTransform().GetPosition()) <= attackRange;
}

void PlayerDetector::ForceChasePlayer() {
    engine::Transform* player = Player();
    if (!detectionTimer || detectionStrategy == nullptr) return;
    // Starts the hold without a distance test, so CanDetectPlayer answers true for a far player
    // too.
    detectionTimer->Start();
    if (player != nullptr) detectionStrategy->Execute(*player, GetTransform(), *detectionTimer);
}

// Call it after Start, which installs the cone strategy over anything set earlier.
void PlayerDetector::SetDetectionStrategy(std::shared_ptr<IDetectionStrategy> strategy) {
    detectionStrategy = std::move(strategy);
}

}  // namespace kuvo

/*
 * Flies a thrown banana and runs the booster state that throws it. The state takes a projectile
 * from the pool, places it, sets it up through Initialize and only then activates it. From there
 * the projectile reports back through a weak pointer, either as a hit or as gone from the map. The
 * flying flag marks a live throw and is cleared on the way back to the pool, while HitCount on the
 * state decides whether the booster's end announces a navmesh change.
 */
#include "game/actors/boosters/BananaProjectile.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/boosters/BoosterSetting.h"
#include "game/actors/boosters/BoosterStates.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/pool/PoolSetting.h"
#include "game/level/GridSystem.h"
#include "game/level/MapController.h"
#include "game/ui/audio/AudioController.h"

#include <glm/gtc/quaternion.hpp>

namespace kuvo::BoosterSystem {

// ---- The projectile ----

void BananaProjectile::Initialize(PlayerController& player, const std::shared_ptr<BananaBoosterState>& state,
                                  const BoosterSetting& setting) {
    // The object is pooled and may have flown before, so everything that belongs to one throw is
    // set again here.
    playerController = engine::Handle<PlayerController>(&player);
    boosterState = state;
    litePool = engine::Handle<LitePool>(GetGameObject().GetComponent<LitePool>());
    GetTransform().SetLocalScale(glm::vec3(player.currentSize));
    // Read from the transform, so the caller must have placed the projectile before this call.
    start = GetTransform().GetPosition();
    flying = true;
    SetDirection(setting);
}

// Any sideways input wins over up or down, and the sign then comes from isFlip, not from input.x.
// With Rate 10, input (0, -1) gives speed -10 and factor 1.2, so 12 units a second towards
// negative z; input (0.3, -0.9) flies along x at 10, or -10 when flipped.
void BananaProjectile::SetDirection(const BoosterSetting& setting) {
    const PlayerController* player = playerController.Resolve();
    const glm::vec2 input = player != nullptr ? player->GetInput() : glm::vec2(0.0f);
    const glm::quat rotation = GetTransform().GetRotation();
    if (input.x != 0.0f || input.y == 0.0f) {
        addedSpeed = 1.0f;
        direction = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
        speed = player != nullptr && player->isFlip ? -setting.Rate : setting.Rate;
    } else {
        direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        addedSpeed = VERTICAL_SPEED_FACTOR;
        speed = input.y > 0.0f ? setting.Rate : -setting.Rate;
    }
}

void BananaProjectile::Update() {
    if (!flying) return;
    // Its booster went with the level (the pools outlive scenes): it must not fly on elsewhere.
    if (boosterState.expired()) {
        ReturnToPool();
        return;
    }
    // Written again each frame, so a change the physics step makes to the velocity doesn't last.
    if (engine::Rigidbody* rigidbody = body.Resolve()) rigidbody->SetLinearVelocity(direction * speed * addedSpeed);
    if (!HasLeftMap()) return;
    // The state is told last, when the projectile has already stopped and left play.
    const std::shared_ptr<BananaBoosterState> state = boosterState.lock();
    ReturnToPool();
    if (state != nullptr) state->OnProjectileGone();
}

// With a grid, only the cell under the projectile counts and the distance is ignored. The distance
// from the start is the fallback when there is no map or its grid isn't there.
bool BananaProjectile::HasLeftMap() const {
    const glm::vec3 at = GetTransform().GetPosition();
    if (const MapController* map = MapController::Instance())
        if (const MapGrid* grid = map->GetGrid()) {
            const glm::ivec2 cell = grid->GetXY(at);
            return !grid->IsValid(cell.x, cell.y);
        }
    return glm::distance(at, start) > MAX_FLIGHT_DISTANCE;
}

void BananaProjectile::OnTriggerEnter(engine::Collider& other) {
    // The flag drops at the first hit, so a second obstacle touched in the same physics step stays
    // whole.
    if (!flying || !other.GetGameObject().CompareTag(OBSTACLE_TAG)) return;
    const std::shared_ptr<BananaBoosterState> state = boosterState.lock();
    if (state != nullptr) {
        ++state->HitCount;
        state->SpawnBananaEffectEXP(ImpactPrefab, other.GetTransform());
    }
    // Back to its own pool (not the impact's), so the next throw finds it there.
    ReturnToPool();
    // Switched off before the state hears of the hit, because that call may broadcast the surface
    // change and the obstacle should be gone by then.
    other.GetGameObject().SetActive(false);
    if (state != nullptr) state->OnProjectileHit();
}

// The velocity is zeroed so that the body doesn't carry this throw's motion into the next one. An
// object without a pool component is just deactivated.
void BananaProjectile::ReturnToPool() {
    flying = false;
    if (engine::Rigidbody* rigidbody = body.Resolve()) rigidbody->SetLinearVelocity(glm::vec3(0.0f));
    if (LitePool* pooled = litePool.Resolve()) pooled->ReturnToPool();
    else GetGameObject().SetActive(false);
}

// ---- Banamerang ----

void BananaBoosterState::OnEnter() {
    // The same state object serves every use of the booster, so hits from the last use must not
    // count towards this one.
    HitCount = 0;
    TimedBoosterState::OnEnter();
}

void BananaBoosterState::OnStartUseBooster() {
    Pulse();
    PlaySound();
    SpawnBananaProjectile();
}

void BananaBoosterState::SpawnBananaProjectile() {
    PlayerController* p = player.Resolve();
    BoosterController* controller = boosterController.Resolve();
    if (p == nullptr || controller == nullptr || boosterSetting == nullptr) return;
    const BoosterController::BoosterEffectControl* placement = controller->GetBoosterEffectControl(boosterType);
    const engine::Transform* parent = placement != nullptr ? placement->EffectParent.Resolve() : nullptr;
    // Thrown from the booster's authored placement if it resolves, otherwise from the character's
    // own position.
    const glm::vec3 at = parent != nullptr ? parent->GetPosition() : p->GetTransform().GetPosition();
    LitePool* item = PoolFactoryManager::Spawn(boosterSetting->Prefab, at, false);
    if (item == nullptr) return;
    BananaProjectile* projectile = item->GetGameObject().GetComponent<BananaProjectile>();
    if (projectile == nullptr) {
        engine::Debug::LogErrorFormat("Error: the projectile \"{}\" has no BananaProjectile", boosterSetting->Prefab->prefab);
        // An item of the wrong kind goes back to its pool instead of staying checked out.
        item->ReturnToPool();
        return;
    }
    item->GetTransform().SetPosition(at);
    // SetDirection turns its axes by this rotation, so it must be reset before Initialize; with
    // identity the flight follows the world's x or z.
    item->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    this->projectile = engine::Handle<BananaProjectile>(projectile);
    // shared_from_this needs a state owned by a shared pointer, which is how MakeState creates it.
    projectile->Initialize(*p, std::static_pointer_cast<BananaBoosterState>(shared_from_this()), *boosterSetting);
    // Activated last, so the first Update or trigger finds the direction, the state and the flying
    // flag in place.
    item->GetGameObject().SetActive(true);
}

void BananaBoosterState::SpawnBananaEffectEXP(const std::shared_ptr<PoolSetting>& prefab,
                                              const engine::Transform& point) {
    // Without a burst template there is no sound either, but the hit itself still counts.
    if (prefab == nullptr) return;
    LitePool* effect = PoolFactoryManager::Spawn(prefab, point.GetPosition(), false);
    if (effect == nullptr) return;
    effect->GetTransform().SetLocalScale(glm::vec3(1.0f));
    effect->GetGameObject().SetActive(true);
    AudioController::PlayEffectSFX(SFXEffectType::BananaExpEffect);
}

void BananaBoosterState::OnProjectileHit() {
    if (BoosterController* controller = boosterController.Resolve()) ++controller->ObstaclesBroken;
    // After the booster's end its surface change was sent already (or not at all): send it now.
    if (!IsCountdownRunning()) engine::Messenger::Broadcast(MessageKeys::NAVMESH_SURFACE_CHANGE);
}

void BananaBoosterState::OnProjectileGone() {
    // A projectile can outlast its booster's countdown; then there is nothing left to stop.
    if (IsCountdownRunning()) countdownTimer->Stop();
}

void BananaBoosterState::OnEndUseBooster() {
    EndAtController();
    // One broadcast covers all hits made while the booster ran, and none is sent if nothing was
    // broken. A hit after this point is announced by OnProjectileHit.
    if (HitCount > 0) engine::Messenger::Broadcast(MessageKeys::NAVMESH_SURFACE_CHANGE);
}

}  // namespace kuvo::BoosterSystem

/*
 * Runs the boosters' effects on the player, one state class per behaviour. The timed kinds share
 * one path: OnEnter starts a countdown and calls OnStartUseBooster, Update ticks it, and the
 * timer's stop callback calls OnEndUseBooster, which undoes what the state itself must undo and
 * then tells the controller. The crusher has no countdown and ends itself from a coroutine.
 * Coroutines run on the controller and hold only a weak pointer to their state, so after every
 * wait they must check that it still exists before touching a member.
 */
#include "game/actors/boosters/BoosterStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tweens.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/boosters/BoosterEffectView.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/actors/boosters/BoosterSetting.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/ui/audio/AudioController.h"

#include <array>
#include <glm/glm.hpp>

namespace kuvo::BoosterSystem {

// ---- BoosterBase ----

BoosterBase::BoosterBase(PlayerController& owner, std::shared_ptr<BoosterSetting> setting)
    : player(&owner), boosterSetting(std::move(setting)) {
    // The idle state passes no setting and keeps the members' initial values. For the others these
    // are copies taken once, at construction.
    if (boosterSetting == nullptr) return;
    boosterType = boosterSetting->boosterType;
    duration = boosterSetting->Time;
    range = boosterSetting->Range;
    rate = boosterSetting->Rate;
}

// The timer doesn't exist until a timed state is first entered, so it is read only while a
// countdown runs; otherwise the answer is 0.
float BoosterBase::GetTimeLeft() const { return IsCountdownRunning() ? countdownTimer->GetTime() : 0.0f; }

IdleBoosterState::IdleBoosterState(PlayerController& owner, BoosterController& controller)
    : BoosterBase(owner, nullptr), boosterController(&controller) {}

// ---- The timed pattern ----

TimedBoosterState::TimedBoosterState(PlayerController& owner, std::shared_ptr<BoosterSetting> setting,
                                     BoosterController& controller)
    : BoosterBase(owner, std::move(setting)), boosterController(&controller) {}

// The timer is created on the first use and restarted on later ones. Its callback captures `this`,
// so the state must stay at one address for as long as the timer lives.
void TimedBoosterState::OnEnter() {
    if (!countdownTimer) {
        countdownTimer.emplace(duration);
        // Bound once: a second use of the same booster must not run its end twice.
        countdownTimer->SetOnStop([this] { OnEndUseBooster(); });
    }
    // Started before the use itself, so code in OnStartUseBooster already finds the countdown
    // running.
    countdownTimer->Start();
    OnStartUseBooster();
}

void TimedBoosterState::Update() {
    if (countdownTimer) countdownTimer->Tick(engine::Time::DeltaTime());
}

// Leaving the state goes through the timer as well, so an early exit reaches the same end code by
// way of the stop callback.
void TimedBoosterState::OnExit() {
    if (countdownTimer) countdownTimer->Stop();
}

void TimedBoosterState::EndAtController() {
    if (BoosterController* controller = boosterController.Resolve()) controller->OnEndUseBooster(boosterType);
}

void TimedBoosterState::Pulse() {
    if (PlayerController* p = player.Resolve()) p->StartUseBooster(boosterType, rate);
}

// The broadcast goes out even when the controller is gone; only the count depends on it.
void TimedBoosterState::Ping() {
    if (BoosterController* controller = boosterController.Resolve()) ++controller->NavigationPings;
    engine::Messenger::Broadcast(MessageKeys::ON_USE_NAVIGATION_BOOSTER);
}

void TimedBoosterState::PlaySound() const {
    if (boosterSetting != nullptr) AudioController::PlayEffectSFX(boosterSetting->audioClip);
}

// ---- Speeberry ----

void SpeedUpBoosterState::OnStartUseBooster() {
    if (PlayerController* p = player.Resolve()) {
        // The gain is fixed from the speed at the start: a movementSpeed of 4 and a rate of 0.5
        // add 2, however the speed changes later.
        const float added = p->movementSpeed * rate;
        // The tween captures a handle to the player and not this state, so its callbacks stay
        // valid if the state is destroyed first.
        const engine::Handle<PlayerController> target = player;
        ramp.Kill();
        ramp = engine::Tweens::Float(0.0f, added, RAMP_SECONDS,
                                     [target](float value) {
                                         if (PlayerController* q = target.Resolve()) q->additionSpeed = value;
                                     })
                   .SetTarget(*p)
                   .OnComplete([target, added] {
                       // Writes the exact end value, so the result doesn't depend on where the
                       // last step landed.
                       if (PlayerController* q = target.Resolve()) q->additionSpeed = added;
                   })
                   .GetHandle();
    }
    Pulse();
    PlaySound();
}

void SpeedUpBoosterState::OnEndUseBooster() {
    ramp.Kill();  // a ramp still running would write the speed back up after the undo
    EndAtController();
}

// ---- Mushize ----

void ScaleUpBoosterState::OnStartUseBooster() {
    if (PlayerController* p = player.Resolve()) {
        // The rate is the growth on top of the present size: size 1.2 with rate 0.5 aims at 1.8.
        const float target = p->currentSize * (1.0f + rate);
        grow.Kill();
        grow = engine::Tweens::Scale(p->GetTransform(), target, GROW_SECONDS).SetDelay(GROW_DELAY).GetHandle();
    }
    Pulse();
    PlaySound();
}

void ScaleUpBoosterState::OnEndUseBooster() {
    // The growth starts after a delay, so without this a use that ends early could still enlarge
    // the player afterwards.
    grow.Kill();
    EndAtController();
}

// ---- Starmortal ----

void ImmortalBoosterState::OnStartUseBooster() {
    if (PlayerController* p = player.Resolve()) p->immortal = true;
    Pulse();
    PlaySound();
}

void ImmortalBoosterState::OnEndUseBooster() {
    // Cleared before the controller is told, so whatever it does next already meets a mortal
    // player.
    if (PlayerController* p = player.Resolve()) p->immortal = false;
    EndAtController();
}

// ---- Manghost ----

void InvicibleBoosterState::OnStartUseBooster() {
    PlaySound();
    PlayerController* p = player.Resolve();
    if (p != nullptr) {
        // For this booster the rate is an opacity: 0.3 fades the body from 1 to 0.3. The field
        // takes the final value at once, while the visible alpha follows over the fade.
        p->currentOpacity = rate;
        const engine::Handle<PlayerController> target = player;
        const auto show = [target](float alpha) {
            if (PlayerController* q = target.Resolve())
                if (engine::RenderComponent* body = q->skeletonMesh.Resolve())
                    body->SetMaterialColor(engine::RenderComponent::MAIN_COLOR, {0.5f, 0.5f, 0.5f, alpha});
        };
        fade.Kill();
        fade = engine::Tweens::Float(1.0f, rate, FADE_SECONDS, show)
                   .SetTarget(*p)
                   .OnComplete([target, show] {
                       // Reads the player's opacity again instead of reusing the rate, so a value
                       // changed during the fade is the one that remains on screen.
                       if (PlayerController* q = target.Resolve()) show(q->currentOpacity);
                   })
                   .GetHandle();
        const int obstacle = engine::LayerMask::NameToLayer(PhysicsSettings::OBSTACLE_LAYER);
        // Remembered so that the end switches back the same pair of layers, even if the player has
        // changed layer by then.
        switchedLayer = p->GetGameObject().GetLayer();
        // This is a switch between two whole layers: anything else on the player's layer passes
        // through obstacles too while it is on.
        if (obstacle >= 0) engine::Physics::IgnoreLayerCollision(switchedLayer, obstacle, true);
    }
    Pulse();
}

void InvicibleBoosterState::OnEndUseBooster() {
    fade.Kill();
    const int obstacle = engine::LayerMask::NameToLayer(PhysicsSettings::OBSTACLE_LAYER);
    if (switchedLayer >= 0 && obstacle >= 0) engine::Physics::IgnoreLayerCollision(switchedLayer, obstacle, false);
    // Back to "nothing switched", so a repeated end leaves the collision setting alone.
    switchedLayer = -1;
    EndAtController();
}

// ---- Pumpshole ----

AutoGrabBoosterState::AutoGrabBoosterState(PlayerController& owner, std::shared_ptr<BoosterSetting> setting,
                                           BoosterController& controller)
    : TimedBoosterState(owner, std::move(setting), controller),
      layerMask(engine::LayerMask::NameToLayer(PhysicsSettings::ENEMY_LAYER)) {}

void AutoGrabBoosterState::OnEnter() {
    const PlayerController* p = player.Resolve();
    // `range` is the authored reach at size 1 and `Range` the one in use: 3 at size 1.5 gives 4.5.
    // It is fixed on entry, so growing during the use doesn't widen it, and it must be set before
    // the base starts the use.
    Range = range * (p != nullptr ? p->currentSize : 1.0f);
    TimedBoosterState::OnEnter();
}

void AutoGrabBoosterState::OnStartUseBooster() {
    Pulse();
    PlaySound();
}

void AutoGrabBoosterState::Update() {
    // Ticks first, because this tick may end the booster; the check below then prevents one more
    // grab in the same frame.
    TimedBoosterState::Update();
    // Despite its name, layerMask holds a layer index, negative when the layer is unknown;
    // FromLayer makes the mask from it below.
    if (!IsCountdownRunning() || layerMask < 0) return;
    PlayerController* p = player.Resolve();
    if (p == nullptr) return;
    const glm::vec3 centre = p->GetTransform().GetPosition();
    // One search returns at most MAX_COLLIDERS hits. The search is repeated on every update, so
    // items missed in a crowd can be found later.
    std::array<engine::Handle<engine::Collider>, MAX_COLLIDERS> found;
    const int count =
        engine::Physics::OverlapSphereNonAlloc(centre, Range, found, engine::LayerMask::FromLayer(layerMask));
    for (int i = 0; i < count; ++i) {
        // Resolved one at a time, since grabbing one item may remove another that was found with
        // it.
        engine::Collider* other = found[static_cast<size_t>(i)].Resolve();
        if (other == nullptr) continue;
        // The overlap also reports colliders that only reach in with their edge. With a Range of
        // 4.5, a wide item whose position is 5 away is found but not grabbed.
        if (glm::distance(other->GetTransform().GetPosition(), centre) < Range) p->OnGrabItem(*other);
    }
}

void AutoGrabBoosterState::OnEndUseBooster() { EndAtController(); }

// ---- Sunflow and Wooway ----

void SunflowBoosterState::OnStartUseBooster() {
    // The weak pointer doesn't keep the state alive. It requires the state to be owned by a
    // shared_ptr; otherwise it is empty and the routine quits after its first wait.
    if (BoosterController* controller = boosterController.Resolve())
        controller->StartRoutine(OnStartUseBoosterAsync(weak_from_this()));
}

engine::Routine SunflowBoosterState::OnStartUseBoosterAsync(std::weak_ptr<BoosterBase> self) {
    // Pings at the start of each period, and a final partial period still gets a full wait: a
    // duration of 5 with a period of 2 would ping at 0, 2 and 4 seconds and leave the loop at 6.
    for (float t = duration; t > 0.0f; t -= PERIOD) {
        Ping();
        co_await engine::WaitForSeconds(PERIOD);
        if (self.expired()) co_return;
    }
    Pulse();
    PlaySound();
}

void SunflowBoosterState::OnEndUseBooster() {
    engine::Messenger::Broadcast(MessageKeys::ON_END_NAVIGATION_BOOSTER);
    EndAtController();
}

void WoowayBoosterState::OnStartUseBooster() {
    PlaySound();
    Pulse();
    if (BoosterController* controller = boosterController.Resolve())
        controller->StartRoutine(PointingRoutine(weak_from_this()));
}

engine::Routine WoowayBoosterState::PointingRoutine(std::weak_ptr<BoosterBase> self) {
    for (float t = duration; t > 0.0f; t -= PERIOD) {
        Ping();
        co_await engine::WaitForSeconds(PERIOD);
        // The state may have been destroyed during the wait, so this test uses only the routine's
        // own parameter and comes before any member access.
        if (self.expired()) co_return;
    }
    // The loop outlasts the countdown by up to one period; ending again then only matters when
    // this booster is still the one running (the countdown has not ended it yet).
    if (IsCountdownRunning()) countdownTimer->Stop();
}

void WoowayBoosterState::OnEndUseBooster() {
    // Listeners hear that the navigation is over before the controller handles the end of the
    // booster.
    engine::Messenger::Broadcast(MessageKeys::ON_END_NAVIGATION_BOOSTER);
    EndAtController();
}

// ---- Squareberry ----

CrusherBoosterState::CrusherBoosterState(PlayerController& owner, std::shared_ptr<BoosterSetting> setting,
                                         BoosterController& controller)
    : BoosterBase(owner, std::move(setting)),
      boosterController(&controller),
      layerMask(engine::LayerMask::NameToLayer(PhysicsSettings::OBSTACLE_LAYER)) {}

void CrusherBoosterState::OnEnter() {
    // The state can be entered again, and a count left from the last use would announce a
    // navigation change for nothing.
    HitCount = 0;
    if (BoosterController* controller = boosterController.Resolve()) {
        // Raised before the routine starts, so the flag is already right if the routine's first
        // part runs at once.
        scanning = true;
        controller->StartRoutine(ScanRoutine(weak_from_this()));
    }
    if (boosterSetting != nullptr && boosterSetting->IsCameraShake)
        engine::Messenger::Broadcast(MessageKeys::CAMERA_SHAKE, 0.0f);
}

engine::Routine CrusherBoosterState::ScanRoutine(std::weak_ptr<BoosterBase> self) {
    if (boosterSetting != nullptr) AudioController::PlayEffectSFX(boosterSetting->audioClip);
    PlayerController* p = player.Resolve();
    if (p != nullptr && layerMask >= 0) {
        // Reach and centre are taken once, before the first wait. The broken area stays where the
        // booster was fired even if the player walks on, and `p` is not used after a wait, when it
        // might be stale.
        const float reach = range * p->currentSize;
        const glm::vec3 centre = p->GetTransform().GetPosition();
        std::array<engine::Handle<engine::Collider>, MAX_COLLIDERS> found;
        const int count =
            engine::Physics::OverlapSphereNonAlloc(centre, reach, found, engine::LayerMask::FromLayer(layerMask));
        for (int i = 0; i < count; ++i) {
            // Frames pass between turns, so an obstacle found at the start may be gone by now.
            engine::Collider* other = found[static_cast<size_t>(i)].Resolve();
            if (other != nullptr && other->GetGameObject().CompareTag(OBSTACLE_TAG) &&
                glm::distance(other->GetTransform().GetPosition(), centre) < reach) {
                // Switched off, not destroyed, so its position can still be read for the blast
                // below.
                other->GetGameObject().SetActive(false);
                ++HitCount;
                if (BoosterController* controller = boosterController.Resolve()) ++controller->ObstaclesBroken;
                // The obstacle counts as broken even when the pool gives no blast.
                if (LitePool* blast = PoolFactoryManager::Spawn(ObstacleBreakPool(), other->GetTransform().GetPosition(), false))
                    blast->GetGameObject().SetActive(true);
                // A broken obstacle takes two frames, this one and the one after the block, and
                // any other collider takes one: 6 found with 4 broken spread over 10 frames.
                co_await engine::NextFrame();
                if (self.expired()) co_return;
            }
            co_await engine::NextFrame();
            if (self.expired()) co_return;
        }
    }
    // Also reached when nothing was found or there is no player, so the booster still ends by
    // itself after the pause.
    co_await engine::WaitForSeconds(SETTLE_SECONDS);
    if (self.expired()) co_return;
    OnEndUseBooster();
}

void CrusherBoosterState::OnEndUseBooster() {
    scanning = false;
    // Sent once for the whole use, after the last obstacle is gone, and only if the ground really
    // changed.
    if (HitCount > 0) engine::Messenger::Broadcast(MessageKeys::NAVMESH_SURFACE_CHANGE);
    if (BoosterController* controller = boosterController.Resolve()) controller->OnEndUseBooster(boosterType);
}

}  // namespace kuvo::BoosterSystem

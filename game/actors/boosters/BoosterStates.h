#pragma once
// The booster machine's states: idle, and one per booster kind. Entering a booster's state
// starts its effect and a countdown of the booster's Time; its end undoes what the state changed
// and calls the controller's OnEndUseBooster, after which the machine returns to idle. Leaving
// the state early (the level's end) stops the countdown, which runs the end all the same.
//
//   Speeberry   faster walking        Mushize    a bigger body          Starmortal  immortal
//   Manghost    see-through, walks through obstacles                   Squareberry breaks nearby obstacles
//   Banamerang  a projectile that breaks an obstacle                  Pumpshole   pulls small enemies in
//   Sunflow, Wooway  the off-screen arrows point at the targets
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/actors/boosters/BoosterCountdown.h"
#include "game/core/statemachine/IState.h"
#include "game/core/types/BoosterItemType.h"

#include <memory>
#include <optional>

namespace engine {
class Transform;
}

namespace kuvo {
class PlayerController;
class PoolSetting;
}  // namespace kuvo

namespace kuvo::BoosterSystem {

class BananaProjectile;
class BoosterController;
class BoosterSetting;

// The tag of the obstacles a booster may break (the map's border blocks don't carry it).
inline constexpr const char* OBSTACLE_TAG = "Obstacle";

class BoosterBase : public IState, public std::enable_shared_from_this<BoosterBase> {
public:
    BoosterBase(PlayerController& player, std::shared_ptr<BoosterSetting> setting);

    BoosterItemType GetBoosterType() const { return boosterType; }
    // Seconds left of the countdown; 0 when it is not running.
    float GetTimeLeft() const;
    bool IsCountdownRunning() const { return countdownTimer.has_value() && countdownTimer->IsRunning(); }

protected:
    engine::Handle<PlayerController> player;
    std::shared_ptr<BoosterSetting> boosterSetting;
    BoosterItemType boosterType = BoosterItemType::None;
    float duration = 0.0f;
    float range = 0.0f;
    float rate = 0.0f;
    std::optional<BoosterCountdown> countdownTimer;
};

class IdleBoosterState final : public BoosterBase {
public:
    IdleBoosterState(PlayerController& player, BoosterController& controller);

private:
    engine::Handle<BoosterController> boosterController;
};

// The pattern every booster but the crusher follows: entry starts the countdown and the effect,
// each frame ticks the countdown, running out (or leaving the state) runs the end.
class TimedBoosterState : public BoosterBase {
public:
    TimedBoosterState(PlayerController& player, std::shared_ptr<BoosterSetting> setting, BoosterController& controller);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

protected:
    virtual void OnStartUseBooster() = 0;
    virtual void OnEndUseBooster() = 0;
    // The controller's end: its flag clears and the character undoes its part.
    void EndAtController();
    // The start's haptic pulse, through the character.
    void Pulse();
    void PlaySound() const;
    // Tells the off-screen arrows to point at the targets.
    void Ping();

    engine::Handle<BoosterController> boosterController;
};

class SpeedUpBoosterState final : public TimedBoosterState {
public:
    using TimedBoosterState::TimedBoosterState;
    static constexpr float RAMP_SECONDS = 0.5f;

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
    engine::TweenHandle ramp;
};

class ScaleUpBoosterState final : public TimedBoosterState {
public:
    using TimedBoosterState::TimedBoosterState;
    static constexpr float GROW_SECONDS = 0.4f;
    static constexpr float GROW_DELAY = 0.1f;

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
    engine::TweenHandle grow;
};

class ImmortalBoosterState final : public TimedBoosterState {
public:
    using TimedBoosterState::TimedBoosterState;

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
};

// The ghost: see-through, and the character's layer passes through the obstacles' layer.
class InvicibleBoosterState final : public TimedBoosterState {
public:
    using TimedBoosterState::TimedBoosterState;
    static constexpr float FADE_SECONDS = 0.5f;

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
    engine::TweenHandle fade;
    int switchedLayer = -1;  // the character's layer whose obstacle collisions are off, or -1
};

class AutoGrabBoosterState final : public TimedBoosterState {
public:
    AutoGrabBoosterState(PlayerController& player, std::shared_ptr<BoosterSetting> setting,
                         BoosterController& controller);
    static constexpr int MAX_COLLIDERS = 10;

    void OnEnter() override;
    void Update() override;
    float GetRange() const { return Range; }

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
    float Range = 0.0f;  // fixed at entry: the setting's Range times the character's size then
    int layerMask = -1;  // the "Enemy" layer
};

class SunflowBoosterState final : public TimedBoosterState {
public:
    using TimedBoosterState::TimedBoosterState;
    static constexpr float PERIOD = 1.0f;

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
    engine::Routine OnStartUseBoosterAsync(std::weak_ptr<BoosterBase> self);
};

class WoowayBoosterState final : public TimedBoosterState {
public:
    using TimedBoosterState::TimedBoosterState;
    static constexpr float PERIOD = 2.0f;

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
    engine::Routine PointingRoutine(std::weak_ptr<BoosterBase> self);
};

class BananaBoosterState final : public TimedBoosterState {
public:
    using TimedBoosterState::TimedBoosterState;

    int HitCount = 0;  // obstacles broken by its projectile
    engine::Handle<BananaProjectile> projectile;  // the one thrown last

    void OnEnter() override;
    void SpawnBananaProjectile();
    void SpawnBananaEffectEXP(const std::shared_ptr<PoolSetting>& prefab, const engine::Transform& point);
    // The projectile broke an obstacle; after the state's end the surface is reopened at once.
    void OnProjectileHit();
    // The projectile left the map: the booster ends now if it still runs.
    void OnProjectileGone();

private:
    void OnStartUseBooster() override;
    void OnEndUseBooster() override;
};

// Breaks the obstacles within reach, one a frame; ends when the scan is done, whatever its Time.
class CrusherBoosterState final : public BoosterBase {
public:
    CrusherBoosterState(PlayerController& player, std::shared_ptr<BoosterSetting> setting,
                        BoosterController& controller);
    static constexpr int MAX_COLLIDERS = 10;
    static constexpr float SETTLE_SECONDS = 0.1f;

    int HitCount = 0;

    void OnEnter() override;
    bool IsScanning() const { return scanning; }

private:
    engine::Routine ScanRoutine(std::weak_ptr<BoosterBase> self);
    void OnEndUseBooster();

    engine::Handle<BoosterController> boosterController;
    int layerMask = -1;  // the "Obstacle" layer
    bool scanning = false;
};

}  // namespace kuvo::BoosterSystem

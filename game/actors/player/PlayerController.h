#pragma once
// The character the player steers in a level. The level run creates it from the selected
// character's template, places it at the origin and initialises it; from then on it:
// - turns the on-screen stick or the input actions into a camera-relative direction, faces left
//   or right, and moves its body in the physics step (momentum, steering, ground hold);
// - eats enemies and bosses no bigger than itself on contact and dies to a bigger boss unless
//   it is immortal;
// - counts growth points from what it eats and grows through the growth table (size, speed,
//   draw order, camera field of view);
// - runs the death sequence, and undoes booster effects when a booster ends.
// Its animation hears OnEat and OnDie; the rest of the level hears its messages ("OnEatItem",
// "OnLevelUp", "CameraShake", "EndGame").
//
// Topic files: PlayerController.cpp (life cycle, set-up, the dump), _Motion (input, direction,
// the physics step), _Eating (contacts, eating, growth, death), _Boosters (booster hooks).
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/tween/Tween.h"
#include "game/actors/Entity.h"
#include "game/core/settings/GameCharacterSetting.h"
#include "game/core/statemachine/StateMachine.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/CharacterItemType.h"
#include "game/level/ILevelPlayer.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace engine {
class Collider;
class NavMeshAgent;
class RenderComponent;
class Rigidbody;
class Transform;
}  // namespace engine

namespace kuvo {

class AnimationController;
class CharacterLook;
class GameSettings;
class IInputReader;
class PlayerMover;
class SingleJoystick;
namespace BoosterSystem {
class BoosterController;
}

class PlayerController final : public Entity, public ILevelPlayer {
public:
    static constexpr float INPUT_DEAD_ZONE = 0.3f;   // per stick axis
    static constexpr float DEATH_HIDE_DELAY = 1.0f;  // seconds from death to hiding
    static constexpr float DEATH_SHAKE_SECONDS = 0.2f;
    static constexpr float LEVEL_UP_SCALE_SECONDS = 0.4f;
    static constexpr float GRAB_SECONDS = 0.5f;
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr const char* BOSS_TAG = "Boss";

    // ---- Authored parts (the template sets them) ----
    engine::Handle<engine::NavMeshAgent> navMeshAgent;  // inert; off while initialising
    engine::Handle<engine::Transform> PlayerRoot;       // visual root, mirrored on x to face left
    std::shared_ptr<IInputReader> input;                // the input actions' reader
    engine::Handle<engine::Rigidbody> PlayerRigidbody;
    engine::Handle<BoosterSystem::BoosterController> boosterController;
    engine::Handle<engine::RenderComponent> skeletonMesh;  // the body: draw order, "_Color" opacity
    engine::Handle<AnimationController> animationController;
    engine::Handle<CharacterLook> characterLook;  // the character's picture and family tint

    // ---- Motion ----
    float movementSpeed = 7.0f;     // the character level's Speed once initialised
    float gravity = 30.0f;          // pull on the momentum, units per second squared
    float groundFriction = 100.0f;  // decay of horizontal momentum, units per second squared
    bool useLocalMomentum = false;  // momentum held in the character's own axes
    glm::vec3 momentum{0.0f};
    glm::vec3 savedVelocity{0.0f};          // last velocity handed to the mover, momentum included
    glm::vec3 savedMovementVelocity{0.0f};  // last steering velocity
    std::unique_ptr<StateMachine> stateMachine;

    engine::Handle<engine::Transform> cameraTransform;  // the level camera, set at initialisation
    engine::Handle<SingleJoystick> joystick;            // the level's movement stick

    // ---- State (the booster states read and write these) ----
    bool death = false;
    bool immortal = false;        // a bigger boss does not kill
    float currentSize = 1.0f;     // RoundTo(sqrt(Size), 2) of the level entry, also below 1
    float additionSpeed = 0.0f;   // from the speed booster
    float currentOpacity = 1.0f;  // of the body while the see-through booster runs
    const CharacterSetting* playerSetting = nullptr;
    const ISetting* skinSetting = nullptr;  // the character's entry for CharacterLevel
    int LevelUpPoint = 0;
    int CharacterLevel = 0;  // 0-based
    CharacterItemType characterItemType = CharacterItemType::None;
    const LevelUpSetting* levelUpSetting = nullptr;  // the growth step with Level CharacterLevel + 1
    engine::Event<engine::Transform&> OnEat;         // the eaten object
    engine::Event<> OnDie;
    bool isFlip = false;  // faces left

    // The settings catalogue to use; GameSettings::Current() when null.
    const GameSettings* gameSettings = nullptr;

    // ---- Level run (ILevelPlayer) ----
    void InitializePlayer(const CharacterSetting& setting) override;
    void Reset() override;
    void StartCameraSetting() override;
    float GetCurrentSize() const override { return currentSize; }
    bool isDeath() const override { return death; }
    // LevelUpPoint / Target; 0 without a growth step or with a target of 0.
    float GetLevelUpProgress() const override;
    int GetCharacterLevel() const override { return CharacterLevel; }
    engine::Transform* GetEatEffectPoint() const override;
    engine::Component& GetPlayerComponent() override { return *this; }

    // ---- Steering (PlayerController_Motion.cpp) ----
    // The stick's direction quantised per axis with the dead zone, else the "Move" action's value;
    // zero unless the level runs and the character lives.
    glm::vec2 GetInput() const;
    // Camera-relative direction of the input, at most 1 long; also turns the character to face it.
    glm::vec3 CalculateMovementDirection();
    // The direction times the walking speed (the level's Speed + 1 + additionSpeed).
    glm::vec3 CalculateMovementVelocity();
    void HandleMomentum(float deltaTime);
    glm::vec3 GetVelocity() const { return savedVelocity; }
    glm::vec3 GetMovementVelocity() const { return savedMovementVelocity; }
    glm::vec3 GetMomentum() const;  // in world axes
    // Nothing in the game pushes the character; a push from outside (a test, a knock-back) goes here.
    void SetMomentum(const glm::vec3& worldMomentum);
    // The motion state is Grounded (not the sensor's ground test).
    bool IsGrounded() const;
    float GetWalkingSpeed() const { return movementSpeed + 1.0f + additionSpeed; }

    // ---- Eating and growth (PlayerController_Eating.cpp) ----
    void EatItem(engine::Transform& item);
    void OnLevelUp();
    void Death();
    // Pulls an enemy no bigger than the character to where it stands now (the auto-grab booster).
    void OnGrabItem(engine::Collider& other);

    // ---- Boosters (PlayerController_Boosters.cpp) ----
    void StartUseBooster(BoosterItemType type, float value);
    // Undoes what the character itself holds of a booster's effect.
    void EndUseBooster(BoosterItemType type);
    void SetNavmeshAgent(bool enabled);
    bool IsBoosterInitialized() const;

    // ---- Life cycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    template <typename T> void At(const std::shared_ptr<IState>& from, const std::shared_ptr<IState>& to, T condition) {
        stateMachine->AddTransition(from, to, std::move(condition));
    }
    template <typename T> void Any(const std::shared_ptr<IState>& to, T condition) {
        stateMachine->AddAnyTransition(to, std::move(condition));
    }
    const GameSettings* Settings() const;
    const ISetting* FindSkinSetting(int level) const;
    void BuildStateMachine();
    void SetPlayerData();
    engine::Routine DeathRoutine();

    engine::Handle<engine::Transform> tr;
    engine::Handle<PlayerMover> mover;
    engine::Subscription gameStartHeard;
    engine::Subscription endGameHeard;
    engine::TweenHandle opacityTween;
    engine::TweenHandle speedTween;
    engine::DriverRegistration dumpSection;
};

}  // namespace kuvo

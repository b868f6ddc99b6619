#pragma once
// A boss: an edible creature that idles, wanders around where it stood when the level started,
// chases a smaller player that comes near, and dies when a player at least its size touches it.
// It comes alive at "GameStart" (a fresh state machine each time) and freezes at "EndGame".
// While alive it keeps telling the off-screen arrows where it is ("OnDetectEnemyIndicator"
// every 1 to 2 s); its death is announced once ("OnEnemyDeath") with a camera shake.
//
// The map places it from the "BossCharacter" template and calls SetCharacter and
// InitializeEnemy in the same step (see ILevelBoss).
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "game/actors/Entity.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/core/statemachine/StateMachine.h"
#include "game/level/ILevelBoss.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class RenderComponent;
class Rigidbody;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace kuvo {

class PlayerDetector;
class CharacterLook;

class Enemy final : public Entity, public ILevelBoss {
public:
    static constexpr const char* BOSS_TAG = "Boss";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr float DEATH_SHAKE_SECONDS = 0.2f;
    static constexpr float START_WAIT_SECONDS = 1.0f;
    static constexpr float DEATH_FADE_DELAY = 0.6f;
    static constexpr float DEATH_FADE_SECONDS = 0.2f;
    static constexpr float WANDER_STOPPING_DISTANCE = 2.0f;
    static constexpr float CHASE_STOPPING_DISTANCE = 0.1f;
    static constexpr float FROZEN_AGENT_RADIUS = 0.1f;
    static constexpr float FREE_AGENT_RADIUS = 0.4f;

    // ---- Authored (the template) ----
    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<PlayerDetector> playerDetector;
    engine::Handle<engine::Animator> animator;            // may be absent
    float wanderRadius = 10.0f;
    float speed = 1.5f;                                   // the setting's Speed replaces it
    float boostSpeed = 0.0f;
    engine::Handle<engine::Transform> BodyRoot;           // flipped to face the way it goes
    engine::Handle<engine::Rigidbody> EnemyRigidbody;        // may be absent (the shipped template has none)
    engine::Handle<engine::RenderComponent> skeletonMesh; // its picture: faded, drawn in order
    // The ring on the ground that shows the detection range while the boss chases.
    engine::Handle<engine::SpriteRenderer> rangeRing;
    engine::Handle<CharacterLook> look;

    // ---- ILevelBoss ----
    void SetCharacter(const CharacterSetting& character) override;
    void InitializeEnemy(const ISetting& setting) override;
    bool Death() const override { return death; }
    bool IsVisible() const override;
    std::string_view GetStateName() const override;
    const CharacterSetting* GetCharacter() const override { return character; }
    engine::Component& GetBossComponent() override { return *this; }

    // ---- What the states and transitions ask ----
    const ISetting& GetSetting() const { return setting; }
    float GetSpeed() const { return speed + boostSpeed; }
    // Eaten or the level over: the agent's radius shrinks (and a body, when there is one, stops).
    bool IsFrozen() const { return frozen; }
    bool IsStart() const { return isStart; }
    bool IsEnd() const { return isEnd; }
    // Faces the way the agent moves (unchanged while it stands).
    void SetDirection();
    // Asks the detector (for the hold it starts) and frees the boss to leave its idle.
    void SwitchState();
    void FreezeRigidbody(bool freeze);
    void ResetEnemy();
    void SetEnemyLayer(int level);
    // May leave idle: started, and the player is not detected or is smaller.
    bool CanDetectPlayer();
    // Goes after the player: the player is smaller and detected.
    bool ChaseDetect();
    // Null before the first "GameStart".
    StateMachine* GetStateMachine() const { return stateMachine.get(); }

    // The bosses alive in any scene, in the order they woke (for the dump and the benchmark).
    static const std::vector<Enemy*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnGameStart();
    void OnEndGame();
    void BuildStateMachine();
    void StopIndicator();
    void ShowRange(bool shown);
    float DeathThreshold() const;
    void TweenColour(const glm::vec4& to, float seconds);
    engine::Routine StartRoutineBody();
    engine::Routine IndicatorRoutine();
    engine::Routine DeathEffectRoutine();

    ISetting setting;
    const CharacterSetting* character = nullptr;
    std::unique_ptr<StateMachine> stateMachine;
    const IState* chaseState = nullptr;   // of the current machine
    bool isStart = false;
    bool death = false;
    bool isEnd = false;
    bool rangeShown = false;
    bool frozen = false;
    engine::RoutineId arrowAwait{};
    engine::Subscription gameStartHeard;
    engine::Subscription endGameHeard;
};

}  // namespace kuvo

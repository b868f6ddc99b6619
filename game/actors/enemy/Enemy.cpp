/*
 * Runs one boss from its placing in the level to being eaten. SetCharacter and InitializeEnemy
 * give it its picture, size, speed and detector settings, but it stays idle until GAME_START
 * builds its state machine and a short wait sets isStart. From then on Update ticks the machine,
 * whose transitions read the flags isStart and death, the player's size and the detector. Touching
 * a large enough player sets death, which moves the machine to its dying state while a routine
 * fades the body and switches the object off.
 */
#include "game/actors/enemy/Enemy.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/actors/enemy/EnemyStates.h"
#include "game/actors/enemy/PlayerDetector.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/extensions/NumberExtensions.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GamePlayManager.h"
#include "game/ui/audio/AudioController.h"

#include <algorithm>
#include <cmath>

namespace kuvo {
namespace {

// Pointers to bosses in the order they awoke; the list owns none of them. A boss leaves it on
// destruction, not on being switched off, so an eaten boss is still listed.
std::vector<Enemy*>& Live() {
    static std::vector<Enemy*> live;
    return live;
}

// Living bosses are drawn at their level plus 10, so a dying boss of level 3 drops from 13 to 10,
// behind the living ones of higher level.
constexpr int DEATH_SORTING_ORDER = 10;
constexpr float SHOW_COLOUR_SECONDS = 0.1f;

}  // namespace

const std::vector<Enemy*>& Enemy::All() { return Live(); }

// ---- Life cycle ----

void Enemy::Awake() {
    Entity::Awake();
    Live().push_back(this);
}

void Enemy::OnDestroy() { std::erase(Live(), this); }

void Enemy::OnEnable() {
    // Heard only while enabled: a boss that is switched off when GAME_START goes out gets no
    // machine from it.
    gameStartHeard = engine::Messenger::AddListener(MessageKeys::GAME_START, *this, [this] { OnGameStart(); });
    endGameHeard = engine::Messenger::AddListener(MessageKeys::END_GAME, *this, [this] { OnEndGame(); });
}

void Enemy::OnDisable() {
    gameStartHeard.Remove();
    endGameHeard.Remove();
    StopIndicator();
}

void Enemy::Update() {
    // Replaces the entity's tick: a boss's stats chain is built but never ticked.
    if (stateMachine == nullptr) return;
    // Ticked before the ring is set, so the ring matches the state the machine is in after this
    // frame's step.
    stateMachine->Update();
    ShowRange(!death && stateMachine->CurrentState() == chaseState);
}

void Enemy::FixedUpdate() {
    if (stateMachine != nullptr) stateMachine->FixedUpdate();
}

// ---- Set-up ----

void Enemy::SetCharacter(const CharacterSetting& setting) {
    // The address is kept, so the setting must outlive the boss.
    character = &setting;
    if (auto* picture = dynamic_cast<engine::SpriteRenderer*>(skeletonMesh.Resolve()))
        picture->SetSprite(engine::Sprite::FromEmoji(setting.Icon));
}

void Enemy::InitializeEnemy(const ISetting& levelSetting) {
    setting = levelSetting;
    // Comes before the ring is sized, because that step reads the transform's scale.
    GamePlayManager::SetScaleCharacterEffect(GetTransform(), setting.Size, 0.0f, 0.0f);
    TweenColour({1.0f, 1.0f, 1.0f, 1.0f}, SHOW_COLOUR_SECONDS);
    speed = setting.Speed;
    // It never turns: it faces the way it goes by flipping its body.
    if (engine::NavMeshAgent* a = agent.Resolve()) a->SetUpdateRotation(false);
    isStart = false;
    if (PlayerDetector* detector = playerDetector.Resolve()) {
        detector->Initialize(setting);
        // The ring shows the outer radius in the world, whatever the boss's own scale.
        if (engine::SpriteRenderer* ring = rangeRing.Resolve()) {
            // The ring is a child and grows with the boss, so its size is divided by the scale: a
            // radius of 3 at scale 2 gives size 3, which spans 6 in the world. The floor of 0.01
            // prevents a division by zero.
            const float scale = std::max(GetTransform().GetLocalScale().x, 0.01f);
            ring->SetSize(2.0f * detector->detectionRadius / scale);
        }
    }
    SetEnemyLayer(setting.Level);
}

void Enemy::SetEnemyLayer(int level) {
    // Adding 10 keeps a boss of level 0 or more above the ground marks, which are drawn at 9.
    if (engine::RenderComponent* mesh = skeletonMesh.Resolve()) mesh->SetSortingOrder(level + 10);
}

void Enemy::TweenColour(const glm::vec4& to, float seconds) {
    engine::RenderComponent* mesh = skeletonMesh.Resolve();
    if (mesh == nullptr) return;
    engine::Tweens::ToProperty(
        *mesh, [](engine::RenderComponent& r) { return r.GetColor(); },
        [](engine::RenderComponent& r, const glm::vec4& c) { r.SetColor(c); }, to, seconds);
}

// ---- Start and end of play ----

void Enemy::OnGameStart() { StartRoutine(StartRoutineBody()); }

// Each GAME_START starts the boss over with a new machine. ResetEnemy must come before the
// indicator routine, whose loop would end at once on a death or isEnd left from earlier play.
// Until the wait is over isStart is false and holds the machine in idle.
engine::Routine Enemy::StartRoutineBody() {
    ResetEnemy();
    BuildStateMachine();
    StopIndicator();
    arrowAwait = StartRoutine(IndicatorRoutine());
    co_await engine::WaitForSeconds(START_WAIT_SECONDS);
    isStart = true;
}

void Enemy::ResetEnemy() {
    isStart = false;
    death = false;
    isEnd = false;
    FreezeRigidbody(false);
}

// Here isEnd ends the indicator loop; the machine's return to idle rests on
// GamePlayManager::isEnd() instead.
void Enemy::OnEndGame() {
    FreezeRigidbody(true);
    isEnd = true;
    StopIndicator();
}

void Enemy::StopIndicator() {
    // A Value of 0 means no routine is held. Clearing the handle afterwards makes a second call do
    // nothing.
    if (arrowAwait.Value != 0) StopRoutine(arrowAwait);
    arrowAwait = {};
}

engine::Routine Enemy::IndicatorRoutine() {
    while (!death && !isEnd) {
        engine::Messenger::Broadcast(MessageKeys::ON_DETECT_ENEMY_INDICATOR, MessageKeys::TransformHandle(&GetTransform()));
        // Waits 1 to 2 seconds, drawn anew each time, so several bosses don't keep pinging in
        // step.
        co_await engine::WaitForSeconds(1.0f + engine::Random::Range(0.0f, 1.0f));
    }
}

// The body and the agent are handled apart, and either may be absent. The boss template sets no
// EnemyRigidbody, so for such a boss just the flag and the agent's radius change.
void Enemy::FreezeRigidbody(bool freeze) {
    frozen = freeze;
    if (engine::Rigidbody* body = EnemyRigidbody.Resolve()) {
        body->SetIsKinematic(freeze);
        body->SetConstraints(freeze ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::FreezeRotation);
    }
    if (engine::NavMeshAgent* a = agent.Resolve()) a->SetRadius(freeze ? FROZEN_AGENT_RADIUS : FREE_AGENT_RADIUS);
}

// ---- The machine ----

void Enemy::BuildStateMachine() {
    engine::NavMeshAgent* navAgent = agent.Resolve();
    PlayerDetector* detector = playerDetector.Resolve();
    if (navAgent == nullptr || detector == nullptr) {
        engine::Debug::LogError("A boss without its navigation agent or player detector can't move");
        // With no machine Update and FixedUpdate do nothing. The chase pointer is cleared too,
        // since it points at a state of the old machine.
        stateMachine.reset();
        chaseState = nullptr;
        return;
    }
    engine::Animator* anim = animator.Resolve();
    stateMachine = std::make_unique<StateMachine>();
    auto idle = std::make_shared<AdvanceState::EnemyIdleState>(*this, anim, *navAgent);
    auto wander = std::make_shared<AdvanceState::EnemyWanderState>(*this, anim, *navAgent, wanderRadius);
    // The detector is asked for its player here, at build time, and the chase and die states are
    // made with that answer.
    auto chase = std::make_shared<AdvanceState::EnemyChaseState>(*this, anim, *navAgent, detector->Player());
    auto die = std::make_shared<AdvanceState::EnemyDieState>(*this, anim, *navAgent, detector->Player());
    // A plain pointer used to recognise the chase in Update; it stays valid because the
    // transitions below share ownership of the state.
    chaseState = chase.get();
    auto when = [](auto condition) { return std::make_shared<FuncPredicate>(std::move(condition)); };
    stateMachine->AddTransition(idle, wander, when([this] { return CanDetectPlayer(); }));
    stateMachine->AddTransition(wander, chase, when([this] { return ChaseDetect(); }));
    stateMachine->AddTransition(chase, wander, when([this] {
        PlayerDetector* d = playerDetector.Resolve();
        return d == nullptr || !d->CanDetectPlayer();
    }));
    // The end of the level (or of the player) comes before a death in the same frame.
    stateMachine->AddAnyTransition(idle, when([] {
        ILevelPlayer* player = GamePlayManager::playerController();
        return (player != nullptr && player->isDeath()) || GamePlayManager::isEnd();
    }));
    stateMachine->AddAnyTransition(die, when([this] { return death; }));
    stateMachine->SetState(idle);
}

// Decides when idle may end, which is not the same as seeing the player. An undetected player lets
// the boss wander; a detected one must be strictly smaller. At scale 2, a detected player of size
// 1.9 lets it go, while one of size 2 keeps it idle.
bool Enemy::CanDetectPlayer() {
    if (!isStart) return false;
    PlayerDetector* detector = playerDetector.Resolve();
    if (detector == nullptr || !detector->CanDetectPlayer()) return true;
    const ILevelPlayer* player = GamePlayManager::playerController();
    return player != nullptr && player->GetCurrentSize() < GetTransform().GetLocalScale().x;
}

// Tests size first, so the detector isn't consulted about a player that is as large as the boss or
// larger.
bool Enemy::ChaseDetect() {
    const ILevelPlayer* player = GamePlayManager::playerController();
    if (player == nullptr || !(player->GetCurrentSize() < GetTransform().GetLocalScale().x)) return false;
    PlayerDetector* detector = playerDetector.Resolve();
    return detector != nullptr && detector->CanDetectPlayer();
}

void Enemy::SwitchState() {
    if (PlayerDetector* detector = playerDetector.Resolve()) detector->CanDetectPlayer();
    isStart = true;
}

// Mirrors the body by the sign of the sideways speed. At exactly 0, standing still or moving
// straight along z, it keeps the last facing.
void Enemy::SetDirection() {
    const engine::NavMeshAgent* a = agent.Resolve();
    engine::Transform* body = BodyRoot.Resolve();
    if (a == nullptr || body == nullptr) return;
    const float vx = a->GetVelocity().x;
    if (vx > 0.0f) body->SetLocalScale({-1.0f, 1.0f, 1.0f});
    else if (vx < 0.0f) body->SetLocalScale({1.0f, 1.0f, 1.0f});
}

std::string_view Enemy::GetStateName() const {
    if (stateMachine == nullptr || stateMachine->CurrentState() == nullptr) return "none";
    // The cast is not checked at run time, so any state added to this machine must derive from
    // EnemyBaseState.
    return static_cast<const AdvanceState::EnemyBaseState*>(stateMachine->CurrentState())->Name();
}

bool Enemy::IsVisible() const {
    const engine::RenderComponent* mesh = skeletonMesh.Resolve();
    return mesh != nullptr && mesh->GetGameObject().IsActiveInHierarchy() && CameraGroupController::IsVisibleFrom(*mesh);
}

void Enemy::ShowRange(bool shown) {
    // Update calls this every frame; the early return keeps it from touching the ring unless the
    // value changes.
    if (shown == rangeShown) return;
    rangeShown = shown;
    if (engine::SpriteRenderer* ring = rangeRing.Resolve()) ring->GetGameObject().SetActive(shown);
}

// ---- Death ----

float Enemy::DeathThreshold() const { return NumberExtensions::RoundTo(std::sqrt(setting.Size), 2); }

void Enemy::OnTriggerEnter(engine::Collider& other) {
    // Deaths run once, and a dead player eats nothing.
    if (death) return;
    engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(PLAYER_TAG)) return;
    if (const ILevelPlayer* player = GamePlayManager::playerController(); player != nullptr && player->isDeath()) return;
    // Reaching the threshold is enough: a boss of Size 4 has the root 2, so a player at scale 2
    // eats it and one at 1.9 doesn't.
    if (object.GetTransform().GetLocalScale().x < DeathThreshold()) return;
    StopIndicator();
    // Set before the broadcast below, so listeners already find the boss dead, and a further
    // contact stops at the first check.
    death = true;
    FreezeRigidbody(true);
    ShowRange(false);
    StartRoutine(DeathEffectRoutine());
    engine::Messenger::Broadcast(MessageKeys::ON_ENEMY_DEATH, MessageKeys::TransformHandle(&GetTransform()));
}

engine::Routine Enemy::DeathEffectRoutine() {
    if (engine::RenderComponent* mesh = skeletonMesh.Resolve()) mesh->SetSortingOrder(DEATH_SORTING_ORDER);
    AudioController::PlayEffectSFX(SFXEffectType::ImpactEffect);
    engine::Messenger::Broadcast(MessageKeys::CAMERA_SHAKE, DEATH_SHAKE_SECONDS);
    co_await engine::WaitForSeconds(DEATH_FADE_DELAY);
    TweenColour({0.0f, 0.0f, 0.0f, 0.0f}, DEATH_FADE_SECONDS);
    // Waits as long as the fade lasts, so the body is gone before the object is switched off. It
    // is not destroyed, and All() keeps listing it.
    co_await engine::WaitForSeconds(DEATH_FADE_SECONDS);
    GetGameObject().SetActive(false);
}

}  // namespace kuvo

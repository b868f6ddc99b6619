/*
 * Sets the character up for a level run and ticks it each frame. InitializePlayer clears the run's
 * state, looks up the first level's entries, finds the camera and stick, builds the state machine
 * and applies look and size; Update then drives that machine while the level runs and the
 * character lives. Other components are mostly held as handles and resolved at the point of use,
 * with an absent one skipped. Awake also registers a dump section that reports the same members.
 */
#include "game/actors/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/driver/StateDump.h"
#include "engine/messaging/Messenger.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "game/actors/boosters/BoosterController.h"
#include "game/actors/input/IInputReader.h"
#include "game/actors/input/SingleJoystick.h"
#include "game/actors/player/AnimationController.h"
#include "game/actors/player/CharacterLook.h"
#include "game/actors/player/PlayerMover.h"
#include "game/actors/player/PlayerStates.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/extensions/NumberExtensions.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GamePlayManager.h"

#include <cmath>

namespace kuvo {

// ---- Life cycle ----

void PlayerController::Awake() {
    // Replaces the entity's wake: the player carries no stats chain.
    tr = engine::Handle<engine::Transform>(&GetTransform());
    mover = engine::Handle<PlayerMover>(GetGameObject().GetComponent<PlayerMover>());
    // Kept from wake to destruction, so a dead (hidden) character still shows in the dump.
    dumpSection = engine::StateDump::AddSection(
        "player", [self = engine::Handle<PlayerController>(this)](engine::StateDump::Json& out) {
            // The section captures a handle instead of `this`, so a dump taken when the character
            // no longer resolves adds nothing.
            const PlayerController* p = self.Resolve();
            if (p == nullptr) return;
            const glm::vec3 position = p->GetTransform().GetPosition();
            out["character"] = p->playerSetting != nullptr ? p->playerSetting->Name : "";
            out["position"] = {{"x", position.x}, {"y", position.y}, {"z", position.z}};
            out["facing"] = p->isFlip ? "left" : "right";
            out["CharacterLevel"] = p->CharacterLevel;
            out["LevelUpPoint"] = p->LevelUpPoint;
            out["levelUpProgress"] = p->GetLevelUpProgress();
            out["currentSize"] = p->currentSize;
            out["scale"] = p->GetTransform().GetLocalScale().x;
            // How near a creature's own reach must come to be eaten: the eating trigger, scaled.
            const auto* eat = p->GetGameObject().GetComponent<engine::SphereCollider>();
            // An eating radius of 0.6 at scale 1.5 is reported as 0.9.
            out["eatRadius"] = eat != nullptr ? eat->GetRadius() * p->GetTransform().GetLocalScale().x : 0.0f;
            out["speed"] = p->GetWalkingSpeed();
            out["velocity"] = {{"x", p->savedVelocity.x}, {"z", p->savedVelocity.z}};
            out["alive"] = !p->death;
            out["immortal"] = p->immortal;
            out["opacity"] = p->currentOpacity;
            out["shown"] = p->GetGameObject().IsActiveInHierarchy();
        });
}

void PlayerController::OnDestroy() { dumpSection.Remove(); }

// Paired with OnDisable, so a disabled character hears neither message. The kinematic switch made
// at the end of the game lasts until Reset turns it off.
void PlayerController::OnEnable() {
    gameStartHeard = engine::Messenger::AddListener(MessageKeys::GAME_START, *this, [this] { StartCameraSetting(); });
    endGameHeard = engine::Messenger::AddListener(MessageKeys::END_GAME, *this, [this] {
        if (engine::Rigidbody* body = PlayerRigidbody.Resolve()) body->SetIsKinematic(true);
    });
}

void PlayerController::OnDisable() {
    gameStartHeard.Remove();
    endGameHeard.Remove();
}

void PlayerController::Start() {
    if (input != nullptr) input->EnablePlayerActions();
}

// There is no machine before InitializePlayer has run, and a dead character's machine is not
// ticked from here.
void PlayerController::Update() {
    // Replaces the entity's per-frame tick.
    if (stateMachine == nullptr) return;
    if (GamePlayManager::gameState == GameState::Start && !GamePlayManager::isEnd() && !death) stateMachine->Update();
}

// ---- Set-up ----

const GameSettings* PlayerController::Settings() const {
    return gameSettings != nullptr ? gameSettings : GameSettings::Current();
}

// Levels count from 0, so a level equal to the number of settings is already out of range.
// Negative levels must be refused before the cast to size_t, which would turn them into huge
// indices.
const ISetting* PlayerController::FindSkinSetting(int level) const {
    if (playerSetting == nullptr || level < 0 || level >= static_cast<int>(playerSetting->settings.size()))
        return nullptr;
    return playerSetting->settings[static_cast<size_t>(level)].get();
}

// Leaves the agent disabled; InitializePlayer switches it on again as its last step, so a caller
// using Reset alone has to do that itself.
void PlayerController::Reset() {
    if (engine::NavMeshAgent* agent = navMeshAgent.Resolve()) agent->SetEnabled(false);
    if (engine::Rigidbody* body = PlayerRigidbody.Resolve()) body->SetIsKinematic(false);
    LevelUpPoint = 0;
    CharacterLevel = 0;
    death = false;
    immortal = false;
    additionSpeed = 0.0f;
    currentOpacity = 1.0f;
}

// Reset comes first because both lookups use the CharacterLevel it sets to 0. Only the address of
// the setting is kept, so the setting must outlive its use by the character.
void PlayerController::InitializePlayer(const CharacterSetting& setting) {
    Reset();
    playerSetting = &setting;
    skinSetting = FindSkinSetting(CharacterLevel);
    const GameSettings* settings = Settings();
    levelUpSetting = settings != nullptr ? settings->GetLevelUpSetting(CharacterLevel) : nullptr;
    // A missing entry is logged and set-up goes on. The later steps allow for it: the scale falls
    // back to a Size of 1, SetPlayerData stops early and the growth progress reads 0.
    if (skinSetting == nullptr || levelUpSetting == nullptr)
        engine::Debug::LogErrorFormat("Can't find the first level of character {} or of the growth table",
                                      engine::Debug::Excerpt(setting.Name));

    // Cleared before the search, so that a repeated initialisation can't keep the camera of an
    // earlier level when none is found now. The joystick is treated the same way.
    cameraTransform.Reset();
    if (const CameraGroupController* group = CameraGroupController::Instance())
        if (const engine::Camera* camera = group->mainCamera.Resolve())
            cameraTransform = engine::Handle<engine::Transform>(&camera->GetTransform());
    joystick.Reset();
    if (const GamePlayManager* level = GamePlayManager::Instance()) {
        joystick = level->singleJoystick;
        if (SingleJoystick* stick = joystick.Resolve()) stick->SetEnabled(true);
    }

    BuildStateMachine();
    if (BoosterSystem::BoosterController* boosters = boosterController.Resolve())
        boosters->InitializePlayerBoosters(*this);
    if (CharacterLook* look = characterLook.Resolve()) look->Apply(setting);
    SetPlayerData();
    // Zero seconds puts the starting size in place at once, unlike the gradual return when Mushize
    // ends.
    GamePlayManager::SetScaleCharacterEffect(GetTransform(), skinSetting != nullptr ? skinSetting->Size : 1.0f, 0.0f,
                                             0.0f);
    if (AnimationController* animation = animationController.Resolve()) animation->PreloadAnimationEffectSettings();
    if (engine::NavMeshAgent* agent = navMeshAgent.Resolve()) agent->SetEnabled(true);
}

// Replaces any earlier machine and starts again in the grounded state. Both states receive the
// agent pointer found here, possibly null, so an agent assigned later needs another build. The
// condition may capture `this` because the character owns the machine.
void PlayerController::BuildStateMachine() {
    stateMachine = std::make_unique<StateMachine>();
    engine::NavMeshAgent* agent = navMeshAgent.Resolve();
    auto grounded = std::make_shared<GroundedState>(*this, agent);
    auto dead = std::make_shared<DeadState>(*this, agent);
    At(grounded, dead, [this] { return death; });
    stateMachine->SetState(grounded);
}

void PlayerController::SetPlayerData() {
    if (playerSetting != nullptr) characterItemType = playerSetting->GetCharacterItemType();
    if (skinSetting == nullptr) return;
    // The size compared is the rounded root of Size, not Size itself: a Size of 2 gives 1.41.
    currentSize = NumberExtensions::RoundTo(std::sqrt(skinSetting->Size), 2);
    movementSpeed = skinSetting->Speed;
    // One above a boss of the same level, which draws at Level + 10.
    if (engine::RenderComponent* body = skeletonMesh.Resolve()) body->SetSortingOrder(skinSetting->Level + 11);
}

void PlayerController::StartCameraSetting() {
    CameraGroupController* group = CameraGroupController::Instance();
    if (group != nullptr && levelUpSetting != nullptr) group->SetStartCamera(levelUpSetting->CameraFOV);
}

// The casts avoid integer division: 3 points of 12 give 0.25 instead of 0. The result isn't
// clamped, so points beyond the target give more than 1.
float PlayerController::GetLevelUpProgress() const {
    if (levelUpSetting == nullptr || levelUpSetting->Target == 0) return 0.0f;
    return static_cast<float>(LevelUpPoint) / static_cast<float>(levelUpSetting->Target);
}

engine::Transform* PlayerController::GetEatEffectPoint() const {
    const AnimationController* animation = animationController.Resolve();
    return animation != nullptr ? animation->EatEffectPoint() : nullptr;
}

}  // namespace kuvo

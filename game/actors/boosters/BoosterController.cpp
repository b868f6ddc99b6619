/*
 * Turns booster messages into flags that a state machine reads on its next update.
 * InitializePlayerBoosters has to run first, since until then there is no machine and the updates
 * do nothing. Using a booster sets the type and IsUsingBooster, which makes that booster's
 * transition true; ending it clears the flag, which makes the idle transition true. Where the
 * machine is about to be dropped, on a new setup or on disabling, the running state's exit is
 * called directly instead.
 */
#include "game/actors/boosters/BoosterController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/actors/boosters/BoosterPanelController.h"
#include "game/actors/boosters/BoosterStates.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/statemachine/IPredicate.h"
#include "game/level/GameManager.h"
#include "game/level/GameplayCollectData.h"
#include "game/ui/audio/AudioController.h"

#include <glm/gtc/quaternion.hpp>

namespace kuvo::BoosterSystem {

void BoosterController::InitializePlayerBoosters(PlayerController& player) {
    playerController = engine::Handle<PlayerController>(&player);
    // The list must be rebuilt first, because both the panel and the states below are filled from
    // it.
    BoosterManager::InitializeLocalPlayerBoosters();
    if (BoosterPanelController* panel = BoosterPanelController::Instance())
        if (BoosterManager::LocalBoosterFactory != nullptr)
            panel->InitializeBoosters(BoosterManager::LocalBoosterFactory->GetPlayerBoosters());
    InitializeBoosterStates();
}

std::shared_ptr<IState> BoosterController::MakeState(BoosterItemType type,
                                                     const std::shared_ptr<BoosterSetting>& setting) {
    // The player must resolve here; InitializeBoosterStates checks that before its loop. A kind
    // without a state yields null, and the caller then adds no transition for it.
    PlayerController& player = *playerController.Resolve();
    switch (type) {
        case BoosterItemType::Speeberry: return std::make_shared<SpeedUpBoosterState>(player, setting, *this);
        case BoosterItemType::Mushize: return std::make_shared<ScaleUpBoosterState>(player, setting, *this);
        case BoosterItemType::Starmortal: return std::make_shared<ImmortalBoosterState>(player, setting, *this);
        case BoosterItemType::Manghost: return std::make_shared<InvicibleBoosterState>(player, setting, *this);
        case BoosterItemType::Squareberry: return std::make_shared<CrusherBoosterState>(player, setting, *this);
        case BoosterItemType::Banamerang: return std::make_shared<BananaBoosterState>(player, setting, *this);
        case BoosterItemType::Pumpshole: return std::make_shared<AutoGrabBoosterState>(player, setting, *this);
        case BoosterItemType::Sunflow: return std::make_shared<SunflowBoosterState>(player, setting, *this);
        case BoosterItemType::Wooway: return std::make_shared<WoowayBoosterState>(player, setting, *this);
        default: return nullptr;
    }
}

void BoosterController::InitializeBoosterStates() {
    // A character set up again mid-run (a replay in the same scene) drops its old machine: the
    // booster it was running ends first, so its changes don't outlive the machine.
    EndRunningState();
    // Cleared after the old state's exit and before the new machine exists, so its conditions
    // start with no booster in use.
    IsUsingBooster = false;
    currentBoosterItemType = BoosterItemType::None;
    BoosterEffectDict.clear();
    ObstaclesBroken = 0;
    NavigationPings = 0;
    stateMachine = std::make_unique<StateMachine>();
    PlayerController* player = playerController.Resolve();
    // Without a character no machine is kept, and IsInitialized stays false so that the updates
    // skip it.
    if (player == nullptr) {
        stateMachine.reset();
        IsInitialized = false;
        return;
    }
    auto idle = std::make_shared<IdleBoosterState>(*player, *this);
    if (BoosterManager::LocalBoosterFactory != nullptr) {
        for (const PlayerBooster& booster : BoosterManager::LocalBoosterFactory->GetPlayerBoosters()) {
            if (booster.boosterSetting == nullptr) continue;
            InitializeBoosterEffectControl(*booster.boosterSetting);
            std::shared_ptr<IState> state = MakeState(booster.boosterType, booster.boosterSetting);
            if (state == nullptr) continue;
            // Copied out of the list entry, because the condition below is kept by the machine and
            // outlives this loop.
            const BoosterItemType kind = booster.boosterType;
            // True only for the kind in use: after a Speeberry is used, the Speeberry condition
            // holds and those of other kinds stay false.
            Any(state, std::make_shared<FuncPredicate>(
                           [this, kind] { return IsUsingBooster && currentBoosterItemType == kind; }));
        }
    }
    // The idle condition comes after every booster's own, so a booster just used wins the next frame.
    Any(idle, std::make_shared<FuncPredicate>([this] { return !IsUsingBooster; }));
    // Idle is entered at once, so the machine has a current state before its first update.
    stateMachine->SetState(idle);
    IsInitialized = true;
}

void BoosterController::InitializeBoosterEffectControl(const BoosterSetting& setting) {
    // The first setting of a kind wins; later ones of the same kind leave its entry alone.
    if (BoosterEffectDict.contains(setting.boosterType)) return;
    BoosterEffectControl control;
    control.boosterType = setting.boosterType;
    // The shared parent is the default for kinds that have no authored placement.
    control.EffectParent = BoosterEffectParent;
    for (const BoosterEffectControl& authored : ListBoosterEffectControl)
        if (authored.boosterType == setting.boosterType) {
            // The whole entry is replaced, parent included, so an authored entry with an empty
            // parent loses the default here; OnUseBoosterEffect falls back to the shared parent
            // again.
            control = authored;
            break;
        }
    // Set after the copy, so the effect always comes from the booster's setting, even if the
    // authored entry names another.
    control.poolSetting = setting.Effect;
    BoosterEffectDict[setting.boosterType] = control;
}

// The pointer leads into BoosterEffectDict, so it must not be kept past a new setup or a disable,
// both of which clear the map.
const BoosterController::BoosterEffectControl* BoosterController::GetBoosterEffectControl(BoosterItemType type) const {
    const auto found = BoosterEffectDict.find(type);
    if (found != BoosterEffectDict.end()) return &found->second;
    engine::Debug::LogErrorFormat("Can't find BoosterEffectControl of booster {}", EnumName(type));
    return nullptr;
}

void BoosterController::OnUseBooster(BoosterItemType type) {
    AudioController::PlayEffectSFX(SFXEffectType::SpeedEffect);
    // Type and flag are set together because the transitions test both. The sound, the effect and
    // the counting happen now, while the state is entered by the machine's next update.
    currentBoosterItemType = type;
    IsUsingBooster = true;
    OnUseBoosterEffect(type);
    if (GameManager::gameplayCollectData != nullptr) GameManager::gameplayCollectData->AddUsedBooster(type);
    if (BoosterManager::LocalBoosterFactory != nullptr) BoosterManager::LocalBoosterFactory->UseBooster(type, {});
}

void BoosterController::OnUseBoosterEffect(BoosterItemType type) {
    const auto found = BoosterEffectDict.find(type);
    // A kind with no entry or no effect template simply shows nothing; the booster itself still
    // runs.
    if (found == BoosterEffectDict.end() || found->second.poolSetting == nullptr) return;
    engine::Transform* parent = found->second.EffectParent.Resolve();
    if (parent == nullptr) parent = BoosterEffectParent.Resolve();
    LitePool* effect = PoolFactoryManager::Spawn(found->second.poolSetting, parent, false);
    if (effect == nullptr) return;
    engine::Transform& t = effect->GetTransform();
    // A pooled effect may still carry the transform of its last use, so it is reset under the new
    // parent before being shown.
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    effect->GetGameObject().SetActive(true);
}

void BoosterController::OnEndUseBooster(BoosterItemType type) {
    // This doesn't leave the state by itself; it only makes the idle condition true for the
    // machine's next update.
    IsUsingBooster = false;
    if (PlayerController* player = playerController.Resolve()) player->EndUseBooster(type);
}

void BoosterController::OnEndGame() {
    // The type keeps its value after a booster ends, so this names the last one used, or None if
    // there was none since setup.
    OnEndUseBooster(currentBoosterItemType);
    if (BoosterManager::LocalBoosterFactory != nullptr) BoosterManager::LocalBoosterFactory->ReloadPlayerSelectBoosters();
}

void BoosterController::TakeBooster(BoosterItemType type) {
    if (BoosterManager::LocalBoosterFactory == nullptr) return;
    // The broadcast is made from the factory's callback, so listeners hear of the booster only
    // once the factory reports back.
    BoosterManager::LocalBoosterFactory->TakeBooster(type, [this, type](bool) { OnTakeBooster(type); });
}

void BoosterController::OnTakeBooster(BoosterItemType type) {
    engine::Messenger::Broadcast(MessageKeys::ON_TAKE_BOOSTER, type, engine::MessengerMode::REQUIRE_LISTENER);
}

const BoosterBase* BoosterController::RunningState() const {
    if (stateMachine == nullptr) return nullptr;
    // The cast gives null for a state that isn't a booster, and idle is told apart by its type
    // None.
    const auto* state = dynamic_cast<const BoosterBase*>(stateMachine->CurrentState());
    if (state == nullptr || state->GetBoosterType() == BoosterItemType::None) return nullptr;
    return state;
}

// Calls the exit without moving the machine to another state, so the caller must drop the machine
// right after, as both callers do. Otherwise a later transition would run the same exit again.
void BoosterController::EndRunningState() {
    if (stateMachine == nullptr) return;
    auto* state = dynamic_cast<BoosterBase*>(stateMachine->CurrentState());
    if (state != nullptr && state->GetBoosterType() != BoosterItemType::None) state->OnExit();
}

void BoosterController::OnEnable() {
    // The subscriptions are held in members so that OnDisable can remove them. Enabling again
    // restores only the listeners; the machine comes back with the next InitializePlayerBoosters.
    useBoosterHeard = engine::Messenger::AddListener(MessageKeys::USE_BOOSTER, *this,
                                                     [this](const BoosterItemType& type) { OnUseBooster(type); });
    takeBoosterHeard = engine::Messenger::AddListener(MessageKeys::TAKE_BOOSTER, *this,
                                                      [this](const BoosterItemType& type) { TakeBooster(type); });
    endGameHeard = engine::Messenger::AddListener(MessageKeys::END_GAME, *this, [this] { OnEndGame(); });
}

void BoosterController::OnDisable() {
    // Leaving the level by any road (its scene unloads, the character goes) ends the running
    // booster through its state's exit, so no speed, size, immortality, opacity or layer switch
    // outlives the level.
    EndRunningState();
    IsUsingBooster = false;
    useBoosterHeard.Remove();
    takeBoosterHeard.Remove();
    endGameHeard.Remove();
    // Dropped only after EndRunningState, which needs the machine to find the state to end.
    stateMachine.reset();
    IsInitialized = false;
    BoosterEffectDict.clear();
}

// If the component was disabled before, the machine is already null and no booster's exit runs
// twice.
void BoosterController::OnDestroy() { OnDisable(); }

void BoosterController::Update() {
    if (IsInitialized && stateMachine != nullptr) stateMachine->Update();
}

void BoosterController::FixedUpdate() {
    if (IsInitialized && stateMachine != nullptr) stateMachine->FixedUpdate();
}

}  // namespace kuvo::BoosterSystem

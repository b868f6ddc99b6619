#pragma once
// One goal of the level on the HUD: the creature's icon, the count still to eat, and the list
// of spawned creatures that can fill it. The count drops at once when one of them is eaten; the
// display follows when the creature's icon has flown into the slot.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/settings/CharacterType.h"
#include "game/core/types/BossType.h"
#include "game/core/types/EnemyType.h"
#include "game/level/ITarget.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace kuvo {

class CharacterSetting;
class PoolSetting;

class LevelTargetItem final : public engine::Component {
public:
    // The template goal items are made from, and the pooled icon that flies into a goal.
    static constexpr const char* TEMPLATE = "LevelTargetItem";
    static constexpr const char* EFFECT_TEMPLATE = "LevelTargetEffect";
    static constexpr float EFFECT_FLIGHT_SECONDS = 0.7f;
    // Registers both templates (the scene builder, before the goals are made).
    static void RegisterTemplates();

    // ---- Scene wiring (set by the template) ----
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> targetText;
    engine::Handle<engine::GameObject> CheckIcon;
    engine::Handle<engine::GameObject> CollectEffect;
    std::shared_ptr<PoolSetting> ItemSettingPrefab;  // the fly-to-goal effect

    // ---- The goal ----
    ITarget target;
    int AmountTarget = 0;
    int TargetCount = 0;
    const CharacterSetting* characterSetting = nullptr;
    CharacterType characterType = CharacterType::Enemy;
    EnemyType enemyType = EnemyType::None;
    BossType bossType = BossType::None;
    std::vector<engine::Handle<engine::Transform>> ListTargetTransform;

    // Sets the goal up for a map target (its character from the catalogue, its count).
    void InitializeTarget(const ITarget& mapTarget);
    // Lists a spawned creature that matches the goal's kind (once). True when listed.
    bool AddTargetTransform(const CharacterSetting& setting, engine::Transform& spawned);
    // An eaten creature: a listed one still needed comes off the count. True when taken.
    bool TakeTarget(const engine::Transform& eaten);
    // By kind instead of by object (kept for callers that count by kind).
    bool TakeTarget(const CharacterSetting& setting);
    bool TakeTarget(BossType type);
    bool TakeTarget(EnemyType type);
    // The goal is met for the map target (its kind and no count left).
    bool IsTargetCompleted(const ITarget& mapTarget) const;
    bool IsCompleted() const { return TargetCount <= 0; }
    static CharacterType GetCharacterType(TargetType t) {
        return t == TargetType::Boss ? CharacterType::Boss : CharacterType::Enemy;
    }
    void UpdateTargetUI();

private:
    bool TakeOne();
    engine::Routine FlyToGoalRoutine(engine::Handle<engine::Transform> eaten);
    bool IsListed(const engine::Transform& t) const;
};

}  // namespace kuvo

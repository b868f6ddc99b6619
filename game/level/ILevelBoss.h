#pragma once
// What the map, the arrows and the dump need of a boss. The level world sits below the actors,
// so it knows a boss only through this; the boss AI (game/actors/enemy) implements it.
//
//   if (ILevelBoss* boss = ILevelBoss::Find(object)) boss->InitializeEnemy(levelSetting);
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string_view>

namespace kuvo {

class CharacterSetting;
struct ISetting;

class ILevelBoss {
public:
    virtual ~ILevelBoss() = default;

    // The map tells a freshly placed boss what it is (its kind and picture) ...
    virtual void SetCharacter(const CharacterSetting& character) = 0;
    // ... and sets it up for its level: size, speed, detection, drawing order.
    virtual void InitializeEnemy(const ISetting& setting) = 0;

    // Eaten (its death effect may still be playing).
    virtual bool Death() const = 0;
    // Its picture meets the level camera's view.
    virtual bool IsVisible() const = 0;
    // "none" before the first "GameStart", then "idle", "wander", "chase" or "die".
    virtual std::string_view GetStateName() const = 0;
    // Null until the map has told it what it is.
    virtual const CharacterSetting* GetCharacter() const = 0;

    virtual engine::Component& GetBossComponent() = 0;

    // The first boss on the object or among its children, inactive ones included.
    static ILevelBoss* Find(const engine::GameObject& object) {
        return object.GetComponentInChildren<ILevelBoss>(true);
    }
};

}  // namespace kuvo

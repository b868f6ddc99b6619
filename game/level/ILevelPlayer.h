#pragma once
// What the level run, the level goals, the arrows and the bosses need of the level's player
// character. The level world sits below the actors, so it knows the player only through this;
// the player controller (game/actors/player) implements it, and code of the actors layer that
// needs more casts GetPlayerComponent() to the controller.
//
//   if (ILevelPlayer* player = GamePlayManager::playerController())
//       if (player->GetCurrentSize() < GetTransform().GetLocalScale().x) Chase(player->GetPlayerTransform());
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace kuvo {

class CharacterSetting;

class ILevelPlayer {
public:
    virtual ~ILevelPlayer() = default;

    // ---- Level run ----
    // Full set-up for the selected character, right after the character is created from its
    // template: level 0, its size, speed and look, the camera, the stick and the boosters.
    virtual void InitializePlayer(const CharacterSetting& setting) = 0;
    // Back to the start of a level: level 0 and no points, alive, no booster effect.
    virtual void Reset() = 0;
    // The start zoom of the follow camera to the current growth step's field of view.
    virtual void StartCameraSetting() = 0;

    // ---- What others read ----
    // The size bosses compare with their own scale and booster ranges grow with: the square root
    // of the character level's Size with two decimals, also below 1.
    virtual float GetCurrentSize() const = 0;
    virtual bool isDeath() const = 0;
    // Points gathered towards the next level over the points that level needs (0 to 1; 0 when
    // there is no growth step).
    virtual float GetLevelUpProgress() const = 0;
    // 0-based level within the growth table.
    virtual int GetCharacterLevel() const = 0;
    // The point the goals' display flies an eaten item's icon from; null when the character has
    // no eat effect.
    virtual engine::Transform* GetEatEffectPoint() const = 0;

    // The component behind this interface: its object is the character's scene object.
    virtual engine::Component& GetPlayerComponent() = 0;
    engine::GameObject& GetPlayerObject() { return GetPlayerComponent().GetGameObject(); }
    engine::Transform& GetPlayerTransform() { return GetPlayerComponent().GetTransform(); }
};

}  // namespace kuvo

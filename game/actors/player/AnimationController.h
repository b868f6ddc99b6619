#pragma once
// Drives the character's animator and shows its effects: a walking effect while the character
// has input, an eat effect and sound on every eat, a growth effect and sound on every level-up,
// and the die effect with the die animation. The effect objects hide themselves after playing;
// this component only shows them.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"  // the animator's sprite target must be complete
#include "game/core/types/AnimationType.h"

#include <map>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace kuvo {

class PlayerController;

class AnimationController final : public engine::Component {
public:
    // One authored effect: shown under EffectParent, inactive until shown.
    struct AnimationEffectControl {
        AnimationType animationType = AnimationType::Idle;
        engine::Handle<engine::Transform> EffectParent;
        engine::Handle<engine::GameObject> effect;
    };

    static inline const int walkHash = engine::Animator::StringToHash("Walk");  // bool
    static inline const int dieHash = engine::Animator::StringToHash("Die");    // trigger

    // ---- Authored ----
    std::vector<AnimationEffectControl> ListAnimEffectControl;  // at most one per type
    engine::Handle<PlayerController> controller;
    engine::Handle<engine::Animator> animator;

    bool isWalking = false;
    std::map<AnimationType, AnimationEffectControl> AnimationEffectDict;  // filled by the preload
    engine::Handle<engine::GameObject> runEffect;

    // Fills the effect table from the authored list (the character's initialisation, once).
    void PreloadAnimationEffectSettings();
    // Where the goals' display flies an eaten item's icon from: the Eat effect's parent, or null.
    engine::Transform* EatEffectPoint() const;
    void HandleEat(engine::Transform& target);
    void OnLevelUp(float cameraFieldOfView);
    void HandleDie();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowEffect(AnimationType type);

    mutable engine::Handle<engine::Transform> eatEffect;  // looked up on first use
    engine::Subscription eatHeard;
    engine::Subscription dieHeard;
    engine::Subscription levelUpHeard;
};

}  // namespace kuvo

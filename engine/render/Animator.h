#pragma once
// A state machine that animates a character. An AnimatorController (authored data, shared by
// every character of a kind) names the parameters (float, int, bool, trigger), the states and
// the transitions between them; the Animator component on an object holds the parameter values
// and the running state, steps every frame after Update (scaled time unless told otherwise),
// and shows the result on a sprite renderer.
//
// Our characters are emoji sprites, so a state's "clip" is what it does to the picture: a
// different emoji, a scale pulse, a tint, a bob up and down. Only what the controller's states
// use is written to the sprite: a controller without tints never touches the renderer's colour,
// and alpha is never touched, so fades keep working.
//
//   animator.SetBool(WALK_HASH, input != zero);   // WALK_HASH = Animator::StringToHash("Walk")
//   animator.SetTrigger("Die");                    // consumed by the transition it fires
//
// Transitions: any-state transitions are checked first, then those from the current state, each
// group in authored order; the first whose conditions all hold (and whose exit time, if any, has
// come) fires and consumes the triggers it tested. While a cross-fade runs no new transition
// fires; triggers set meanwhile wait for its end.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteRenderer;

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

// Bools and triggers use If / IfNot; floats Greater / Less; ints all four comparisons.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    float DefaultValue = 0.0f;   // floats and ints; bools: non-zero is true. Triggers start unset.
};

struct AnimatorCondition {
    std::string Parameter;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.0f;
};

struct AnimatorTransition {
    std::string From;                          // empty: from any state
    std::string To;
    std::vector<AnimatorCondition> Conditions; // all must hold
    float Duration = 0.0f;                     // cross-fade seconds, >= 0
    // Fire only once From has played this far (normalized: 1 = one cycle). A transition without
    // conditions always waits for its exit time.
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    bool CanTransitionToSelf = false;          // any-state transitions only
};

// A named moment of a state (an animation event): heard through Animator::OnAnimationEvent when
// the state plays past it, once per cycle on a looping state.
struct AnimatorEvent {
    float NormalizedTime = 0.0f;   // 0 = the start of the cycle, 1 = its end
    std::string Name;
};

struct AnimatorStateDesc {
    std::string Name;
    Sprite Picture;             // none: the renderer's own picture
    float Length = 1.0f;        // seconds per cycle, > 0 (others play as 1)
    bool Loop = true;           // off: holds the end pose after one cycle
    float Speed = 1.0f;         // >= 0 (others play at 1)
    float Pulse = 0.0f;         // scale grows by this fraction at mid-cycle, back at the end
    float Bob = 0.0f;           // the picture rises by this fraction of its height at mid-cycle
    Color Tint = Colors::WHITE; // multiplies red, green and blue (alpha is left alone)
    std::vector<AnimatorEvent> Events;
};

struct AnimatorController {
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorStateDesc> States;
    std::vector<AnimatorTransition> Transitions;
    std::string DefaultState;   // empty: the first state
};

// What the animation shows this frame, relative to the sprite's own look.
struct AnimatorPose {
    Sprite Picture;              // none: keep the renderer's own picture
    float Scale = 1.0f;
    float OffsetY = 0.0f;        // fraction of the picture's height
    Color Tint = Colors::WHITE;
};

struct AnimatorStateInfo {
    int ShortNameHash = 0;
    float NormalizedTime = 0.0f;   // cycles played (keeps growing on a looping state)
    float Length = 0.0f;           // seconds
    bool Loop = false;
    bool IsName(std::string_view name) const;
};

class Animator final : public Component {
public:
    ~Animator() override;

    // A stable 32-bit key for a parameter or state name (FNV-1a of its UTF-8 bytes): the same in
    // every run and build, so keys may be computed once and kept.
    static int StringToHash(std::string_view name);

    // Sets the controller and starts its default state with every parameter at its default.
    // Null clears it. The controller's names are checked here: an unknown state in a transition
    // or condition is logged and the transition skipped.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return controller.get(); }

    // Parameters by name or by StringToHash key. An unknown name or a parameter of another
    // type logs one warning per name and is ignored (getters answer false / 0).
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsTriggerSet(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    bool HasParameter(int hash) const;

    // Switches to a state at once, cancelling any cross-fade. Unknown: a warning, nothing changes.
    void Play(std::string_view stateName, float normalizedTime = 0.0f) { Play(StringToHash(stateName), normalizedTime); }
    void Play(int stateHash, float normalizedTime = 0.0f);
    // Blends into a state over `seconds` (the new state plays from its start meanwhile). Fading
    // to the state already playing, or already faded to, changes nothing; 0 seconds is Play.
    void CrossFade(std::string_view stateName, float seconds) { CrossFade(StringToHash(stateName), seconds); }
    void CrossFade(int stateHash, float seconds);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;   // all zero outside a cross-fade
    bool IsInTransition() const { return next >= 0; }
    float GetTransitionProgress() const;                  // 0..1 of the running cross-fade
    bool HasState(int stateHash) const { return FindState(stateHash) >= 0; }

    // Advances the machine by `deltaTime` seconds (times `speed`), fires the transition that
    // holds, and shows the pose. The engine calls it once per frame after Update.
    void Tick(float deltaTime);
    float speed = 1.0f;            // >= 0
    bool unscaledTime = false;     // step on real time (menus that run while the game is paused)

    // The pose of this frame; OnPose hears it after every step (canvas characters draw from it).
    const AnimatorPose& GetPose() const { return pose; }
    Event<const AnimatorPose&> OnPose;
    // The events the playing states passed in a step, in time order per state, raised at the
    // end of the step (so a listener may Play or CrossFade).
    Event<const std::string&> OnAnimationEvent;

    // The sprite that shows the pose: by default the first sprite renderer on this object or
    // below it, found when the animator wakes. The renderer's look at binding time is the base
    // that poses are applied to: after changing the renderer's own picture, size or colour, bind
    // it again so the animator doesn't put the old look back.
    void SetSpriteTarget(SpriteRenderer* renderer);
    SpriteRenderer* FindSpriteTarget() const { return target.Resolve(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct RuntimeParameter {
        int Hash;
        AnimatorParameterType Type;
        float Value;
    };
    struct RuntimeCondition {
        int Parameter;   // index into parameters
        AnimatorConditionMode Mode;
        float Threshold;
    };
    struct RuntimeTransition {
        int From;        // state index, -1 for any state
        int To;
        std::vector<RuntimeCondition> Conditions;
        float Duration;
        bool HasExitTime;
        float ExitTime;
        bool CanTransitionToSelf;
    };
    struct BaseLook {
        Sprite Picture;
        float Size = 1.0f;
        glm::vec2 Pivot{0.5f};
        Color Tint = Colors::WHITE;
    };

    void BuildRuntime();
    int FindState(int hash) const;
    RuntimeParameter* FindParameter(int hash, AnimatorParameterType type, const char* operation);
    const RuntimeParameter* FindParameter(int hash, AnimatorParameterType type, const char* operation) const;
    void WarnOnce(int hash, const std::string& message) const;
    bool ConditionsHold(const RuntimeTransition& transition) const;
    bool TryFireTransition();
    void StartTransition(int to, float duration);
    AnimatorPose StatePose(int state, float seconds) const;
    void UpdatePose();
    void ApplyPose();
    AnimatorStateInfo MakeInfo(int state, float seconds) const;
    void CollectEvents(int state, float& mark, float seconds, std::vector<std::string>& out) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<int> stateHashes;
    std::vector<RuntimeParameter> parameters;
    std::vector<RuntimeTransition> transitions;
    int current = -1;             // state index
    float currentTime = 0.0f;     // seconds into the current state
    int next = -1;                // state being faded to, -1 outside a cross-fade
    float nextTime = 0.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    // The normalized time up to which each state's events have been raised; -1 on entry, so an
    // event at 0 is raised by the first step.
    float currentMark = -1.0f;
    float nextMark = -1.0f;
    bool usesPicture = false, usesPulse = false, usesBob = false, usesTint = false;
    AnimatorPose pose;
    Handle<SpriteRenderer> target;
    BaseLook base;
    mutable std::vector<int> warned;
};

}  // namespace engine

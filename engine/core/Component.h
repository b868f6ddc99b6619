#pragma once
// A behaviour attached to a GameObject. Lifecycle, in order: Awake (once, when its object
// first becomes active in the scene), OnEnable, Start (once, before its first Update),
// Update / FixedUpdate / LateUpdate each frame while enabled and active, OnDisable,
// OnDestroy. Every Awake of a scene being loaded runs before its first Start.
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;
class Routine;
struct RoutineId { uint64_t Value = 0; };

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    Scene* GetScene() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Coroutines owned by this component: stopped when it is disabled, its object is
    // deactivated, or it is destroyed. The routine runs at once up to its first wait.
    // Starting one on an inactive component logs a warning and returns an empty id.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls `action` after `seconds` of scaled time, as a routine of this component (so it is
    // cancelled with the others when the component is disabled or destroyed).
    RoutineId Invoke(std::function<void()> action, float seconds);
    // True while a routine started by StartRoutine or Invoke is still running.
    bool IsRoutineRunning(RoutineId id) const;
    bool IsDestroyPending() const { return destroyPending; }

    // Lifecycle callbacks; the defaults do nothing. The scene calls the per-frame ones only on
    // components whose class overrides them: the first call that reaches one of these defaults
    // tells the scene the class has no use for that pass. So an override never calls them (there
    // is nothing to call), or its own later calls would stop.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { unusedPasses |= UPDATE_PASS; }
    virtual void FixedUpdate() { unusedPasses |= FIXED_UPDATE_PASS; }
    virtual void LateUpdate() { unusedPasses |= LATE_UPDATE_PASS; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics: another collider started touching one of this object's triggers (or this object
    // touched another's trigger). Fires once per pair when they start to touch.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    // The per-frame passes, as bits.
    static constexpr uint8_t UPDATE_PASS = 1, FIXED_UPDATE_PASS = 2, LATE_UPDATE_PASS = 4, ALL_PASSES = 7;
    // True once a call of that pass reached the default hook (the class doesn't use it).
    bool IsPassUnused(uint8_t pass) const { return (unusedPasses & pass) != 0; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Routines;
    friend class RoutineAccess;
    friend void Destroy(Component* component);
    GameObject* owner = nullptr;   // the owning object outlives its components
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;    // OnEnable ran without a matching OnDisable
    bool destroyPending = false;
    int routineCount = 0;          // routines owned now; lets teardown skip the routine table
    uint8_t unusedPasses = 0;      // passes whose default hook ran: the scene stops calling them
};

}  // namespace engine

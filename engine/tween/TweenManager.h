#pragma once
// Owns every running tween and advances them once per frame at the tween stage (after
// LateUpdate). Kill operations mark tweens at once and remove them after the current step, so
// they are safe inside tween callbacks.
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>

namespace engine {

class Scene;

class TweenManager {
public:
    // Hooks the manager into the frame loop and scene changes. Called by the first tween made;
    // safe to call again.
    static void Install();

    // Advances every top-level tween: scaled ones by scaledDelta, unscaled ones by unscaledDelta.
    static void Update(float scaledDelta, float unscaledDelta);

    // Top-level tweens bound to `target` (sequences only through their own target).
    static int KillByTarget(const Object& target, bool complete = false);
    // Tweens whose target lives in `scene`, and target-less tweens owned by it.
    static int KillByScene(const Scene& scene, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);

    static int ActiveCount();        // running top-level tweens
    static Tween* Find(uint64_t id); // any live tween, nested ones included

    // Takes ownership of a new tween and returns it for chaining.
    template <typename T> static T& Add(std::unique_ptr<T> tween) {
        T& ref = *tween;
        AddOwned(std::unique_ptr<Tween>(std::move(tween)));
        return ref;
    }

private:
    friend class Tween;
    friend class Sequence;
    static void AddOwned(std::unique_ptr<Tween> tween);
    // Hands a top-level tween over to a sequence; null if the manager doesn't hold it.
    static std::unique_ptr<Tween> Detach(Tween& tween);
    static uint64_t NextId();
    static void Register(Tween& tween);
    static void Forget(uint64_t id);
    static void OnSceneLoaded(Scene& scene);
    // The load count of a scene as seen by the manager; PENDING_EPOCH while it is being built.
    static uint64_t EpochOf(const Scene* scene);
    static constexpr uint64_t PENDING_EPOCH = UINT64_MAX;
};

}  // namespace engine

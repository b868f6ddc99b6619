#pragma once
// A tween: something that plays over time, with a delay, an ease, loops and callbacks.
// Tweens are owned by the TweenManager (or by the Sequence they were put in); code refers to
// them through the reference returned at creation (for chaining setters in the same statement)
// or through a TweenHandle (to keep). A tween bound to a target (SetTarget, or made by one of the
// Tweens:: helpers that take an object) ends quietly -- no callbacks -- once the target is gone.
//
// Timeline: the delay runs once; then the tween plays `loops` times (-1 = forever), each loop
// lasting Duration() seconds, restarting or going back and forth (Yoyo).
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class Scene;
class Sequence;

enum class LoopType { Restart, Yoyo };

class Tween;

// A weak reference to a tween: resolves to null once the tween has been killed or has completed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t tweenId) : id(tweenId) {}
    Tween* Resolve() const;
    bool IsActive() const;
    void Kill(bool complete = false) const;
    uint64_t GetId() const { return id; }
private:
    uint64_t id = 0;
};

class Tween {
public:
    using Callback = std::function<void()>;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // --- Settings (before the tween starts) ---
    Tween& SetEase(Ease value) { ease = value; return *this; }
    Tween& SetDelay(float seconds) { delay = seconds > 0.0f ? seconds : 0.0f; return *this; }
    // loops: 1 plays once; -1 plays forever (never inside a Sequence); 0 is taken as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: advances with unscaled time, so it keeps playing at time scale 0.
    Tween& SetUnscaledTime(bool value) { unscaledTime = value; return *this; }
    // Binds the tween's life to `target`: it ends quietly when the target is destroyed, and
    // Kill by target and by scene find it through the target.
    Tween& SetTarget(const Object& target);
    // Scene that owns a tween without a target (default: the active scene at creation).
    Tween& SetOwnerScene(const Scene* scene);

    // --- Callbacks (capture handles, not `this` of objects that may die) ---
    Tween& OnStart(Callback fn) { onStart = std::move(fn); return *this; }           // after the delay, once
    Tween& OnUpdate(Callback fn) { onUpdate = std::move(fn); return *this; }         // every step that moved it
    Tween& OnStepComplete(Callback fn) { onStepComplete = std::move(fn); return *this; }  // end of each loop
    Tween& OnComplete(Callback fn) { onComplete = std::move(fn); return *this; }     // reached its end
    Tween& OnKill(Callback fn) { onKill = std::move(fn); return *this; }             // removed, whatever the reason (not when its target died)

    // --- Control ---
    Tween& Pause() { paused = true; return *this; }
    Tween& Play() { paused = false; return *this; }
    // Stops the tween. complete=true first jumps to its end (final values, OnComplete).
    // Infinite loops cannot complete: they stop where they are.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // --- State ---
    uint64_t GetId() const { return id; }
    TweenHandle GetHandle() const { return TweenHandle(id); }
    bool IsActive() const { return !killed; }
    bool IsPlaying() const { return !killed && !paused; }
    bool IsPaused() const { return paused; }
    bool HasStarted() const { return started; }
    bool IsInSequence() const { return parent != nullptr; }
    bool IsUnscaledTime() const { return unscaledTime; }
    float GetDelay() const { return delay; }
    float Duration() const { return duration; }     // one loop, seconds
    int GetLoops() const { return loops; }
    // Delay plus every loop; a very large number for infinite loops.
    float FullDuration() const;
    float ElapsedPosition() const { return position; }   // seconds played after the delay
    int CompletedLoops() const { return completedLoops; }
    Ease GetEase() const { return ease; }
    bool HasTarget() const { return hasTarget; }
    Object* FindTarget() const { return target.Resolve(); }
    bool IsTarget(const Object& object) const { return hasTarget && target.Resolve() == &object; }
    // The scene of the target if it still lives, else the owner scene.
    const Scene* FindOwnerScene() const;
    // False once its target is gone.
    bool IsTargetAlive() const { return !hasTarget || target.Resolve() != nullptr; }

protected:
    explicit Tween(float durationSeconds);

    // Called once when the tween starts (after its delay): capture start values here.
    virtual void Begin() {}
    // Shows the tween at normalised loop time t in [0, 1] (already mirrored for Yoyo).
    virtual void Render(float t) = 0;
    // Called when a Restart loop begins again at its start (sequences rewind their children).
    virtual void OnLoopRestart() {}
    void SetDuration(float seconds) { duration = seconds > 0.0f ? seconds : 0.0f; }

    Ease ease = DEFAULT_EASE;

private:
    friend class TweenManager;
    friend class Sequence;

    // Top-level step: consumes the delay, then moves the play position by `delta`.
    void Advance(float delta);
    // Positions the tween `localTime` seconds after the start of its slot in a parent sequence
    // (its own delay included); may go backwards.
    void GotoFromParent(float localTime);
    void StartUp();
    void GotoPosition(float newPosition);
    void RenderLoop(int loopIndex, float t);
    void Rewind();
    float PlayDuration() const;   // every loop, without the delay
    void Finish();
    void MarkKilledQuietly() { killed = true; }
    void FireKill();

    uint64_t id = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    bool paused = false;
    bool started = false;
    bool finished = false;
    bool killed = false;
    bool hasTarget = false;
    Handle<Object> target;
    const Scene* ownerScene = nullptr;
    uint64_t ownerEpoch = 0;   // which load of the owner scene (scenes may reuse an address)
    Sequence* parent = nullptr;
    float waited = 0.0f;       // delay consumed
    float position = 0.0f;     // seconds after the delay, across loops
    int completedLoops = 0;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
};

}  // namespace engine

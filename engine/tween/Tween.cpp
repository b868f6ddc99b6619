/*
 * Carries a tween through delay, loops and ending. Advance, with elapsed time, and GotoFromParent,
 * with a sequence's time, both call StartUp when play begins and then GotoPosition, which renders,
 * fires callbacks and calls Finish at the end. A finished top-level tween is killed; a nested one
 * survives so its sequence can play it again. Callbacks may kill the tween, so killed is tested
 * again after calls out.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Loop ends handled one by one in a single step; a huge step over a tiny looping tween
// only replays the last ones (their callbacks included).
constexpr int MAX_LOOP_ENDS_PER_STEP = 64;
}  // namespace

// Looks the tween up by id on each use, so a handle yields null, not a dangling pointer, once the
// tween is forgotten or inactive.
Tween* TweenHandle::Resolve() const {
    if (id == 0) return nullptr;
    Tween* tween = TweenManager::Find(id);
    return tween != nullptr && tween->IsActive() ? tween : nullptr;
}

bool TweenHandle::IsActive() const { return Resolve() != nullptr; }

void TweenHandle::Kill(bool complete) const {
    if (Tween* tween = Resolve()) tween->Kill(complete);
}

Tween::Tween(float durationSeconds) : id(TweenManager::NextId()) {
    SetDuration(durationSeconds);
    SetOwnerScene(SceneManager::GetActiveScene());
    TweenManager::Register(*this);
}

Tween::~Tween() { TweenManager::Forget(id); }

Tween& Tween::SetLoops(int count, LoopType type) {
    loops = count == 0 ? 1 : (count < 0 ? -1 : count);
    loopType = type;
    return *this;
}

Tween& Tween::SetOwnerScene(const Scene* scene) {
    ownerScene = scene;
    ownerEpoch = TweenManager::EpochOf(scene);
    return *this;
}

Tween& Tween::SetTarget(const Object& object) {
    target = Handle<Object>(&object);
    hasTarget = true;
    return *this;
}

float Tween::PlayDuration() const {
    // Infinity lets GotoPosition clamp and test for the end without a special case for endless
    // loops.
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(loops);
}

float Tween::FullDuration() const { return delay + PlayDuration(); }

const Scene* Tween::FindOwnerScene() const {
    if (Object* object = target.Resolve()) {
        // A live target's present scene wins over ownerScene, so the answer follows an object that
        // changes scene.
        if (auto* component = dynamic_cast<Component*>(object)) return &component->GetGameObject().GetScene();
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) return &gameObject->GetScene();
    }
    return ownerScene;
}

void Tween::Kill(bool complete) {
    if (killed) return;
    // Endless loops have no end to jump to, so they are killed where they stand.
    if (complete && loops >= 0 && !finished) {
        if (!started) StartUp();
        if (!killed && !finished) GotoPosition(PlayDuration());
        if (parent == nullptr && killed) return;   // Finish already killed it and ran OnKill
    }
    killed = true;
    FireKill();
}

void Tween::FireKill() {
    if (!onKill) return;
    Callback fn = std::move(onKill);
    onKill = nullptr;
    fn();
}

void Tween::StartUp() {
    // Set before the callbacks so a Kill(true) from onStart doesn't start the tween twice.
    started = true;
    Begin();
    if (onStart) onStart();
}

void Tween::Advance(float delta) {
    if (killed) return;
    if (!IsTargetAlive()) { MarkKilledQuietly(); return; }   // paused or not
    if (paused) return;
    if (!started) {
        waited += delta;
        if (waited < delay) return;
        // Time beyond the delay isn't lost: delay 0.5, waited 0.4 and delta 0.2 leave 0.1 to play.
        delta = waited - delay;
        StartUp();
        if (killed) return;
    }
    GotoPosition(position + delta);
}

void Tween::GotoFromParent(float localTime) {
    if (killed) return;
    if (!IsTargetAlive()) { MarkKilledQuietly(); return; }
    const float p = localTime - delay;
    if (p < 0.0f) {
        Rewind();
        return;
    }
    if (!started) {
        StartUp();
        if (killed) return;
    }
    // Staying past the end does nothing, so onComplete fires once per pass; coming back inside
    // clears finished and allows another.
    if (finished && p >= PlayDuration()) return;
    finished = false;
    GotoPosition(p);
}

void Tween::Rewind() {
    // An instant tween keeps position 0 after playing, so completedLoops and finished are tested
    // as well.
    if (!started || (position <= 0.0f && completedLoops == 0 && !finished)) return;
    finished = false;
    completedLoops = 0;
    position = 0.0f;
    RenderLoop(0, 0.0f);
}

void Tween::RenderLoop(int loopIndex, float t) {
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) t = 1.0f - t;
    Render(std::clamp(t, 0.0f, 1.0f));
}

void Tween::GotoPosition(float newPosition) {
    if (duration <= 0.0f) {
        // Instant: every loop ends at once.
        position = 0.0f;
        completedLoops = loops < 0 ? 1 : loops;
        // The index matters for Yoyo, whose odd loops run backward: two loops end on index 1,
        // which renders 0.
        RenderLoop(completedLoops - 1, 1.0f);
        if (killed) return;
        if (onUpdate) onUpdate();
        if (killed) return;
        if (onStepComplete) onStepComplete();
        if (killed) return;
        Finish();
        return;
    }
    const float playTotal = PlayDuration();
    newPosition = std::clamp(newPosition, 0.0f, playTotal);
    const bool reachedEnd = newPosition >= playTotal;
    // At the end the count is taken from loops, since rounding in the division could floor to one
    // less.
    const int newCompleted = reachedEnd ? loops : static_cast<int>(std::floor(newPosition / duration));

    // For duration 1 and three loops, a step from 0.5 to 2.25 ends loops 0 and 1 here, then
    // renders loop 2 at 0.25 below. Stepping back skips this, so no onStepComplete fires.
    if (newCompleted > completedLoops) {
        const int first = std::max(completedLoops, newCompleted - MAX_LOOP_ENDS_PER_STEP);
        for (int k = first; k < newCompleted; ++k) {
            RenderLoop(k, 1.0f);
            if (killed) return;
            if (onStepComplete) onStepComplete();
            if (killed) return;
            const bool anotherLoop = loops < 0 || k + 1 < loops;
            if (anotherLoop && loopType == LoopType::Restart) OnLoopRestart();
            if (killed) return;
        }
    }
    completedLoops = newCompleted;
    position = newPosition;
    if (!reachedEnd) {
        RenderLoop(newCompleted, (newPosition - static_cast<float>(newCompleted) * duration) / duration);
        if (killed) return;
    }
    if (onUpdate) onUpdate();
    if (killed) return;
    if (reachedEnd) Finish();
}

void Tween::Finish() {
    if (finished) return;
    // Set first so a Kill(true) inside onComplete can't finish it again.
    finished = true;
    if (onComplete) onComplete();
    if (parent == nullptr && !killed) {
        killed = true;
        FireKill();
    }
}

}  // namespace engine

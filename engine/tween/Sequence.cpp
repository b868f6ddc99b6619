/*
 * Builds a timeline of owned tweens and callbacks, then plays it as one tween. The building
 * methods take a tween over from the manager through Place and stretch the duration; CanChange
 * refuses them once play has begun. Render turns progress into timeline time and hands it to the
 * items through Visit, which positions nested tweens and fires callbacks passed since lastTime.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Debug.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

Sequence::Sequence() : Tween(0.0f) { ease = Ease::Linear; }

Sequence::~Sequence() = default;

bool Sequence::CanChange(const char* operation) const {
    if (HasStarted() || !IsActive()) {
        Debug::LogErrorFormat("Error: Sequence::{} on a sequence that already started or ended; ignored", operation);
        return false;
    }
    return true;
}

void Sequence::Extend(float end) {
    if (end > Duration()) SetDuration(end);
}

bool Sequence::Place(float start, Tween& tween, const char* operation) {
    if (!CanChange(operation)) return false;
    if (&tween == this || tween.IsInSequence() || tween.HasStarted() || !tween.IsActive()) {
        Debug::LogErrorFormat("Error: Sequence::{}: the tween is running, ended or already nested; ignored", operation);
        return false;
    }
    std::unique_ptr<Tween> owned = TweenManager::Detach(tween);
    if (!owned) {
        Debug::LogErrorFormat("Error: Sequence::{}: the tween isn't held by the tween manager; ignored", operation);
        return false;
    }
    // Must come before Extend: an endless tween's FullDuration is infinite and would make the
    // timeline infinite too.
    if (owned->GetLoops() < 0) {
        Debug::LogWarningFormat("Sequence::{}: infinite loops can't nest; the tween plays once", operation);
        owned->SetLoops(1, LoopType::Restart);
    }
    owned->parent = this;
    start = std::max(0.0f, start);
    Extend(start + owned->FullDuration());
    // Join reads this: after tweens of 2 s and 1 s are appended it is 2, so the joined tween
    // starts with the second.
    lastPlacedStart = start;
    items.push_back(Item{start, std::move(owned), nullptr});
    return true;
}

Sequence& Sequence::Append(Tween& tween) {
    Place(Duration(), tween, "Append");
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    Place(lastPlacedStart, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween& tween) {
    Place(atPosition, tween, "Insert");
    return *this;
}

Sequence& Sequence::Prepend(Tween& tween) {
    if (!CanChange("Prepend")) return *this;
    const float shift = tween.FullDuration();
    // Place may stretch the duration itself, so the old value is saved first: a 2 s sequence given
    // a 1 s tween ends at 3 s, its old items 1 s later.
    const float oldDuration = Duration();
    if (!Place(0.0f, tween, "Prepend")) return *this;
    for (Item& item : items)
        if (&item != &items.back()) item.Start += shift;
    SetDuration(oldDuration + shift);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanChange("AppendInterval") && seconds > 0.0f) SetDuration(Duration() + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanChange("PrependInterval") || seconds <= 0.0f) return *this;
    for (Item& item : items) item.Start += seconds;
    lastPlacedStart += seconds;
    SetDuration(Duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    return InsertCallback(Duration(), std::move(fn));
}

Sequence& Sequence::InsertCallback(float atPosition, Callback fn) {
    if (!CanChange("InsertCallback") || !fn) return *this;
    atPosition = std::max(0.0f, atPosition);
    Extend(atPosition);
    // lastPlacedStart stays as it was, so Join still lines up with the last tween, not the
    // callback.
    items.push_back(Item{atPosition, nullptr, std::move(fn)});
    return *this;
}

// False tells Render to stop, because something called here ended the sequence.
bool Sequence::Visit(Item& item, float time, bool backward, bool silent) {
    if (item.Nested) {
        item.Nested->GotoFromParent(time - item.Start);
        return IsActive();
    }
    if (silent) return true;
    // One end of each range is open, so a callback at 2 fires on a step from 1 to 2 but not again
    // from 2 to 3. The initial lastTime of -1 lets one at 0 fire.
    const bool crossed = backward ? (item.Start >= time && item.Start < lastTime)
                                  : (item.Start > lastTime && item.Start <= time);
    if (crossed) item.Call();
    return IsActive();
}

void Sequence::Render(float t) {
    const float time = EvaluateEase(ease, t) * Duration();
    const bool backward = time < lastTime;
    const bool silent = silentDepth > 0;
    if (backward) {
        // Reverse order lets the earliest-added tween write last when several drive the same
        // value.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!Visit(*it, time, true, silent)) return;
    } else {
        for (Item& item : items)
            if (!Visit(item, time, false, silent)) return;
    }
    // After a silent pass -1 marks a fresh start; silentDepth is shared, so nested sequences
    // rendered in that pass are reset too.
    lastTime = silent ? -1.0f : time;
}

void Sequence::OnLoopRestart() {
    // Put every nested tween back at its start, last first, without firing callbacks, so the
    // next loop begins from the values the first one began from.
    ++silentDepth;
    Render(0.0f);
    --silentDepth;
    lastTime = -1.0f;
}

}  // namespace engine

/*
 * Runs component-owned coroutines from one global table. Start adds an entry and runs its code up
 * to the first wait; a wait records its frame and kind through BeginWait, and the two per-frame
 * passes resume entries whose wait is over. Finish destroys a routine's frame, whether it ended,
 * failed or was stopped, and Compact erases the dead entries once no loop is walking the table by
 * index. A routine whose code is on the stack is only flagged by StopState, then finished when
 * control returns to ResumeState or EvaluatePredicate.
 */
#include "engine/core/Routine.h"

#include "engine/core/Check.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Second waits compare accumulated float deltas with a double target; the slack keeps
// 50 frames of 0.02 s equal to one second.
constexpr double WAIT_EPSILON = 1e-5;

// Entries are held by pointer so a RoutineState keeps its address when a routine started mid-pass
// grows the vector. Ids begin at 1 because 0 means no routine, and passDepth counts the nested
// index walks during which nothing may be erased.
struct Table {
    std::vector<std::unique_ptr<detail::RoutineState>> entries;
    uint64_t nextId = 1;
    int passDepth = 0;
    bool inEndOfFramePass = false;
    bool needsCompact = false;
};

Table& GetTable() {
    static Table* table = new Table();   // outlives objects that die during static teardown
    return *table;
}

bool IsDead(const detail::RoutineState& s) { return !s.Root; }

void Compact(Table& t) {
    if (t.passDepth > 0 || !t.needsCompact) return;
    std::erase_if(t.entries, [](const auto& e) { return IsDead(*e); });
    t.needsCompact = false;
}

}  // namespace

// Component needs friend access for the count; kept in one place.
class RoutineAccess {
public:
    static int& Count(Component& c);
};

namespace {

void Finish(detail::RoutineState& s) {
    if (IsDead(s)) return;
    // Emptying Root first marks the state dead, so a nested stop from a destructor returns at
    // once. With passDepth at 0 such a nested call may also compact and free s, so s is not
    // touched after destroy.
    std::coroutine_handle<> root = std::exchange(s.Root, {});
    s.Resume = {};
    s.Predicate = nullptr;
    if (s.Owner != nullptr) { --RoutineAccess::Count(*s.Owner); s.Owner = nullptr; }
    Table& t = GetTable();
    t.needsCompact = true;
    root.destroy();   // may run destructors that start or stop other routines
    Compact(t);
}

void StopState(detail::RoutineState& s) {
    if (IsDead(s)) return;
    if (s.Running) {
        // Its code is on the stack: it ends at its next wait. Detach the owner now, which may go first.
        s.Stopped = true;
        if (s.Owner != nullptr) { --RoutineAccess::Count(*s.Owner); s.Owner = nullptr; }
        return;
    }
    Finish(s);
}

void ResumeState(detail::RoutineState& s) {
    ENGINE_CHECK(!s.Running, "a routine was resumed from inside its own code");
    ENGINE_CHECK(s.Resume && !s.Resume.done(), "a routine was resumed with no frame waiting");
    s.Running = true;
    // Reset before resuming so the check below can tell whether the code began a new wait. One
    // resume may run through several frames: a child that ends passes control straight to its
    // awaiting parent.
    s.Wait = detail::WaitKind::None;
    s.Predicate = nullptr;
    std::coroutine_handle<> frame = s.Resume;
    frame.resume();
    s.Running = false;
    // A child's exception sets Failed while the root is still suspended, so done() alone would
    // miss it.
    if (s.Root.done() || s.Failed || s.Stopped) { Finish(s); return; }
    // Every wait goes through BeginWait; a frame that suspended any other way would never be resumed.
    ENGINE_CHECK(s.Wait != detail::WaitKind::None, "a routine suspended on something that is not one of the engine's waits");
}

bool EvaluatePredicate(detail::RoutineState& s) {
    s.Running = true;   // a predicate that stops its own routine must not free the state under it
    bool value = false;
    try {
        value = s.Predicate && s.Predicate();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Routine {} ended: its wait condition threw: {}", s.Id, e.what());
        s.Failed = true;
    } catch (...) {
        Debug::LogErrorFormat("Routine {} ended: its wait condition threw", s.Id);
        s.Failed = true;
    }
    s.Running = false;
    if (s.Failed || s.Stopped) { Finish(s); return false; }
    return value;
}

bool IsReadyAfterUpdate(detail::RoutineState& s, int64_t frame) {
    // A wait begun in frame 10 is first considered in frame 11, so even WaitForSeconds(0) holds
    // until the next frame.
    if (frame <= s.WaitFrame) return false;
    switch (s.Wait) {
        case detail::WaitKind::NextFrame: return true;
        // A 0.5 s wait begun at 2.0 ends at 2.5, and a clock reading 2.499995 already passes
        // because of the slack.
        case detail::WaitKind::ScaledSeconds: return detail::NowScaled() + WAIT_EPSILON >= s.WaitUntilTime;
        case detail::WaitKind::RealtimeSeconds: return detail::NowRealtime() + WAIT_EPSILON >= s.WaitUntilTime;
        case detail::WaitKind::Until: return EvaluatePredicate(s);
        // EvaluatePredicate returns false both for a false condition and for a routine it has just
        // finished, so the dead check keeps the latter from counting as ready. Reading s is still
        // valid because RunPass holds passDepth above 0.
        case detail::WaitKind::While: return !EvaluatePredicate(s) && !IsDead(s);
        default: return false;
    }
}

template <typename Ready> void RunPass(Ready ready) {
    Table& t = GetTable();
    ++t.passDepth;
    const size_t count = t.entries.size();   // routines started in this pass wait for their own frame
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineState& s = *t.entries[i];
        if (IsDead(s) || s.Running || s.Stopped) continue;
        if (s.Owner == nullptr || !s.Owner->IsActiveAndEnabled()) { StopState(s); continue; }
        // Destroyed this frame: it stops when the object goes at the end of the frame.
        if (s.Owner->IsDestroyPending() || s.Owner->GetGameObject().IsDestroyed()) continue;
        if (ready(s) && !IsDead(s)) ResumeState(s);
    }
    --t.passDepth;
    Compact(t);
}

}  // namespace

int& RoutineAccess::Count(Component& c) { return c.routineCount; }

namespace detail {

void PromiseBase::unhandled_exception() noexcept {
    const uint64_t id = State != nullptr ? State->Id : 0;
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Routine {} ended by an exception: {}", id, e.what());
    } catch (...) {
        Debug::LogErrorFormat("Routine {} ended by an unknown exception", id);
    }
    // Failed also makes FinalAwaiter withhold control from an awaiting parent, so the whole
    // routine ends.
    if (State != nullptr) State->Failed = true;
}

void BeginWait(RoutineState* state, std::coroutine_handle<> frame, WaitKind kind) {
    if (state == nullptr) return;
    state->Resume = frame;
    state->Wait = kind;
    state->WaitFrame = Time::FrameCount();
    state->YieldedInEndOfFramePass = GetTable().inEndOfFramePass;
}

double NowScaled() { return Time::TimeSinceStart(); }
double NowRealtime() { return Time::UnscaledTimeSinceStart(); }

}  // namespace detail

RoutineId Routines::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) {
        Debug::LogWarning("StartRoutine: empty routine ignored");
        return {};
    }
    if (!owner.IsActiveAndEnabled() || owner.IsDestroyPending()) {
        Debug::LogWarningFormat("Routine not started: \"{}\" is inactive or disabled",
                                owner.GetGameObject().GetName());
        return {};
    }
    Table& t = GetTable();
    auto state = std::make_unique<detail::RoutineState>();
    detail::RoutineState& s = *state;
    s.Id = t.nextId++;
    s.Owner = &owner;
    routine.Promise().State = &s;
    s.Root = routine.Release();
    s.Resume = s.Root;
    ++RoutineAccess::Count(owner);
    t.entries.push_back(std::move(state));
    // Copied first because a routine that ends without waiting may be compacted away inside
    // ResumeState, leaving s dangling.
    const RoutineId id{s.Id};
    ResumeState(s);
    return id;
}

void Routines::Stop(RoutineId id) {
    if (id.Value == 0) return;
    for (auto& e : GetTable().entries) {
        if (e->Id == id.Value) { StopState(*e); return; }
    }
}

void Routines::StopOwnedBy(Component& owner) {
    Table& t = GetTable();
    ++t.passDepth;   // stopping may start others; keep indices valid
    // The size is read again each round, so routines of this owner started by a destructor
    // meanwhile are stopped as well.
    for (size_t i = 0; i < t.entries.size(); ++i) {
        detail::RoutineState& s = *t.entries[i];
        if (s.Owner == &owner) StopState(s);
    }
    --t.passDepth;
    Compact(t);
}

bool Routines::IsRunning(RoutineId id) {
    if (id.Value == 0) return false;
    for (const auto& e : GetTable().entries) {
        if (e->Id == id.Value) return !IsDead(*e) && !e->Stopped;
    }
    return false;
}

int Routines::Count() {
    int n = 0;
    for (const auto& e : GetTable().entries) n += (!IsDead(*e) && !e->Stopped) ? 1 : 0;
    return n;
}

void Routines::ResumeAfterUpdate() {
    const int64_t frame = Time::FrameCount();
    RunPass([frame](detail::RoutineState& s) { return IsReadyAfterUpdate(s, frame); });
}

void Routines::ResumeEndOfFrame() {
    Table& t = GetTable();
    const int64_t frame = Time::FrameCount();
    t.inEndOfFramePass = true;
    RunPass([frame](detail::RoutineState& s) {
        // A wait begun during Update of frame 10 ends in that frame's pass; one begun inside the
        // pass must see frame 11.
        return s.Wait == detail::WaitKind::EndOfFrame && (frame > s.WaitFrame || !s.YieldedInEndOfFramePass);
    });
    t.inEndOfFramePass = false;
}

void Routines::Clear() {
    Table& t = GetTable();
    ++t.passDepth;
    for (size_t i = 0; i < t.entries.size(); ++i) {
        detail::RoutineState& s = *t.entries[i];
        s.Running = false;
        Finish(s);
    }
    --t.passDepth;
    t.needsCompact = true;
    Compact(t);
}

// ---- Component's routine API ------------------------------------------------

RoutineId Component::StartRoutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { Routines::Stop(id); }
void Component::StopAllRoutines() {
    if (routineCount > 0) Routines::StopOwnedBy(*this);
}
bool Component::IsRoutineRunning(RoutineId id) const { return Routines::IsRunning(id); }

namespace {
// The action is a by-value parameter, so it lives in the coroutine frame across the wait; stopping
// the routine before then destroys it uncalled.
Routine InvokeRoutine(std::function<void()> action, float seconds) {
    co_await WaitForSeconds(seconds);
    if (action) action();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> action, float seconds) {
    return StartRoutine(InvokeRoutine(std::move(action), seconds));
}

}  // namespace engine

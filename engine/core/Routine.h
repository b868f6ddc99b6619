#pragma once
// Coroutines owned by a component (C++20). A routine is a function returning `Routine`
// that uses co_await on the waits below; `Component::StartRoutine` runs it at once up to its
// first wait, then the frame loop resumes it. Routines resume after Update (end-of-frame
// waits at the end of the frame). A routine stops when its owner is disabled, deactivated or
// destroyed: its frame is destroyed at its current wait, so locals are cleaned up but no
// code after the wait runs. An exception never leaves a routine: it is logged and the routine ends.
//
//   Routine Blink::FlashRoutine(float seconds) {
//       co_await WaitForSeconds(seconds);
//       co_await NextFrame();
//   }
//
// `Task<T>` is a routine that yields a value; await it from a routine (`int n = co_await Count();`)
// or start it with StartTask to receive the value in a callback.
#include "engine/core/Component.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace engine {

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, ScaledSeconds, RealtimeSeconds, Until, While, Child };

// Shared by every coroutine frame of one started routine (the root and the routines it awaits).
struct RoutineState {
    uint64_t Id = 0;
    Component* Owner = nullptr;            // the owner clears its routines before it goes
    std::coroutine_handle<> Root;          // owned: destroying it destroys the awaited children too
    std::coroutine_handle<> Resume;        // the innermost frame that is waiting
    WaitKind Wait = WaitKind::None;
    int64_t WaitFrame = 0;                 // frame count when the wait began
    double WaitUntilTime = 0.0;            // for second waits, on the matching clock
    bool YieldedInEndOfFramePass = false;  // an end-of-frame wait begun in that pass waits for next frame's
    std::function<bool()> Predicate;
    bool Running = false;
    bool Stopped = false;
    bool Failed = false;
};

struct PromiseBase {
    RoutineState* State = nullptr;
    std::coroutine_handle<> Continuation;   // the awaiting parent frame, if any

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.Continuation && (p.State == nullptr || !p.State->Failed)) return p.Continuation;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

// Marks the state's current wait; used by every awaitable.
void BeginWait(RoutineState* state, std::coroutine_handle<> frame, WaitKind kind);
double NowScaled();
double NowRealtime();

template <typename ChildPromise> struct ChildAwaiter {
    std::coroutine_handle<ChildPromise> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <typename P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        ChildPromise& cp = child.promise();
        cp.State = parent.promise().State;
        cp.Continuation = parent;
        return child;   // runs the child now; it hands control back to the parent when it ends
    }
};

}  // namespace detail

class Routine {
public:
    struct promise_type : detail::PromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void return_void() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) { Reset(); handle = std::exchange(other.handle, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle); }

    // Awaiting another routine runs it as part of this one (same owner) until it ends.
    auto operator co_await() && noexcept {
        struct Awaiter : detail::ChildAwaiter<promise_type> {
            Routine keep;   // owns the child frame while the parent waits
            void await_resume() noexcept {}
        };
        auto h = handle;
        return Awaiter{{h}, std::move(*this)};
    }

private:
    friend class Routines;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    void Reset() { if (handle) { handle.destroy(); handle = {}; } }
    std::coroutine_handle<> Release() { return std::exchange(handle, {}); }
    promise_type& Promise() { return handle.promise(); }
    std::coroutine_handle<promise_type> handle;
};

template <typename T> class Task {
public:
    struct promise_type : detail::PromiseBase {
        std::optional<T> Value;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        template <typename U> void return_value(U&& value) { Value.emplace(std::forward<U>(value)); }
    };

    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) { Reset(); handle = std::exchange(other.handle, {}); }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    auto operator co_await() && noexcept {
        struct Awaiter : detail::ChildAwaiter<promise_type> {
            Task keep;
            T await_resume() { return std::move(*this->child.promise().Value); }
        };
        auto h = handle;
        return Awaiter{{h}, std::move(*this)};
    }

private:
    explicit Task(std::coroutine_handle<promise_type> h) : handle(h) {}
    void Reset() { if (handle) { handle.destroy(); handle = {}; } }
    std::coroutine_handle<promise_type> handle;
};

// ---- waits -----------------------------------------------------------------

namespace detail {
struct SimpleWait {
    WaitKind Kind;
    double Seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) noexcept {
        RoutineState* s = h.promise().State;
        BeginWait(s, h, Kind);
        if (s == nullptr) return;
        if (Kind == WaitKind::ScaledSeconds) s->WaitUntilTime = NowScaled() + Seconds;
        if (Kind == WaitKind::RealtimeSeconds) s->WaitUntilTime = NowRealtime() + Seconds;
    }
    void await_resume() const noexcept {}
};

struct ConditionWait {
    std::function<bool()> Predicate;
    bool ResumeWhen;   // WaitUntil: true, WaitWhile: false
    bool await_ready() const { return !Predicate || static_cast<bool>(Predicate()) == ResumeWhen; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) {
        RoutineState* s = h.promise().State;
        BeginWait(s, h, ResumeWhen ? WaitKind::Until : WaitKind::While);
        if (s != nullptr) s->Predicate = std::move(Predicate);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after Update of the next frame.
inline detail::SimpleWait NextFrame() { return {detail::WaitKind::NextFrame}; }
// Resumes at the end of this frame (after LateUpdate and tweens, before destruction).
inline detail::SimpleWait EndOfFrame() { return {detail::WaitKind::EndOfFrame}; }
// Scaled game time: never ends while the time scale is 0. Resumes no earlier than next frame.
inline detail::SimpleWait WaitForSeconds(float seconds) { return {detail::WaitKind::ScaledSeconds, seconds}; }
inline detail::SimpleWait WaitForSecondsRealtime(float seconds) { return {detail::WaitKind::RealtimeSeconds, seconds}; }
// Checked once per frame after Update; goes on at once when already true (false for WaitWhile).
inline detail::ConditionWait WaitUntil(std::function<bool()> predicate) { return {std::move(predicate), true}; }
inline detail::ConditionWait WaitWhile(std::function<bool()> predicate) { return {std::move(predicate), false}; }

// The routine table; the frame loop drives it.
class Routines {
public:
    static RoutineId Start(Component& owner, Routine routine);
    static void Stop(RoutineId id);
    static void StopOwnedBy(Component& owner);
    static bool IsRunning(RoutineId id);
    static int Count();            // routines alive now

    static void ResumeAfterUpdate();
    static void ResumeEndOfFrame();
    static void Clear();           // destroys every routine (teardown)
};

// Runs a task as a routine of `owner`; `onDone` gets its value when it ends (not when stopped).
template <typename T>
RoutineId StartTask(Component& owner, Task<T> task, std::function<void(T)> onDone) {
    struct Runner {
        static Routine Run(Task<T> t, std::function<void(T)> done) {
            T value = co_await std::move(t);
            if (done) done(std::move(value));
        }
    };
    return owner.StartRoutine(Runner::Run(std::move(task), std::move(onDone)));
}

}  // namespace engine

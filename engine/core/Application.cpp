/*
 * Runs one frame as a fixed sequence of scene passes, routines and hook stages, and holds the
 * program-wide state around it. Hooks sit in one sorted list, and each stage copies out its own
 * before calling them. Fixed steps turn the frame's time into a whole number of equal steps and
 * carry the remainder over to the next frame. Step doesn't look at the quit flag, so the loop that
 * calls it has to ask IsQuitting.
 */
#include "engine/core/Application.h"

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct Hook {
    int Id = 0;
    FrameStage Stage = FrameStage::PollEvents;
    int Order = 0;
    std::shared_ptr<std::function<void()>> Call;   // shared: a hook may remove itself while running
};

struct AppState {
    std::vector<Hook> hooks;   // sorted by stage, then order, then id
    int nextHookId = 1;
    // Seconds not yet spent on fixed steps, carried from frame to frame.
    double fixedAccumulator = 0.0;
    bool quitting = false;
    int exitCode = 0;
    bool headless = false;
    std::string dataPath;
    std::string contentPath;
};

AppState& GetState() {
    // Never freed, so the state can still be used by static objects destroyed at program exit.
    static AppState* state = new AppState();
    return *state;
}

// A stage runs over a snapshot of its hooks, since a hook may add or remove hooks. The
// snapshots are kept (one per nesting level) so that a frame allocates nothing.
void RunHooks(FrameStage stage) {
    using Calls = std::vector<std::shared_ptr<std::function<void()>>>;
    // Held by pointer because a nested call may grow this list: the vectors themselves stay put,
    // so the outer call's reference remains valid.
    static std::vector<std::unique_ptr<Calls>> snapshots;
    static size_t depth = 0;
    if (depth == snapshots.size()) snapshots.push_back(std::make_unique<Calls>());
    Calls& calls = *snapshots[depth];
    // A hook added during the stage first runs the next time the stage does; one removed during it
    // is still in the copy and runs once more.
    for (const Hook& h : GetState().hooks)
        if (h.Stage == stage) calls.push_back(h.Call);
    // Raised before the calls, so a hook that leads to another RunHooks gets its own snapshot
    // instead of changing the one being walked.
    ++depth;
    for (auto& call : calls) (*call)();
    --depth;
    calls.clear();   // lets go of hooks removed meanwhile
}

// The persistent scene first: it holds the managers that other objects read.
template <typename Pass> void ForEachScene(Pass pass) {
    pass(SceneManager::GetPersistentScene());
    if (Scene* active = SceneManager::GetActiveScene()) pass(*active);
}

void RunFixedSteps() {
    AppState& s = GetState();
    const double step = Time::FixedDeltaTime();
    s.fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    // The small margin lets a sum that rounding left just short of a step still count as one. With
    // a step of 0.02 and 0.05 owed, two steps run and 0.01 is carried over.
    while (s.fixedAccumulator + 1e-7 >= step) {
        // Reached only when a ninth step is due. With a step of 0.02 and 0.5 owed, eight steps use
        // 0.16 and the other 0.34 is dropped, so a stall can't pile up work for later frames.
        if (steps == Application::MAX_FIXED_STEPS_PER_FRAME) {
            s.fixedAccumulator = 0.0;
            break;
        }
        s.fixedAccumulator -= step;
        ++steps;
        Time::SetInFixedStep(true);
        ForEachScene([](Scene& scene) { scene.RunFixedUpdates(); });
        RunHooks(FrameStage::FixedStep);
        Time::SetInFixedStep(false);
    }
    // The margin can let a step take slightly more than was owed, leaving a tiny negative
    // remainder.
    if (s.fixedAccumulator < 0.0) s.fixedAccumulator = 0.0;
}

std::function<void()>& StoreCommit() {
    static std::function<void()> commit;
    return commit;
}

void CommitPreferences() {
    // Does nothing until a store has set its commit.
    if (const std::function<void()>& commit = StoreCommit()) commit();
}

}  // namespace

int Application::AddHook(FrameStage stage, int order, std::function<void()> hook) {
    AppState& s = GetState();
    const int id = s.nextHookId++;
    Hook h{id, stage, order, std::make_shared<std::function<void()>>(std::move(hook))};
    // The id is left out of the comparison because upper_bound already places a new hook after its
    // equals. Among orders 0, 10, 10 a new 10 goes last and a new 5 goes second.
    auto at = std::upper_bound(s.hooks.begin(), s.hooks.end(), h, [](const Hook& a, const Hook& b) {
        if (a.Stage != b.Stage) return a.Stage < b.Stage;
        return a.Order < b.Order;
    });
    s.hooks.insert(at, std::move(h));
    return id;
}

void Application::SetStoreCommit(std::function<void()> commit) { StoreCommit() = std::move(commit); }

void Application::RemoveHook(int id) {
    // Destroys only the list's share of the callback, so a snapshot in progress can still call it.
    // An unknown id changes nothing.
    std::erase_if(GetState().hooks, [id](const Hook& h) { return h.Id == id; });
}

void Application::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    SceneManager::Tick();
    RunHooks(FrameStage::PollEvents);
    RunHooks(FrameStage::Input);
    // Each pass covers both scenes before the next begins, so the active scene's starts have run
    // before the persistent scene updates.
    ForEachScene([](Scene& scene) { scene.RunStarts(); });
    ForEachScene([](Scene& scene) { scene.RunUpdates(); });
    Routines::ResumeAfterUpdate();
    RunHooks(FrameStage::AfterUpdate);
    RunFixedSteps();
    RunHooks(FrameStage::BeforeLateUpdate);
    ForEachScene([](Scene& scene) { scene.RunLateUpdates(); });
    RunHooks(FrameStage::AfterLateUpdate);
    Routines::ResumeEndOfFrame();
    RunHooks(FrameStage::EndOfFrame);
    // Destruction waits until the frame's scripts and end-of-frame hooks are done, and comes
    // before the commit so that preferences written during it are stored in the same frame.
    ForEachScene([](Scene& scene) { scene.FlushDestroyed(); });
    RunHooks(FrameStage::Commit);
    CommitPreferences();
    RunHooks(FrameStage::Render);
}

double Application::FrameBudgetSeconds() {
    const int fps = Time::TargetFrameRate();
    // 60 frames per second gives about 0.0167. Zero and negative rates both count as unlimited,
    // which also avoids dividing by zero.
    return fps > 0 ? 1.0 / fps : 0.0;
}

// Only records the request, so the current frame runs to its end. Quit(3) followed by Quit() keeps
// 3, while a later Quit(4) replaces it.
void Application::Quit(int exitCode) {
    AppState& s = GetState();
    s.quitting = true;
    if (exitCode != 0) s.exitCode = exitCode;   // a failure is not overwritten by a later plain quit
}
bool Application::IsQuitting() { return GetState().quitting; }
int Application::GetExitCode() { return GetState().exitCode; }
void Application::ClearQuit() {
    GetState().quitting = false;
    GetState().exitCode = 0;
}

void Application::Shutdown() {
    // Stores what was written so far before the scenes are torn down.
    CommitPreferences();
    SceneManager::Shutdown();
    Routines::Clear();
    // A leftover remainder would make the first fixed step of a following run come early.
    GetState().fixedAccumulator = 0.0;
    CommitPreferences();   // OnDestroy handlers may have written
}

const std::string& Application::PersistentDataPath() { return GetState().dataPath; }
void Application::SetPersistentDataPath(std::string path) { GetState().dataPath = std::move(path); }
const std::string& Application::ContentPath() { return GetState().contentPath; }
void Application::SetContentPath(std::string path) { GetState().contentPath = std::move(path); }
bool Application::IsHeadless() { return GetState().headless; }
void Application::SetHeadless(bool headless) { GetState().headless = headless; }

}  // namespace engine

#pragma once
// The frame: events -> input and UI pointer events -> Update -> routines -> fixed steps
// (FixedUpdate, then physics) -> LateUpdate -> tweens -> end-of-frame routines and destruction
// -> preference store commit -> render. Subsystems plug in through hooks so the core
// knows nothing of SDL, physics or rendering.
#include <functional>
#include <string>

namespace engine {

enum class FrameStage {
    PollEvents, Input, AfterUpdate, FixedStep, BeforeLateUpdate, AfterLateUpdate, EndOfFrame, Commit, Render
};

class Application {
public:
    // At most this many fixed steps run in one frame; a longer stall drops the rest of its time.
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

    // Registers a callback for a stage; lower order runs first (equal orders: first added first).
    // Returns an id for RemoveHook. Hooks may add or remove hooks while they run.
    static int AddHook(FrameStage stage, int order, std::function<void()> hook);
    static void RemoveHook(int id);

    // The preference store's commit, run after the Commit hooks of every frame and twice at
    // shutdown (before and after the scenes' OnDestroy). The store sets it when it opens, so the
    // frame knows nothing of storage.
    static void SetStoreCommit(std::function<void()> commit);

    // Runs one whole frame with the given unscaled delta (seconds):
    //   scene loads advance; PollEvents and Input hooks; Start of newly enabled components;
    //   Update; routines; AfterUpdate hooks; as many fixed steps as the scaled time owes
    //   (FixedUpdate, then FixedStep hooks); BeforeLateUpdate hooks (camera rigs); LateUpdate; AfterLateUpdate hooks (tweens);
    //   end-of-frame routines; EndOfFrame hooks; deferred destruction; Commit hooks and the
    //   preference store commit when anything was written; Render hooks (the renderer skips
    //   its work headless unless asked for a picture).
    static void Step(float unscaledDelta);
    // Seconds a frame should last at the target frame rate, or 0 when unlimited.
    static double FrameBudgetSeconds();

    // Asks the program to stop after this frame; a non-zero code reports a failed start or run.
    static void Quit(int exitCode = 0);
    static bool IsQuitting();
    static int GetExitCode();
    static void ClearQuit();
    // End of program (or of a test): commits the preference store, stops every routine and
    // destroys all scenes. Hooks stay registered.
    static void Shutdown();

    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& ContentPath();
    static void SetContentPath(std::string path);
    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace engine

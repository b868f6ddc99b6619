#pragma once
// The frame: events -> input and UI pointer events -> Update -> routines -> fixed steps
// (physics, FixedUpdate) -> LateUpdate -> tweens -> end-of-frame routines and destruction
// -> preference store commit -> render. Subsystems plug in through hooks so the core
// knows nothing of SDL, physics or rendering.
#include <functional>
#include <string>

namespace engine {

enum class FrameStage {
    PollEvents, Input, AfterUpdate, FixedStep, AfterLateUpdate, EndOfFrame, Commit, Render
};

class Application {
public:
    // Registers a callback for a stage; lower order runs first. Returns an id.
    static int AddHook(FrameStage stage, int order, std::function<void()> hook);
    static void RemoveHook(int id);

    // Runs one whole frame with the given unscaled delta (seconds).
    static void Step(float unscaledDelta);

    static void Quit();
    static bool IsQuitting();
    static void ClearQuit();

    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& ContentPath();
    static void SetContentPath(std::string path);
    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace engine

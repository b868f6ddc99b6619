#pragma once
// Runs a driver script on game time (see DriverCommand.h for the commands). Commands start and
// end between frames: after each frame (its Render stage) the command in progress is told how
// much game time passed; when it is done, the next ones run at once until one needs frames to
// pass, so commands that take no time (dump, shot, seed) see the frame just finished, and a
// source that waits for its next line (--script -, headless) holds the game still meanwhile.
// Input the commands make is handed to the game at the next frame's PollEvents stage, where a
// player's arrives.
//
// How long commands take: `wait S` and the condition waits the frames until S seconds (or the
// condition) are reached; `move` and `key` hold for S seconds and release at the start of the
// next frame; `tap` presses in one frame and releases in the next, and ends after that frame,
// so its click has happened; `drag` presses, moves a little every frame for S seconds, releases
// and ends after the release's frame.
//
// A line that is not a command (only possible from a stream) ends the program with exit code 2,
// a command that can't be carried out with exit code 3, each with one line in the log saying
// which script line and why. The end of the script ends a headless run with exit code 0.
#include "engine/driver/DriverCommandSource.h"
#include "engine/driver/InputInjector.h"

#include <cstdio>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ScriptRunnerOptions {
    bool EndRunWithScript = true;    // false: a windowed run goes on for the player
    std::FILE* DumpStream = stdout;  // where "dump -" writes its line
};

class ScriptRunner {
public:
    static constexpr int EXIT_BAD_SCRIPT = 2;
    static constexpr int EXIT_COMMAND_FAILED = 3;
    static constexpr int INPUT_HOOK_ORDER = 100;                 // PollEvents: after the window's pump
    static constexpr int BETWEEN_FRAMES_HOOK_ORDER = 1'000'000;  // Render: after the frame is drawn

    explicit ScriptRunner(std::unique_ptr<DriverCommandSource> source, ScriptRunnerOptions options = {});
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs the commands due before the first frame (after the first scene has loaded).
    void Begin();

    bool IsFinished() const { return finished; }
    bool HasFailed() const { return failed; }

private:
    enum class Progress { Running, Done, Failed };
    struct Active {
        DriverCommand Command;
        double Elapsed = 0.0;  // game seconds since the command started
        int Stage = 0;         // tap and drag: 0 pressed, 1 released
        glm::vec2 From{0.0f};  // pointer commands: screen pixels
        glm::vec2 To{0.0f};
    };

    void BetweenFrames(double frameSeconds);
    bool StartNext();
    Progress Start(Active& active);
    Progress Advance(Active& active);
    Progress StartPointer(Active& active);
    Progress StartInstant(Active& active);
    Progress AdvanceDrag(Active& active);
    Progress CheckCondition(Active& active, bool timeIsUp);
    std::string DescribeTimeOut(const DriverCommand& command) const;

    Progress Fail(std::string reason);  // records why the active command can't go on
    void GiveUp();
    void Finish();

    std::unique_ptr<DriverCommandSource> source;
    ScriptRunnerOptions options;
    InputInjector injector;
    std::optional<Active> active;
    std::string failure;  // the reason the active command gave up
    bool finished = false;
    bool failed = false;
    int inputHook = 0;
    int betweenFramesHook = 0;
};

}  // namespace engine

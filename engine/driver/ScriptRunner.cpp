/*
 * Runs the commands of a source one after another, each as a small state machine advanced once per
 * frame. Two frame hooks drive it: the one at PollEvents flushes the injector's queued input, and
 * the one at Render calls BetweenFrames, which advances the active command and, once that is done,
 * starts further ones until one has to wait. Input queued there therefore reaches the game at a
 * later PollEvents. A failed command or a bad script line quits the application with an error
 * code, while the end of the source quits it only if the options say so.
 */
#include "engine/driver/ScriptRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/driver/CanvasElements.h"
#include "engine/driver/LoadingWindowQuery.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/driver/StateDump.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

// Frame deltas are floats summed in a double: 20 frames of 0.05 s must make one second.
constexpr double EPSILON = 1e-6;

// The tolerance favours finishing: an elapsed time of 0.9999999 counts as a full second.
bool Reached(double elapsed, double seconds) { return elapsed + EPSILON >= seconds; }

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Rebuilds a command's text for the log. A target given by text is quoted, to tell it from the
// other sort, and the default case covers commands that carry just a name.
std::string Describe(const DriverCommand& c) {
    const std::string kind = DriverScript::KindName(c.Kind);
    const std::string target = c.Target.ByText ? Quote(c.Target.Value) : c.Target.Value;
    switch (c.Kind) {
        case DriverCommandKind::Wait: return fmt::format("{} {}", kind, c.Seconds);
        case DriverCommandKind::WaitScene:
        case DriverCommandKind::WaitPopup:
        case DriverCommandKind::WaitGone: return fmt::format("{} {} {}", kind, c.Name, c.Seconds);
        case DriverCommandKind::Tap: return kind + " " + target;
        case DriverCommandKind::Drag: return fmt::format("{} {} {} {} {}", kind, target, c.X, c.Y, c.Seconds);
        case DriverCommandKind::Move: return fmt::format("{} {} {} {}", kind, c.X, c.Y, c.Seconds);
        case DriverCommandKind::Key: return fmt::format("{} {} {}", kind, Quote(c.Name), c.Seconds);
        case DriverCommandKind::Seed: return fmt::format("{} {}", kind, c.Seed);
        case DriverCommandKind::Quit: return kind;
        default: return kind + " " + c.Name;
    }
}

// The right scene isn't enough while the loading window is up, so a wait goes on until both
// conditions hold.
bool SceneReady(const std::string& name) {
    const Scene* scene = SceneManager::GetActiveScene();
    return scene != nullptr && scene->GetName() == name && !LoadingWindowQuery::IsUp();
}

// Lists popups for the time-out message, with phase and layer, so that one stuck in its animation
// can be told from one that never came.
std::string PopupsOnScreen() {
    std::string list;
    for (const PopupLayerRegistry::Layer& layer : PopupLayerRegistry::Snapshot()) {
        for (const PopupOnLayer& popup : layer.State.Popups) {
            if (popup.Phase == PopupPhase::Hidden) continue;
            if (!list.empty()) list += ", ";
            list += fmt::format("{} ({}, {})", popup.Kind, PopupLayerRegistry::PhaseName(popup.Phase), layer.Name);
        }
    }
    return list.empty() ? "none" : list;
}

}  // namespace

ScriptRunner::ScriptRunner(std::unique_ptr<DriverCommandSource> commandSource, ScriptRunnerOptions runnerOptions)
    : source(std::move(commandSource)), options(runnerOptions) {
    // Both hooks capture this, so the destructor has to remove them before the runner goes.
    inputHook = Application::AddHook(FrameStage::PollEvents, INPUT_HOOK_ORDER, [this] { injector.Flush(); });
    betweenFramesHook = Application::AddHook(FrameStage::Render, BETWEEN_FRAMES_HOOK_ORDER,
                                             [this] { BetweenFrames(Time::UnscaledDeltaTime()); });
}

ScriptRunner::~ScriptRunner() {
    Application::RemoveHook(inputHook);
    Application::RemoveHook(betweenFramesHook);
}

// Lets the first commands start without waiting for a frame to pass. It does nothing when a
// command is already active or the script is over.
void ScriptRunner::Begin() {
    if (!finished && !active) BetweenFrames(0.0);
}

void ScriptRunner::BetweenFrames(double frameSeconds) {
    if (finished) return;
    if (active) {
        // Time is added before the check, and a new command first gets some on the frame after its
        // start: at 0.25 s a frame, a 1 s wait ends on the fourth frame after it.
        active->Elapsed += frameSeconds;
        const Progress progress = Advance(*active);
        if (progress == Progress::Running) return;
        if (progress == Progress::Failed) {
            GiveUp();
            return;
        }
        // Time the finished command ran over isn't carried to the next one.
        active.reset();
    }
    // Instant commands run back to back within one frame. The loop stops when a command has to
    // wait, when the source has nothing to give, or when the script or the application is ending.
    while (!finished && !Application::IsQuitting() && StartNext()) {}
}

// Starts the next command; true when it was done at once and the one after may start too.
bool ScriptRunner::StartNext() {
    DriverCommand command;
    DriverScriptError error;
    switch (source->Next(command, error)) {
        // With active left empty, the next frame asks the source again.
        case DriverCommandSource::Status::Pending: return false;
        case DriverCommandSource::Status::End: Finish(); return false;
        case DriverCommandSource::Status::Error:
            Debug::LogErrorFormat("Error: script line {}: {}", error.Line, error.Message);
            finished = failed = true;
            Application::Quit(EXIT_BAD_SCRIPT);
            return false;
        case DriverCommandSource::Status::Command: break;
    }
    Debug::LogFormat("Script line {}: {}", command.Line, Describe(command));
    // Stored before Start because GiveUp takes the line number and text of a failed command from
    // active.
    active = Active{std::move(command)};
    switch (Start(*active)) {
        case Progress::Running: return false;
        case Progress::Failed: GiveUp(); return false;
        case Progress::Done: active.reset(); return true;
    }
    return false;
}

// Queues a command's first input or makes its first check. A condition that already holds takes no
// frame at all, and a limit of 0 s makes a wait a single check that fails at once if it doesn't
// hold.
ScriptRunner::Progress ScriptRunner::Start(Active& a) {
    const DriverCommand& c = a.Command;
    switch (c.Kind) {
        case DriverCommandKind::Wait: return Reached(0.0, c.Seconds) ? Progress::Done : Progress::Running;
        case DriverCommandKind::WaitScene:
        case DriverCommandKind::WaitPopup:
        case DriverCommandKind::WaitGone: return CheckCondition(a, Reached(0.0, c.Seconds));
        case DriverCommandKind::Tap:
        case DriverCommandKind::Drag: return StartPointer(a);
        // No time has passed yet, so Advance normally answers Running. With 0 s it queues the
        // return to centre right behind the tilt, and both go out in the same flush.
        case DriverCommandKind::Move: injector.SetStick({c.X, c.Y}); return Advance(a);
        case DriverCommandKind::Key: injector.SetKey(c.KeyScancode, c.KeyCode, true); return Advance(a);
        default: return StartInstant(a);
    }
}

ScriptRunner::Progress ScriptRunner::Advance(Active& a) {
    const DriverCommand& c = a.Command;
    switch (c.Kind) {
        case DriverCommandKind::Wait: return Reached(a.Elapsed, c.Seconds) ? Progress::Done : Progress::Running;
        case DriverCommandKind::WaitScene:
        case DriverCommandKind::WaitPopup:
        case DriverCommandKind::WaitGone: return CheckCondition(a, Reached(a.Elapsed, c.Seconds));
        case DriverCommandKind::Tap:
            // The release was queued a frame ago. Ending only now means it has been flushed before
            // the next command starts, so two taps in a row don't run together.
            if (a.Stage == 1) return Progress::Done;
            injector.Release(a.From);
            a.Stage = 1;
            return Progress::Running;
        case DriverCommandKind::Drag: return AdvanceDrag(a);
        case DriverCommandKind::Move:
            if (!Reached(a.Elapsed, c.Seconds)) return Progress::Running;
            // If another move follows at once, its value is queued behind this centring and both
            // go out in one flush, leaving the stick at the new value.
            injector.SetStick(glm::vec2(0.0f));
            return Progress::Done;
        case DriverCommandKind::Key:
            if (!Reached(a.Elapsed, c.Seconds)) return Progress::Running;
            injector.SetKey(c.KeyScancode, c.KeyCode, false);
            return Progress::Done;
        default: return Progress::Done;
    }
}

// Finds the target once and puts the finger down at its centre; the gesture keeps to that point
// even if the element moves later. A drag of 0 100 from (200, 300) ends at (200, 200).
ScriptRunner::Progress ScriptRunner::StartPointer(Active& a) {
    std::string why;
    const std::optional<CanvasElement> element = CanvasElements::TryResolve(a.Command.Target, why);
    if (!element) return Fail(why);
    a.From = element->ScreenRect.Center();
    // The script's offset is in a shot's terms, y down; the event system's y grows upwards.
    a.To = a.From + glm::vec2(a.Command.X, -a.Command.Y);
    injector.Press(a.From);
    return Progress::Running;
}

ScriptRunner::Progress ScriptRunner::AdvanceDrag(Active& a) {
    if (a.Stage == 1) return Progress::Done;
    const double seconds = a.Command.Seconds;
    // A drag of no length counts as complete, which avoids dividing by zero. Otherwise the finger
    // moves evenly: 0.25 s into a 1 s drag it is a quarter of the way.
    const float progress = seconds > EPSILON ? static_cast<float>(std::min(1.0, a.Elapsed / seconds)) : 1.0f;
    const bool last = Reached(a.Elapsed, seconds);
    // The last step takes the end point itself, so rounding can't leave the finger short of it.
    const glm::vec2 at = last ? a.To : a.From + (a.To - a.From) * progress;
    injector.MoveFinger(at);
    if (last) {
        // Queued behind the final motion, so the finger arrives at the end point before it lifts.
        // The next call then reports Done.
        injector.Release(at);
        a.Stage = 1;
    }
    return Progress::Running;
}

ScriptRunner::Progress ScriptRunner::StartInstant(Active& a) {
    const DriverCommand& c = a.Command;
    switch (c.Kind) {
        case DriverCommandKind::Shot:
            if (!RenderSystem::IsRunning()) return Fail("nothing is drawn in this run (no window and no GL context)");
            return Screenshot::SaveLastFrame(c.Name) ? Progress::Done : Fail("the picture can't be taken");
        case DriverCommandKind::Dump: {
            std::string error;
            // The name - writes a line to the stream from the options; other names are taken as
            // files.
            const bool written = c.Name == "-" ? StateDump::TryWriteLine(options.DumpStream, error)
                                               : StateDump::TryWriteFile(c.Name, error);
            return written ? Progress::Done : Fail(error);
        }
        case DriverCommandKind::Seed: Random::InitState(c.Seed); return Progress::Done;
        case DriverCommandKind::Quit:
            // Quit reports Done like other instant commands, so it's this flag that keeps
            // BetweenFrames from starting the next one.
            finished = true;
            Application::Quit(0);
            return Progress::Done;
        default: return Progress::Done;
    }
}

ScriptRunner::Progress ScriptRunner::CheckCondition(Active& a, bool timeIsUp) {
    const DriverCommand& c = a.Command;
    bool holds = false;
    switch (c.Kind) {
        case DriverCommandKind::WaitScene: holds = SceneReady(c.Name); break;
        case DriverCommandKind::WaitPopup: holds = PopupLayerRegistry::IsShown(c.Name); break;
        case DriverCommandKind::WaitGone: holds = !PopupLayerRegistry::IsOnScreen(c.Name); break;
        default: break;
    }
    // The condition comes before the clock, so one that comes true on the very last frame still
    // succeeds.
    if (holds) return Progress::Done;
    if (timeIsUp) return Fail(DescribeTimeOut(c));
    return Progress::Running;
}

// Describes what is there at the moment of failure, so the log shows why the wait didn't end.
std::string ScriptRunner::DescribeTimeOut(const DriverCommand& c) const {
    const std::string after = fmt::format("timed out after {} s", c.Seconds);
    switch (c.Kind) {
        case DriverCommandKind::WaitScene: {
            const Scene* scene = SceneManager::GetActiveScene();
            return fmt::format("{}: the active scene is {}{}", after, scene != nullptr ? scene->GetName() : "none",
                               LoadingWindowQuery::IsUp() ? " and the loading window is up" : "");
        }
        case DriverCommandKind::WaitPopup: return fmt::format("{}: popups on screen: {}", after, PopupsOnScreen());
        // Of the three condition waits only WaitGone is left for this case.
        default: return fmt::format("{}: {} is still on screen", after, c.Name);
    }
}

// Returns Failed so that a caller can fail in one statement; the reason stays in failure until
// GiveUp logs it.
ScriptRunner::Progress ScriptRunner::Fail(std::string reason) {
    failure = std::move(reason);
    return Progress::Failed;
}

// Only a command's start or a condition wait can fail, so no input is held at this point.
void ScriptRunner::GiveUp() {
    // Has to come before the reset, as the message is made from the active command.
    Debug::LogErrorFormat("Error: script line {} ({}): {}", active->Command.Line, Describe(active->Command), failure);
    active.reset();
    finished = failed = true;
    Application::Quit(EXIT_COMMAND_FAILED);
}

// Ends the script but not always the run: without EndRunWithScript the game goes on, and
// BetweenFrames returns at once from then on.
void ScriptRunner::Finish() {
    finished = true;
    if (options.EndRunWithScript) {
        Debug::Log("Script finished");
        Application::Quit(0);
    } else {
        Debug::Log("Script finished; the game goes on");
    }
}

}  // namespace engine

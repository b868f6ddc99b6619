// The program: flags, the data folder and log, the game's scenes, and the frame loop.
#include "app/DriverSession.h"
#include "app/WindowHost.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/FileStorage.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/GameBoot.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include "SourcePaths.h"

namespace {

constexpr const char* FIRST_SCENE = "LoadScene";
constexpr int FRAMES_WITHOUT_WINDOW = 120;   // a windowed start runs this long headless until the window exists
constexpr float DEFAULT_HEADLESS_DT = 1.0f / 60.0f;
constexpr int EXIT_DATA_FOLDER_IN_USE = 4;   // 2 and 3 are the play driver's

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

// --clock: the wall clock starts at a given moment and moves only with game time.
struct PinnedClock {
    bool Pinned = false;
    int64_t Start = 0;
    int64_t Elapsed = 0;
};
PinnedClock pinnedClock;
constexpr int64_t UTC_OFFSET = 0;

void PinClock(const engine::ProgramOptions& options) {
    if (!options.ClockTicks) return;
    pinnedClock = {true, *options.ClockTicks, 0};
    engine::Clock::SetUtcNowSource([] { return pinnedClock.Start + pinnedClock.Elapsed; });
    engine::Clock::SetLocalOffsetOverride(&UTC_OFFSET);
}

void AdvanceClock(float seconds) {
    if (pinnedClock.Pinned) pinnedClock.Elapsed += std::llround(static_cast<double>(seconds) * engine::Clock::TICKS_PER_SECOND);
}

engine::CommandLineDefaults ReadDefaults() {
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    return {env("XDG_DATA_HOME"), env("HOME"), GAME_CONTENT_DIR};
}

// Creates the data folder and takes its lock before anything in it is opened: a second instance
// on the folder stops here, having touched nothing. 0, or the exit code.
int LockDataFolder(const engine::ProgramOptions& options, engine::DataFolderLock& lock) {
    std::error_code ec;
    std::filesystem::create_directories(options.DataDir, ec);
    if (ec) {
        std::fprintf(stderr, "Error: can't create the data folder %s: %s\n", options.DataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::string detail;
    switch (lock.TryAcquire(options.DataDir, detail)) {
        case engine::DataFolderLock::Status::Held: return 0;
        case engine::DataFolderLock::Status::InUse:
            std::fprintf(stderr, "Error: the data folder %s is in use by another running instance of the game%s%s%s; "
                         "only one may run on a data folder at a time\n", options.DataDir.c_str(),
                         detail.empty() ? "" : " (", detail.c_str(), detail.empty() ? "" : ")");
            return EXIT_DATA_FOLDER_IN_USE;
        case engine::DataFolderLock::Status::Failed:
            // The store and the log report what this folder can't do; the game still runs.
            engine::Debug::LogWarningFormat("The data folder {} can't be locked ({})", options.DataDir, detail);
            return 0;
    }
    return 0;
}

void PrepareDataFolder(const engine::ProgramOptions& options) {
    engine::Debug::OpenLogFile(options.LogFile);   // on failure the log goes to stderr only
    engine::Application::SetPersistentDataPath(options.DataDir);
    engine::Application::SetContentPath(options.ContentDir);
    engine::FileStorage::SetRoot(options.DataDir);
    engine::PlayerPrefs::OpenInFolder(options.DataDir);
}

uint64_t ChooseSeed(const engine::ProgramOptions& options) {
    if (options.Seed) return *options.Seed;
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Frames until the end: --frames, else (headless) until the game quits, the script ends or a
// signal arrives.
int64_t FrameLimit(const engine::ProgramOptions& options, bool windowMissing) {
    if (options.Frames) return *options.Frames;
    return windowMissing && options.Script.empty() ? FRAMES_WITHOUT_WINDOW : -1;
}

void RunFrames(int64_t limit, std::optional<float> fixedDt, bool paced) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int64_t frame = 0; limit < 0 || frame < limit; ++frame) {
        if (stopRequested != 0) engine::Application::Quit();
        if (engine::Application::IsQuitting()) break;
        const auto frameStart = Clock::now();
        const float realDt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        const float dt = fixedDt ? *fixedDt : (paced ? realDt : DEFAULT_HEADLESS_DT);
        AdvanceClock(dt);
        engine::Application::Step(dt);
        const double budget = engine::Application::FrameBudgetSeconds();
        if (paced && budget > 0.0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(budget));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const engine::CommandLineResult parsed = engine::CommandLine::Parse(args, ReadDefaults());
    const char* program = argc > 0 ? argv[0] : "game";
    if (!parsed.Ok) {
        std::fprintf(stderr, "%s: %s\n\n%s", program, parsed.Error.c_str(), engine::CommandLine::Usage(program).c_str());
        return 2;
    }
    const engine::ProgramOptions& options = parsed.Options;
    if (options.Help) {
        std::fputs(engine::CommandLine::Usage(program).c_str(), stdout);
        return 0;
    }
    engine::DataFolderLock folderLock;   // held until the program returns
    if (const int refused = LockDataFolder(options, folderLock); refused != 0) return refused;
    PrepareDataFolder(options);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // A piping process that goes away makes writes fail (and be logged), not kill the program.
    std::signal(SIGPIPE, SIG_IGN);

    bool scriptReadable = true;
    auto driver = app::DriverSession::Prepare(options, scriptReadable);
    if (!scriptReadable) {
        engine::Debug::CloseLogFile();
        return engine::ScriptRunner::EXIT_BAD_SCRIPT;
    }

    const uint64_t seed = ChooseSeed(options);
    engine::Random::InitState(seed);
    PinClock(options);
    engine::Debug::LogFormat("Starting: data {} content {} seed {}", options.DataDir, options.ContentDir, seed);

    app::WindowHostOptions hostOptions;
    hostOptions.Headless = options.Headless;
    hostOptions.ScreenshotPath = options.Screenshot;
    hostOptions.DrawHeadless = driver->MayTakeShots();
    if (options.WindowSize) {
        hostOptions.Width = options.WindowSize->first;
        hostOptions.Height = options.WindowSize->second;
    }
    auto host = app::WindowHost::Open(hostOptions);
    const bool windowMissing = !options.Headless && !host->HasVisibleWindow();
    engine::Application::SetHeadless(!host->HasVisibleWindow());

    kuvo::RegisterGameScenes();
    if (!engine::SceneManager::HasScene(FIRST_SCENE)) {
        engine::Debug::LogWarning("The game has registered no scenes yet: starting an empty LoadScene");
        engine::SceneManager::RegisterScene(FIRST_SCENE, [](engine::Scene&) {});
    }
    engine::SceneManager::LoadScene(FIRST_SCENE);
    driver->Start(host->HasVisibleWindow());
    RunFrames(FrameLimit(options, windowMissing), options.FixedDt, host->HasVisibleWindow());

    const bool shotWritten = host->SaveScreenshot();
    const bool dumpWritten = driver->WriteFinalDump();
    driver.reset();
    engine::Application::Shutdown();
    host.reset();
    // A run that ends with progress it could not save does not end as a success.
    const bool progressKept = !engine::PlayerPrefs::HasPendingWrites() || engine::PlayerPrefs::Save();
    int exitCode = engine::Application::GetExitCode();
    if (exitCode == 0 && !(shotWritten && dumpWritten && progressKept)) exitCode = 1;
    engine::Debug::LogFormat("Stopped after {} frames (exit code {})", engine::Time::FrameCount(), exitCode);
    engine::PlayerPrefs::Close();
    engine::Debug::CloseLogFile();
    return exitCode;
}

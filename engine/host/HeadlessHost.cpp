/*
 * Sets the engine's global state up for a run without a window and takes it down again. The
 * constructor clears what an earlier run left, then points the storage at a data folder; Boot
 * loads a scene and the Step methods drive Application with a constant delta. Nearly all the state
 * touched here is static and shared by the process, which is why two hosts can't live side by
 * side.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/storage/FileStorage.h"
#include "engine/storage/PlayerPrefs.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

std::string HeadlessHost::MakeTempFolder(std::string_view prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp replaces the six X's in place with a unique ending and creates the folder, so
    // `pattern` holds the real path afterwards.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        Debug::LogErrorFormat("Error: can't make a temporary folder under {}", base.string());
        return {};
    }
    return pattern;
}

// A delta that is NaN, infinite, zero or negative falls back to 1/60 second.
HeadlessHost::HeadlessHost(HeadlessHostOptions options)
    : fixedDelta(std::isfinite(options.FixedDelta) && options.FixedDelta > 0.0f ? options.FixedDelta : 1.0f / 60.0f) {
    SceneManager::Shutdown();
    Routines::Clear();
    Time::Reset();
    Application::ClearQuit();
    Application::SetHeadless(true);
    Random::InitState(options.Seed);

    dataDir = options.DataDir;
    if (dataDir.empty()) {
        dataDir = MakeTempFolder("fruitbite-host");
        // Stays false when no folder could be made, so the destructor never runs remove_all on an
        // empty path. A folder named by the caller isn't owned either and outlives the host.
        ownsDataDir = !dataDir.empty();
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec) Debug::LogErrorFormat("Error: can't create the data folder {}: {}", dataDir, ec.message());
    }
    Application::SetPersistentDataPath(dataDir);
    if (!options.ContentDir.empty()) Application::SetContentPath(options.ContentDir);
    FileStorage::SetRoot(dataDir);
    if (options.OpenPreferences) PlayerPrefs::OpenInFolder(dataDir);
}

HeadlessHost::~HeadlessHost() {
    Application::Shutdown();
    PlayerPrefs::Close();
    Time::Reset();
    // Deleted last, after the preference store that may sit in the folder is closed. The
    // error_code overload keeps a failed delete from throwing out of the destructor.
    if (ownsDataDir) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
}

bool HeadlessHost::Boot(std::string_view sceneName) { return SceneManager::LoadScene(sceneName); }

void HeadlessHost::StepFrames(int frames) {
    // Quitting is checked before each frame, so a quit during frame 2 of 10 ends the loop there
    // and framesStepped grows by 2.
    for (int i = 0; i < frames && !Application::IsQuitting(); ++i) {
        Application::Step(fixedDelta);
        ++framesStepped;
    }
}

// The condition is also tested before the first step, so one that already holds costs no frame.
// With maxFrames 3 it is tested up to four times: before each step and once after the last.
bool HeadlessHost::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (Application::IsQuitting()) return false;
        StepFrame();
    }
    return condition();
}

GameObject* HeadlessHost::Find(std::string_view nameOrPath) const {
    // The active scene is searched first, so its object hides one of the same name in the
    // persistent scene.
    if (Scene* active = SceneManager::GetActiveScene())
        if (GameObject* found = active->FindGameObject(nameOrPath)) return found;
    return SceneManager::GetPersistentScene().FindGameObject(nameOrPath);
}

}  // namespace engine

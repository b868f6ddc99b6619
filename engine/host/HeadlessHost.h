#pragma once
// Runs the engine without a window: a data folder (a fresh temporary one unless given), a
// seeded random generator, a scene booted by name and frames stepped with a fixed delta.
// Tests and the program's --headless mode use it. One host at a time; its destructor tears
// the scenes down, so the next host starts clean.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct HeadlessHostOptions {
    std::string DataDir;             // empty: a fresh temporary folder, removed with the host
    std::string ContentDir;          // empty: keep Application::ContentPath as it is
    uint64_t Seed = 1;
    float FixedDelta = 1.0f / 60.0f; // seconds per stepped frame
    bool OpenPreferences = true;     // open the preference store in the data folder
};

class HeadlessHost {
public:
    explicit HeadlessHost(HeadlessHostOptions options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Loads a registered scene at once. False (logged) for an unknown name.
    bool Boot(std::string_view sceneName);
    void StepFrames(int frames);
    void StepFrame() { StepFrames(1); }
    // Steps until `condition` holds (checked after each frame); false when maxFrames ran out.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);

    // An object of the active scene, else of the persistent scene, by name or path.
    GameObject* Find(std::string_view nameOrPath) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        if (Scene* active = SceneManager::GetActiveScene())
            if (T* found = active->FindObjectOfType<T>(includeInactive)) return found;
        return SceneManager::GetPersistentScene().FindObjectOfType<T>(includeInactive);
    }

    const std::string& GetDataDir() const { return dataDir; }
    float GetFixedDelta() const { return fixedDelta; }
    int64_t GetFramesStepped() const { return framesStepped; }

    // A new empty folder under the system's temporary folder (created), e.g. /tmp/fruitbite-XXXXXX.
    static std::string MakeTempFolder(std::string_view prefix);

private:
    std::string dataDir;
    bool ownsDataDir = false;
    float fixedDelta;
    int64_t framesStepped = 0;
};

}  // namespace engine

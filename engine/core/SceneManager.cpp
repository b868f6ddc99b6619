#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Event.h"

#include <deque>
#include <map>
#include <vector>

namespace engine {
namespace {

struct PendingLoad {
    std::string Name;
    std::shared_ptr<AsyncOperation> Operation;
    int Ticks = 0;
};

struct State {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::deque<PendingLoad> pending;
    Event<Scene&> sceneLoaded;
};

State& GetState() {
    static State* state = new State();   // scenes are torn down by Shutdown, not by static exit
    return *state;
}

// Replaces the active scene: the old one is destroyed first, so its singletons have let go
// before the new scene's objects awake.
void Activate(const std::string& name) {
    State& s = GetState();
    auto builder = s.builders.find(name);
    if (s.active != nullptr) {
        std::unique_ptr<Scene> old = std::move(s.active);
        old.reset();
    }
    s.active = std::make_unique<Scene>(name);
    Scene& scene = *s.active;
    scene.BeginBatch();
    if (builder != s.builders.end()) {
        const SceneManager::Builder build = builder->second;   // a builder may register scenes
        build(scene);
    }
    scene.MarkLoaded();
    scene.EndBatch();
    s.sceneLoaded.Invoke(scene);
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
    GetState().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    const State& s = GetState();
    return s.builders.find(name) != s.builders.end();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Debug::LogErrorFormat("Can't find scene \"{}\"", name);
        operation->isDone = true;
        operation->progress = 1.0f;
        return operation;
    }
    GetState().pending.push_back(PendingLoad{std::string(name), operation, 0});
    return operation;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Debug::LogErrorFormat("Can't find scene \"{}\"", name);
        return false;
    }
    Activate(std::string(name));
    return true;
}

Scene* SceneManager::GetActiveScene() { return GetState().active.get(); }

Scene& SceneManager::GetPersistentScene() {
    State& s = GetState();
    if (s.persistent == nullptr) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        s.persistent->MarkLoaded();
    }
    return *s.persistent;
}

Subscription SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    return GetState().sceneLoaded.AddListener([fn = std::move(listener)](Scene& scene) {
        if (GetState().active.get() != &scene) return;   // an earlier listener loaded another scene at once
        fn(scene);
    });
}

// A load reads its scene on the first frame after the request (progress 0.9) and activates it
// on the next one, unless activation is held back.
void SceneManager::Tick() {
    State& s = GetState();
    if (s.pending.empty()) return;
    PendingLoad& load = s.pending.front();
    ++load.Ticks;
    if (load.Ticks == 1) {
        load.Operation->progress = 0.9f;
        return;
    }
    if (!load.Operation->allowSceneActivation) return;
    PendingLoad done = std::move(load);
    s.pending.pop_front();
    Activate(done.Name);
    done.Operation->progress = 1.0f;
    done.Operation->isDone = true;
}

bool SceneManager::IsLoading() { return !GetState().pending.empty(); }

void SceneManager::Shutdown() {
    State& s = GetState();
    s.pending.clear();
    if (s.active != nullptr) {
        std::unique_ptr<Scene> old = std::move(s.active);
        old.reset();
    }
    if (s.persistent != nullptr) {
        std::unique_ptr<Scene> old = std::move(s.persistent);
        old.reset();
    }
}

}  // namespace engine

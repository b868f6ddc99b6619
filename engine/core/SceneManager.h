#pragma once
// Registry of scene builders by name, the active scene, the persistent scene and
// asynchronous loading. A load builds the new scene over following frames; the old scene
// (but not the persistent one) is destroyed when the new one becomes active.
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;   // 0..1
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);

    // Starts loading; the scene becomes active two frames later (the operation reads 0.9 in
    // between, and stays there while allowSceneActivation is false). Loads queue. An unknown
    // name logs an error and returns an operation that is already done (nothing changes).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads at once (start-up, tests).
    static bool LoadScene(std::string_view name);

    static Scene* GetActiveScene();
    static Scene& GetPersistentScene();

    // Called when a new scene has become active (time scale reset, tween cleanup, ...), until
    // the Subscription goes (see Subscription.h).
    [[nodiscard]] static Subscription AddSceneLoadedListener(std::function<void(Scene&)> listener);

    // Frame loop hook: advances pending loads.
    static void Tick();
    static bool IsLoading();
    // Destroys the active and the persistent scene and drops pending loads (end of program,
    // between tests). Builders and listeners stay registered.
    static void Shutdown();
};

}  // namespace engine

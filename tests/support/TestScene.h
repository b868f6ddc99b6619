#pragma once
// A loaded, empty scene on a headless host (fresh temporary data folder, seeded generator,
// fixed 1/60 s frames), torn down with the object:
//   TestScene scene;
//   auto& mover = scene.Add<Mover>();     // a new object "Mover" carrying the component
//   scene.StepFrames(2);
#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <utility>

namespace testing_support {

class TestScene {
public:
    static constexpr const char* SCENE_NAME = "TestScene";

    explicit TestScene(engine::HeadlessHostOptions options = {});
    ~TestScene();

    engine::Scene& GetScene() const;
    engine::HeadlessHost& GetHost() { return *host; }

    // A new root object with one component T (constructed from args).
    template <typename T, typename... Args> T& Add(Args&&... args) {
        return AddObject("Object").AddComponent<T>(std::forward<Args>(args)...);
    }
    engine::GameObject& AddObject(std::string name, engine::Transform* parent = nullptr) {
        return GetScene().CreateGameObject(std::move(name), parent);
    }
    void StepFrames(int frames) { host->StepFrames(frames); }
    const std::string& DataDir() const { return host->GetDataDir(); }

private:
    std::unique_ptr<engine::HeadlessHost> host;
};

}  // namespace testing_support

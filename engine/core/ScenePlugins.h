#pragma once
// What the layers above a scene's builder add to the scene: named parts, run in the order they
// were added. A name added again replaces its part in place, so registering twice (a test's boot
// after the program's) never builds a part twice.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class ScenePlugins {
public:
    using Plugin = std::function<void(Scene&)>;

    void Add(std::string name, Plugin plugin);
    void Remove(const std::string& name);
    // Runs every part on the scene, in order.
    void Run(Scene& scene) const;

private:
    std::vector<std::pair<std::string, Plugin>> plugins;
};

}  // namespace engine

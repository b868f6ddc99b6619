#pragma once
// The home scene, "HomeScene": what the layers above add to it (the arrival manager, the popup
// layers) and the home screen's frame with every registered page, bar, widget and plug-in
// (HomeScreen).
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace kuvo {

class HomeSceneBuilder {
public:
    using Plugin = std::function<void(engine::Scene&)>;
    // Plug-ins run in registration order, before the home screen is built; a name added again
    // replaces its plug-in.
    static void AddPlugin(std::string name, Plugin plugin);
    static void RemovePlugin(const std::string& name);

    static void Register();
    static void Build(engine::Scene& scene);
};

}  // namespace kuvo

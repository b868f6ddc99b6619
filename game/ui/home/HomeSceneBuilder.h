#pragma once
// The home scene, "HomeScene": its arrival manager (HomeManager) and the home screen's frame with
// every registered page, bar, widget and plug-in (HomeScreen).
namespace engine {
class Scene;
}

namespace kuvo {

class HomeSceneBuilder {
public:
    static void Register();
    static void Build(engine::Scene& scene);
};

}  // namespace kuvo

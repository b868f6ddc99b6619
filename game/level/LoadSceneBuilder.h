#pragma once
// The first scene, "LoadScene": the data store, the object pools, the game manager with the
// record store and analytics beside it, the loading window (GameLoading), the managers that live
// for the whole run (the tutorial, audio, currencies, unlimited energy, haptics, purchases, ads),
// those the layers above add (the top popup layer), and the splash and loading screens with the
// LoadScene component that plays them.
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace kuvo {

class LoadSceneBuilder {
public:
    using Plugin = std::function<void(engine::Scene&)>;
    // What a layer above adds to the first scene (the top popup layer), run in registration order
    // after the managers below; a name added again replaces its plug-in.
    static void AddPlugin(std::string name, Plugin plugin);
    static void RemovePlugin(const std::string& name);

    // Registers "LoadScene" with the scene manager.
    static void Register();
    static void Build(engine::Scene& scene);

    // Canvas orders of the first scene's screens and of the loading window, which covers every
    // other canvas of the game, popups included.
    static constexpr int SCREEN_SORTING_ORDER = 0;
    static constexpr int LOADING_SORTING_ORDER = 1000;

private:
    static void BuildLoadingWindow(engine::Scene& scene);
    static void BuildScreens(engine::Scene& scene);
};

}  // namespace kuvo

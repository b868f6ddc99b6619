#pragma once
// The game scene, "GameScene": the level's map controller with its navigation surface, the
// follow camera, the level's HUD and start board, and the level run (GamePlayManager), which
// prepares the selected level when the scene starts. The layers above add their parts of the
// scene (the booster panel, the level's popups) as plug-ins, run after the scene's own objects.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace kuvo {

class GameSceneBuilder {
public:
    using Plugin = std::function<void(engine::Scene&)>;
    // Plug-ins run in registration order; a name already added replaces its plug-in.
    static void AddPlugin(std::string name, Plugin plugin);
    static void RemovePlugin(const std::string& name);

    static void Register();
    static void Build(engine::Scene& scene);
};

}  // namespace kuvo

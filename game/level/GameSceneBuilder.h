#pragma once
// The game scene, "GameScene": the level's map controller with its navigation surface and a
// camera over the map, and the level's loader, which builds the selected level's map when the
// scene starts and then closes the loading window. The layers above add their parts of the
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

// Builds the selected level's map when the game scene starts, then closes the loading window.
// The level run takes over from here: the player, the bosses, the start board.
class LevelMapLoader final : public engine::Component {
public:
    // After the map is built, the window stays up this long (the level's own settle time).
    static constexpr float CLOSE_LOADING_DELAY = 0.5f;

    void Start() override;
    bool IsMapReady() const { return mapReady; }

private:
    engine::Routine LoadMapRoutine();
    bool mapReady = false;
};

}  // namespace kuvo

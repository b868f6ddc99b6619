#include "game/ui/home/HomeSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/level/HomeManager.h"
#include "game/ui/home/HomeScreen.h"

namespace kuvo {

void HomeSceneBuilder::Register() {
    engine::SceneManager::RegisterScene("HomeScene", [](engine::Scene& scene) { Build(scene); });
}

void HomeSceneBuilder::Build(engine::Scene& scene) {
    scene.CreateGameObject("HomeManager").AddComponent<HomeManager>();
    HomeScreen::Build(scene);
}

}  // namespace kuvo

/*
 * Builds the home scene by running the named plug-ins first and the home screen's frame after
 * them.
 */
#include "game/ui/home/HomeSceneBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScenePlugins.h"
#include "game/ui/home/HomeScreen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kuvo {

namespace {

engine::ScenePlugins& Plugins() {
    static engine::ScenePlugins plugins;
    return plugins;
}

}  // namespace

void HomeSceneBuilder::AddPlugin(std::string name, Plugin plugin) { Plugins().Add(std::move(name), std::move(plugin)); }

void HomeSceneBuilder::RemovePlugin(const std::string& name) { Plugins().Remove(name); }

// The scene manager gets a function that holds no plug-ins itself. The list is read at each build,
// so a plug-in added after this call still counts for later builds.
void HomeSceneBuilder::Register() {
    engine::SceneManager::RegisterScene("HomeScene", [](engine::Scene& scene) { Build(scene); });
}

void HomeSceneBuilder::Build(engine::Scene& scene) {
    Plugins().Run(scene);
    HomeScreen::Build(scene);
}

}  // namespace kuvo

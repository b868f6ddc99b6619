#include "game/ui/home/HomeSceneBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/ui/home/HomeScreen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kuvo {

namespace {

std::vector<std::pair<std::string, HomeSceneBuilder::Plugin>>& Plugins() {
    static std::vector<std::pair<std::string, HomeSceneBuilder::Plugin>> plugins;
    return plugins;
}

}  // namespace

void HomeSceneBuilder::AddPlugin(std::string name, Plugin plugin) {
    auto& plugins = Plugins();
    auto found = std::find_if(plugins.begin(), plugins.end(), [&](const auto& p) { return p.first == name; });
    if (found != plugins.end())
        found->second = std::move(plugin);
    else
        plugins.emplace_back(std::move(name), std::move(plugin));
}

void HomeSceneBuilder::RemovePlugin(const std::string& name) {
    std::erase_if(Plugins(), [&](const auto& p) { return p.first == name; });
}

void HomeSceneBuilder::Register() {
    engine::SceneManager::RegisterScene("HomeScene", [](engine::Scene& scene) { Build(scene); });
}

void HomeSceneBuilder::Build(engine::Scene& scene) {
    for (const auto& [name, plugin] : Plugins())
        if (plugin) plugin(scene);
    HomeScreen::Build(scene);
}

}  // namespace kuvo

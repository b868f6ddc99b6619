#include "engine/core/ScenePlugins.h"

#include <algorithm>

namespace engine {

void ScenePlugins::Add(std::string name, Plugin plugin) {
    auto found = std::find_if(plugins.begin(), plugins.end(), [&](const auto& p) { return p.first == name; });
    if (found != plugins.end())
        found->second = std::move(plugin);
    else
        plugins.emplace_back(std::move(name), std::move(plugin));
}

void ScenePlugins::Remove(const std::string& name) {
    std::erase_if(plugins, [&](const auto& p) { return p.first == name; });
}

void ScenePlugins::Run(Scene& scene) const {
    // A part may add or remove parts while it runs: run over a copy.
    const auto parts = plugins;
    for (const auto& [name, plugin] : parts)
        if (plugin) plugin(scene);
}

}  // namespace engine

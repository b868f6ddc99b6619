#include "engine/render/RenderComponent.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

std::vector<RenderComponent*>& Registry() {
    static std::vector<RenderComponent*> renderers;
    return renderers;
}

std::map<std::string, int, std::less<>>& SortingLayers() {
    static std::map<std::string, int, std::less<>> layers{{"Environment", -100}, {"Default", 0}};
    return layers;
}

uint64_t nextSequence = 1;

}  // namespace

RenderComponent::~RenderComponent() { std::erase(Registry(), this); }

void RenderComponent::OnEnable() {
    if (sequence == 0) sequence = nextSequence++;
    auto& renderers = Registry();
    if (std::find(renderers.begin(), renderers.end(), this) != renderers.end()) return;
    auto at = std::lower_bound(renderers.begin(), renderers.end(), sequence,
                               [](const RenderComponent* r, uint64_t s) { return r->sequence < s; });
    renderers.insert(at, this);
}

void RenderComponent::OnDisable() { std::erase(Registry(), this); }

const std::vector<RenderComponent*>& RenderComponent::GetEnabledRenderers() { return Registry(); }

bool RenderComponent::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Bounds bounds = GetBounds();
    for (Camera* camera : Camera::GetAllCameras()) {
        if (camera->IsVisible(bounds)) return true;
    }
    return false;
}

void RenderComponent::SetMaterialColor(std::string_view property, const Color& value) {
    if (property == MAIN_COLOR) {
        color = value;
        return;
    }
    for (auto& [name, stored] : extraColors) {
        if (name == property) {
            stored = value;
            return;
        }
    }
    extraColors.emplace_back(std::string(property), value);
}

bool RenderComponent::TryGetMaterialColor(std::string_view property, Color& outValue) const {
    if (property == MAIN_COLOR) {
        outValue = color;
        return true;
    }
    for (const auto& [name, stored] : extraColors) {
        if (name == property) {
            outValue = stored;
            return true;
        }
    }
    return false;
}

void RenderComponent::SetSortingLayerName(std::string name) {
    auto& layers = SortingLayers();
    auto found = layers.find(name);
    if (found == layers.end()) {
        Debug::LogWarningFormat("Can't find sorting layer {}; drawing it with Default", name);
        sortingLayerValue = 0;
    } else {
        sortingLayerValue = found->second;
    }
    sortingLayerName = std::move(name);
}

void RenderComponent::DefineSortingLayer(const std::string& name, int value) { SortingLayers()[name] = value; }

}  // namespace engine

#include "engine/render/RenderComponent.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <map>

namespace engine {

// Enabled renderers by first-enable order. Leaving only empties the renderer's place, and a
// renderer enabled again is appended out of order; the list is tidied (empties dropped, order
// restored) when it is next read, so enabling and disabling cost the same however many there are.
struct RendererRegistry {
    std::vector<RenderComponent*> list;
    size_t holes = 0;
    bool unsorted = false;
    uint64_t lastSequence = 0;   // highest sequence appended since the last tidy

    void Add(RenderComponent& r) {
        if (r.sequence < lastSequence) unsorted = true;
        else lastSequence = r.sequence;
        // Nobody may read the list for a while (headless runs): keep the empties bounded.
        if (holes > 64 && holes * 2 > list.size()) Tidy();
        r.registryIndex = list.size();
        list.push_back(&r);
    }
    void Remove(RenderComponent& r) {
        if (r.registryIndex == RenderComponent::NOT_LISTED) return;
        list[r.registryIndex] = nullptr;
        r.registryIndex = RenderComponent::NOT_LISTED;
        ++holes;
    }
    const std::vector<RenderComponent*>& Tidy() {
        if (holes > 0) std::erase(list, nullptr);
        if (unsorted) {
            std::sort(list.begin(), list.end(),
                      [](const RenderComponent* a, const RenderComponent* b) { return a->sequence < b->sequence; });
        }
        if (holes > 0 || unsorted)
            for (size_t i = 0; i < list.size(); ++i) list[i]->registryIndex = i;
        holes = 0;
        unsorted = false;
        lastSequence = list.empty() ? 0 : list.back()->sequence;
        return list;
    }
};

namespace {

// Never freed: renderers living in statics may outlive any other static at exit.
RendererRegistry& Registry() {
    static auto* registry = new RendererRegistry();
    return *registry;
}

std::map<std::string, int, std::less<>>& SortingLayers() {
    static std::map<std::string, int, std::less<>> layers{{"Environment", -100}, {"Default", 0}};
    return layers;
}

uint64_t nextSequence = 1;

// The layer found last, as it was found. Never freed, like the registry.
struct FoundLayer {
    std::string name;
    int value = 0;
    bool valid = false;
};
FoundLayer& LastLayer() {
    static auto* last = new FoundLayer();
    return *last;
}

}  // namespace

RenderComponent::~RenderComponent() { Registry().Remove(*this); }

void RenderComponent::OnEnable() {
    if (sequence == 0) sequence = nextSequence++;
    if (registryIndex != NOT_LISTED) return;
    Registry().Add(*this);
}

void RenderComponent::OnDisable() { Registry().Remove(*this); }

const std::vector<RenderComponent*>& RenderComponent::GetEnabledRenderers() { return Registry().Tidy(); }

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
    // Thousands of tiles of a map take the same layer one after another.
    FoundLayer& lastLayer = LastLayer();
    if (lastLayer.valid && name == lastLayer.name) {
        sortingLayerValue = lastLayer.value;
        sortingLayerName = std::move(name);
        return;
    }
    auto& layers = SortingLayers();
    auto found = layers.find(name);
    if (found == layers.end()) {
        Debug::LogWarningFormat("Can't find sorting layer {}; drawing it with Default", name);
        sortingLayerValue = 0;
    } else {
        sortingLayerValue = found->second;
        lastLayer = {found->first, found->second, true};
    }
    sortingLayerName = std::move(name);
}

void RenderComponent::DefineSortingLayer(const std::string& name, int value) {
    SortingLayers()[name] = value;
    LastLayer().valid = false;
}

}  // namespace engine

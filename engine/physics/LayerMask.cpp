/*
 * Keeps one process-wide table of layer names and turns names into indexes and bit masks. Lookups
 * and renames share the table through Names(), so a rename affects later NameToLayer and GetMask
 * calls, while masks already built keep their bits.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Debug.h"

#include <array>

namespace engine {

namespace {

std::array<std::string, LayerMask::MAX_LAYERS> MakeBuiltInNames() {
    std::array<std::string, LayerMask::MAX_LAYERS> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::MAX_LAYERS>& Names() {
    static std::array<std::string, LayerMask::MAX_LAYERS> names = MakeBuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < MAX_LAYERS; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= MAX_LAYERS) return {};
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Debug::LogWarningFormat("LayerMask::GetMask: Can't find layer \"{}\"", name);
            continue;
        }
        // "Water" and "UI" under their built-in names set bits 4 and 5: 16 + 32 = 48.
        mask |= 1u << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= MAX_LAYERS || name.empty()) {
        Debug::LogErrorFormat("LayerMask::SetLayerName: invalid layer {} or empty name", layer);
        return false;
    }
    auto& names = Names();
    // The previous holder loses the name, because NameToLayer returns the first match and could
    // otherwise keep finding a lower slot.
    for (int i = 0; i < MAX_LAYERS; ++i) {
        if (i != layer && names[i] == name) {
            Debug::LogWarningFormat("LayerMask::SetLayerName: \"{}\" moves from layer {} to {}", name, i, layer);
            names[i].clear();
        }
    }
    names[layer] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() { Names() = MakeBuiltInNames(); }

}  // namespace engine

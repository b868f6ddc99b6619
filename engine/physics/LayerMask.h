#pragma once
// Physics layers: 32 slots with names. A layer is an index (0..31); a mask has one bit per layer.
// Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
// The game names its own layers (8 and up) at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int MAX_LAYERS = 32;
    static constexpr uint32_t EVERYTHING = 0xFFFFFFFFu;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    // What a ray hits when the caller names no mask: everything but "Ignore Raycast".
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);

    uint32_t value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < MAX_LAYERS && (value & (1u << layer)) != 0; }
    static uint32_t FromLayer(int layer) { return layer >= 0 && layer < MAX_LAYERS ? (1u << layer) : 0u; }

    // Index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer; empty when the index is out of range or the slot is unnamed.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing and log a warning.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a slot. False (and an error in the log) for an index out of range or an empty name.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the built-in names only (tests, scene resets).
    static void ResetLayerNames();
};

}  // namespace engine

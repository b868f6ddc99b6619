/*
 * Collects what each registered layer says about its popups and answers questions over all of
 * them. IsShown and IsOnScreen go through AnyPopup, which takes a fresh Snapshot, so each question
 * runs the layers' probes again.
 */
#include "engine/driver/PopupLayerRegistry.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

struct Entry {
    uint64_t Id;
    std::string Name;
    PopupLayerRegistry::Probe Probe;
};

struct Registry {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
};

// Never destroyed: registrations held by objects with static lifetime may go after it would.
Registry& GetRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

// Snapshot asks all the layers before the first test, so a match ends the search early but doesn't
// spare any probe.
template <typename Test> bool AnyPopup(Test test) {
    for (const PopupLayerRegistry::Layer& layer : PopupLayerRegistry::Snapshot())
        for (const PopupOnLayer& popup : layer.State.Popups)
            if (test(popup)) return true;
    return false;
}

}  // namespace

DriverRegistration PopupLayerRegistry::Register(std::string layerName, Probe probe) {
    if (!probe) return {};
    Registry& registry = GetRegistry();
    const uint64_t id = registry.nextId++;
    registry.entries.push_back({id, std::move(layerName), std::move(probe)});
    // Captures the id rather than a position, because entries shift when another one is erased,
    // and rather than the name, which may occur twice.
    return DriverRegistration(
        [id] { std::erase_if(GetRegistry().entries, [id](const Entry& e) { return e.Id == id; }); });
}

std::vector<PopupLayerRegistry::Layer> PopupLayerRegistry::Snapshot() {
    // A probe may register or drop layers: ask a copy.
    const std::vector<Entry> entries = GetRegistry().entries;
    std::vector<Layer> layers;
    layers.reserve(entries.size());
    for (const Entry& entry : entries) layers.push_back({entry.Name, entry.Probe()});
    return layers;
}

bool PopupLayerRegistry::IsShown(std::string_view kind) {
    return AnyPopup([kind](const PopupOnLayer& p) { return p.Kind == kind && p.Phase == PopupPhase::Shown; });
}

// A popup still animating in or out counts here but not in IsShown. Queued kinds aren't looked at
// by either.
bool PopupLayerRegistry::IsOnScreen(std::string_view kind) {
    return AnyPopup([kind](const PopupOnLayer& p) { return p.Kind == kind && p.Phase != PopupPhase::Hidden; });
}

const char* PopupLayerRegistry::PhaseName(PopupPhase phase) {
    switch (phase) {
        case PopupPhase::Showing: return "showing";
        case PopupPhase::Shown: return "shown";
        case PopupPhase::Hiding: return "hiding";
        case PopupPhase::Hidden: return "hidden";
    }
    // Reached only by a value outside the enum.
    return "hidden";
}

}  // namespace engine

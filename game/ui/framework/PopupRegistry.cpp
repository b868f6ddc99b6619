/*
 * Keeps one program-wide list of popup registrations, at most one per kind, and gives each layer
 * its share of it. New entries go to the end, and the filter by layer walks the list from the
 * front, which is what keeps registration order.
 */
#include "game/ui/framework/PopupRegistry.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <string>

namespace kuvo {
namespace {

// The list is made on first use, so even a registration during static initialization finds it
// ready.
std::vector<PopupRegistry::Entry>& Entries() {
    static std::vector<PopupRegistry::Entry> entries;
    return entries;
}

}  // namespace

bool PopupRegistry::Register(PopupType type, PopupLayerKind layer, Builder builder) {
    if (type == PopupType::None || !builder) {
        engine::Debug::LogError("Error: a popup kind is registered without a kind or a builder");
        return false;
    }
    if (IsRegistered(type)) {
        engine::Debug::LogErrorFormat("Error: the popup kind {} is registered twice; the first stays", EnumName(type));
        return false;
    }
    Entries().push_back({type, layer, std::move(builder)});
    return true;
}

bool PopupRegistry::IsRegistered(PopupType type) {
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [type](const Entry& e) { return e.Type == type; });
}

// Returns copies, so a caller's loop survives a Register or Clear made meanwhile.
std::vector<PopupRegistry::Entry> PopupRegistry::EntriesFor(PopupLayerKind layer) {
    std::vector<Entry> out;
    for (const Entry& entry : Entries())
        if (entry.Layer == layer) out.push_back(entry);
    return out;
}

void PopupRegistry::Clear() { Entries().clear(); }

}  // namespace kuvo

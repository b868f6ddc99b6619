/*
 * Keeps a list of queries and answers with the newest one still registered. Each registration
 * erases its own entry by id, so entries may go in any order.
 */
#include "engine/driver/LoadingWindowQuery.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

struct Entry {
    uint64_t Id;
    std::function<bool()> IsUp;
};

struct Registry {
    std::vector<Entry> entries;  // the last one answers
    uint64_t nextId = 1;
};

Registry& GetRegistry() {
    // Never destroyed, so a registration held by an object with static lifetime can still remove
    // itself at exit.
    static Registry* registry = new Registry();
    return *registry;
}

}  // namespace

DriverRegistration LoadingWindowQuery::Register(std::function<bool()> isUp) {
    if (!isUp) return {};
    Registry& registry = GetRegistry();
    const uint64_t id = registry.nextId++;
    registry.entries.push_back({id, std::move(isUp)});
    return DriverRegistration(
        [id] { std::erase_if(GetRegistry().entries, [id](const Entry& e) { return e.Id == id; }); });
}

bool LoadingWindowQuery::IsUp() {
    const Registry& registry = GetRegistry();
    if (registry.entries.empty()) return false;
    const std::function<bool()> query = registry.entries.back().IsUp;  // a copy: it may unregister itself
    return query();
}

}  // namespace engine

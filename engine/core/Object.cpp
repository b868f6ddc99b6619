#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot table of every live Object. A slot's generation moves on whenever its object goes,
// so a handle taken before that no longer matches.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};

// Never freed: objects living in statics may outlive any other static at exit.
Registry& GetRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

uint32_t NextGeneration(uint32_t generation) {
    ++generation;
    return generation == 0 ? 1 : generation;   // 0 means "empty handle"
}

}  // namespace

Object::Object() {
    Registry& r = GetRegistry();
    if (r.freeSlots.empty()) {
        r.slots.push_back(Slot{});
        slot = static_cast<uint32_t>(r.slots.size() - 1);
    } else {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    }
    Slot& s = r.slots[slot];
    s.generation = NextGeneration(s.generation);
    s.object = this;
    generation = s.generation;
}

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    if (generation == 0) return;
    Registry& r = GetRegistry();
    Slot& s = r.slots[slot];
    if (s.object == this && s.generation == generation) {
        s.object = nullptr;
        s.generation = NextGeneration(s.generation);
        r.freeSlots.push_back(slot);
    }
    generation = 0;
}

Object* Object::FindBySlot(uint32_t slot, uint32_t generation) {
    const Registry& r = GetRegistry();
    if (slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveObjectCount() {
    const Registry& r = GetRegistry();
    return r.slots.size() - r.freeSlots.size();
}

}  // namespace engine

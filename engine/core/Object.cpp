#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot table of every live Object. A slot's generation moves on whenever its object goes, so a
// handle taken before that no longer matches. The table holds only the objects: the generation
// of a live object is its own field, and that of a free slot waits in the free list. Making an
// object then writes one table entry without reading it, which matters when a scene of thousands
// of objects is built over the slots the last one left scattered.
struct FreeSlot {
    uint32_t slot;
    uint32_t generation;   // the generation its next object gets
};

struct Registry {
    std::vector<Object*> slots;
    std::vector<FreeSlot> freeSlots;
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
        slot = static_cast<uint32_t>(r.slots.size());
        generation = 1;
        r.slots.push_back(this);
        return;
    }
    const FreeSlot free = r.freeSlots.back();
    r.freeSlots.pop_back();
    slot = free.slot;
    generation = free.generation;
    r.slots[slot] = this;
}

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    if (generation == 0) return;
    Registry& r = GetRegistry();
    r.slots[slot] = nullptr;
    r.freeSlots.push_back(FreeSlot{slot, NextGeneration(generation)});
    generation = 0;
}

Object* Object::FindBySlot(uint32_t slot, uint32_t generation) {
    const Registry& r = GetRegistry();
    if (slot >= r.slots.size()) return nullptr;
    Object* object = r.slots[slot];
    return object != nullptr && object->generation == generation ? object : nullptr;
}

size_t Object::LiveObjectCount() {
    const Registry& r = GetRegistry();
    return r.slots.size() - r.freeSlots.size();
}

}  // namespace engine

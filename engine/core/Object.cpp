#include "engine/core/Object.h"

#include <cstdlib>
#include <mutex>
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
    uint64_t released = 0;   // slots given back so far
};

// Never destroyed: objects living in statics may outlive any other static at exit. Constant
// initialised, so it is there before any object is made and reaching it costs no guard (every
// handle resolves through it).
union RegistryStorage {
    constexpr RegistryStorage() : registry() {}
    ~RegistryStorage() {}
    Registry registry;
};
constinit RegistryStorage registryStorage;

Registry& GetRegistry() { return registryStorage.registry; }

uint32_t NextGeneration(uint32_t generation) {
    ++generation;
    return generation == 0 ? 1 : generation;   // 0 means "empty handle"
}

// ---- memory -----------------------------------------------------------------
// A scene of thousands of objects freed at once leaves malloc's bins to be searched and sorted
// again when the next one is built. Objects instead take blocks from a free list per size class
// of 16 bytes, carved from slabs that are kept for the next scene (their peak stays reserved). The
// lists belong to the thread, so no lock is taken; a block freed on another thread simply joins
// that thread's list. Under AddressSanitizer every object goes through the global allocator, so
// a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_OBJECT_LISTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_OBJECT_LISTS 0
#endif
#endif
#ifndef ENGINE_OBJECT_LISTS
#define ENGINE_OBJECT_LISTS 1
#endif

#if ENGINE_OBJECT_LISTS
constexpr size_t GRAIN = 16;
constexpr size_t LARGEST_LISTED = 512;   // larger objects are rare: the global allocator serves them
constexpr size_t SIZE_CLASSES = LARGEST_LISTED / GRAIN;
constexpr size_t SLAB_BYTES = 64 * 1024;
constexpr size_t FIRST_STACK = 256;
// How far ahead of the block handed out the next ones are fetched into the cache.
constexpr size_t PREFETCH_AHEAD = 4;

// The free blocks of one size are a stack of their addresses, not a list threaded through the
// blocks: after a scene has gone they lie scattered over the slabs, and a list would make every
// allocation wait for the last freed block to come from memory before it knows the next. With
// the addresses side by side, the blocks about to be handed out are fetched ahead of their use.
// A block the stack has no room for (its storage could not grow) is threaded through itself.
struct FreeBlock {
    FreeBlock* next;
};

struct FreeStack {
    void** items;
    uint32_t count;
    uint32_t capacity;
    FreeBlock* overflow;
};

struct ThreadLists {
    FreeStack stacks[SIZE_CLASSES];
    unsigned char* slabTop;
    unsigned char* slabEnd;
};

// Constant-initialised and trivially destructible: reaching it costs no guard.
thread_local ThreadLists threadLists{};

// Every slab stays reachable from here, whichever thread carved it.
[[gnu::noinline]] void* NewSlab() {
    static std::mutex* mutex = new std::mutex();
    static std::vector<void*>* slabs = new std::vector<void*>();
    void* slab = std::malloc(SLAB_BYTES);
    if (slab == nullptr) throw std::bad_alloc();
    std::lock_guard<std::mutex> lock(*mutex);
    slabs->push_back(slab);
    return slab;
}
// Off the common path, where a free block is at hand.
[[gnu::noinline]] void* CarveBlock(ThreadLists& lists, FreeStack& stack, size_t bytes) {
    if (FreeBlock* block = stack.overflow) {
        stack.overflow = block->next;
        return block;
    }
    if (static_cast<size_t>(lists.slabEnd - lists.slabTop) < bytes) {
        lists.slabTop = static_cast<unsigned char*>(NewSlab());
        lists.slabEnd = lists.slabTop + SLAB_BYTES;
    }
    void* block = lists.slabTop;
    lists.slabTop += bytes;
    return block;
}
// The stack's storage grows by doubling; when it can't, the block waits in the overflow list.
[[gnu::noinline]] void PushSlow(FreeStack& stack, void* memory) noexcept {
    const uint32_t grown = stack.capacity == 0 ? static_cast<uint32_t>(FIRST_STACK) : stack.capacity * 2;
    void** items = grown > stack.capacity ? static_cast<void**>(std::realloc(stack.items, grown * sizeof(void*))) : nullptr;
    if (items == nullptr) {
        FreeBlock* block = static_cast<FreeBlock*>(memory);
        block->next = stack.overflow;
        stack.overflow = block;
        return;
    }
    stack.items = items;
    stack.capacity = grown;
    stack.items[stack.count++] = memory;
}
#endif

}  // namespace

void* Object::operator new(std::size_t size) {
#if ENGINE_OBJECT_LISTS
    if (size == 0 || size > LARGEST_LISTED) return ::operator new(size);
    const size_t sizeClass = (size - 1) / GRAIN;
    ThreadLists& lists = threadLists;
    FreeStack& stack = lists.stacks[sizeClass];
    if (stack.count > 0) {
        void* block = stack.items[--stack.count];
        if (stack.count >= PREFETCH_AHEAD) __builtin_prefetch(stack.items[stack.count - PREFETCH_AHEAD], 1);
        return block;
    }
    return CarveBlock(lists, stack, (sizeClass + 1) * GRAIN);
#else
    return ::operator new(size);
#endif
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) return;
#if ENGINE_OBJECT_LISTS
    if (size == 0 || size > LARGEST_LISTED) {
        ::operator delete(memory, size);
        return;
    }
    FreeStack& stack = threadLists.stacks[(size - 1) / GRAIN];
    if (stack.count < stack.capacity) stack.items[stack.count++] = memory;
    else PushSlow(stack, memory);
#else
    ::operator delete(memory, size);
#endif
}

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
    ++r.released;
    generation = 0;
}

Object* Object::FindBySlot(uint32_t slot, uint32_t generation) {
    const Registry& r = GetRegistry();
    if (slot >= r.slots.size()) return nullptr;
    Object* object = r.slots[slot];
    return object != nullptr && object->generation == generation ? object : nullptr;
}

uint64_t Object::ReleasedCount() { return GetRegistry().released; }

size_t Object::LiveObjectCount() {
    const Registry& r = GetRegistry();
    return r.slots.size() - r.freeSlots.size();
}

}  // namespace engine

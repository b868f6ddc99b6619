#pragma once
// Base of every scene object (GameObject, Component) and the generational handles
// that refer to them. A handle resolves to null once its object is destroyed.
#include "engine/core/Check.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t GetInstanceSlot() const { return slot; }
    uint32_t GetInstanceGeneration() const { return generation; }
    // Slot lookup used by handles: the live object in that slot with that generation, or null.
    static Object* FindBySlot(uint32_t slot, uint32_t generation);
    // Objects currently registered (tests use it to find leaks).
    static size_t LiveObjectCount();
    // Objects gone so far: while it stands still, every handle that resolved still does.
    static uint64_t ReleasedCount();

    // Scene objects and their components are made and dropped by the thousand (a map being laid
    // out, a scene left); their memory comes from free lists of their own size (see Object.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(memory, size, alignment);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
    // The same free lists for the small arrays every object owns (its list of components).
    static void* AllocateBlock(std::size_t size) { return Object::operator new(size); }
    static void FreeBlock(void* memory, std::size_t size) noexcept { Object::operator delete(memory, size); }

protected:
    // Makes every handle to this object resolve to null from now on. The scene calls it
    // before running destructors, so nothing reaches a half-destroyed object.
    void ReleaseSlot();

private:
    uint32_t slot = 0;
    uint32_t generation = 0;
};

// An allocator drawing on the objects' free lists, for containers every object has.
template <typename T>
struct ObjectListAllocator {
    using value_type = T;
    ObjectListAllocator() = default;
    template <typename U> ObjectListAllocator(const ObjectListAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Object::AllocateBlock(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { Object::FreeBlock(memory, n * sizeof(T)); }
    template <typename U> bool operator==(const ObjectListAllocator<U>&) const { return true; }
};

// A weak reference to an Object (or subclass). Compares equal to nullptr once the
// object is gone. Resolve on every use; never keep the raw pointer across frames.
// `*` and `->` are for handles known to be alive: on a dead one they stop the program with a
// check failure (see Check.h). Where "gone" is possible, Resolve and test.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) {
        if (object != nullptr) { slot = object->GetInstanceSlot(); generation = object->GetInstanceGeneration(); }
    }
    Handle(const T& object) : Handle(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(static_cast<const T*>(other.Resolve())) {}

    T* Resolve() const {
        if (generation == 0) return nullptr;
        return static_cast<T*>(Object::FindBySlot(slot, generation));
    }
    T* operator->() const { return ResolveAlive(); }
    T& operator*() const { return *ResolveAlive(); }
    explicit operator bool() const { return Resolve() != nullptr; }
    bool IsAlive() const { return Resolve() != nullptr; }
    void Reset() { slot = 0; generation = 0; }

    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Resolve() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Resolve() == b.Resolve(); }

private:
    T* ResolveAlive() const {
        T* object = Resolve();
        ENGINE_CHECK(object != nullptr, "a handle whose object is gone (or that was never set) was dereferenced");
        return object;
    }

    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 = empty
};

}  // namespace engine

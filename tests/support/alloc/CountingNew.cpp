// The allocation test programs' global operator new and delete: plain malloc and free, with a
// per-thread count of the allocations. Aligned forms are left to the library (they pair among
// themselves, and the engine makes no over-aligned objects).
#include "tests/support/alloc/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Once inlined, GCC sees free() on what operator new returned; here that is malloc's memory.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

thread_local long allocationCount = 0;
thread_local int countingDepth = 0;

void* Allocate(std::size_t size) {
    if (countingDepth > 0) ++allocationCount;
    // malloc(0) may return null; operator new must return a unique pointer.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace testing_support {

AllocationCounter::AllocationCounter() : start(allocationCount) { ++countingDepth; }

AllocationCounter::~AllocationCounter() { --countingDepth; }

long AllocationCounter::GetCount() const { return allocationCount - start; }

bool AllocationCounter::IsCounting() {
    const AllocationCounter probe;
    // A call of the function itself, which (unlike a new-expression) can't be left out.
    void* memory = ::operator new(8);
    ::operator delete(memory);
    return probe.GetCount() == 1;
}

}  // namespace testing_support

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

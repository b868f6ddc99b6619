#pragma once
// A pool of reusable objects with hooks: create a new one when none is free, on take, on
// release, and discard (when a release finds the pool already holding `maxSize` free ones).
// With `collectionCheck`, releasing an object the pool already holds free is refused with an
// error in the log instead of storing it twice.
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kuvo {

template <typename T> class ObjectPool {
public:
    struct Hooks {
        std::function<T()> Create;
        std::function<void(T&)> OnGet;
        std::function<void(T&)> OnRelease;
        std::function<void(T&)> OnDestroy;
    };

    explicit ObjectPool(Hooks hooks, bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
        : hooks(std::move(hooks)), collectionCheck(collectionCheck), maxSize(std::max(1, maxSize)) {
        free.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, this->maxSize)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A free object when there is one (the most recently released), else a new one; then OnGet.
    T Get() {
        T item{};
        if (!free.empty()) {
            item = std::move(free.back());
            free.pop_back();
        } else {
            if (hooks.Create) item = hooks.Create();
            ++countAll;
        }
        if (hooks.OnGet) hooks.OnGet(item);
        return item;
    }

    // OnRelease, then keeps the object free, or discards it when `maxSize` are already free.
    // False (and nothing else happens) when the check finds the object already free.
    bool Release(T item) {
        if (collectionCheck && std::find(free.begin(), free.end(), item) != free.end()) {
            engine::Debug::LogError("Error: an object was returned to its pool twice; the second return is ignored");
            return false;
        }
        if (hooks.OnRelease) hooks.OnRelease(item);
        if (static_cast<int>(free.size()) < maxSize) {
            free.push_back(std::move(item));
        } else {
            if (hooks.OnDestroy) hooks.OnDestroy(item);
            --countAll;
        }
        return true;
    }

    // Discards every free object.
    void Clear() {
        for (T& item : free) if (hooks.OnDestroy) hooks.OnDestroy(item);
        countAll -= static_cast<int>(free.size());
        free.clear();
    }

    // Forgets free objects for which `gone` answers true (destroyed elsewhere, e.g. with their scene).
    template <typename Pred> void Prune(Pred gone) {
        if (free.empty()) return;
        const auto end = std::remove_if(free.begin(), free.end(), gone);
        countAll -= static_cast<int>(std::distance(end, free.end()));
        free.erase(end, free.end());
    }

    // For the owner: when it last pruned the pool, in a clock of its choosing.
    uint64_t prunedAt = UINT64_MAX;

    int CountInactive() const { return static_cast<int>(free.size()); }
    int CountAll() const { return countAll; }
    int CountActive() const { return countAll - CountInactive(); }
    int GetMaxSize() const { return maxSize; }
    bool Holds(const T& item) const { return std::find(free.begin(), free.end(), item) != free.end(); }

private:
    Hooks hooks;
    bool collectionCheck;
    int maxSize;
    int countAll = 0;   // created and not discarded
    std::vector<T> free;
};

}  // namespace kuvo

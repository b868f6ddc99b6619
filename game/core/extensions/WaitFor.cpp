#include "game/core/extensions/WaitFor.h"

#include "engine/core/Time.h"

#include <cmath>
#include <memory>
#include <unordered_map>

namespace kuvo {

namespace {

constexpr size_t INITIAL_CAPACITY = 100;

// Keyed by the exact value: an epsilon comparer can't agree with a hash.
std::unordered_map<float, std::unique_ptr<WaitFor::CachedSeconds>>& Cache() {
    static auto* cache = [] {
        auto* made = new std::unordered_map<float, std::unique_ptr<WaitFor::CachedSeconds>>();
        made->reserve(INITIAL_CAPACITY);
        return made;
    }();
    return *cache;
}

}  // namespace

WaitFor::SecondsWait WaitFor::Seconds(float seconds) {
    const int rate = engine::Time::TargetFrameRate();
    const float frame = 1.0f / static_cast<float>(rate);   // +inf at 0: every wait becomes one frame
    // A length that is not a number waits one frame: it would never find its cached entry
    // (NaN equals nothing) and so add one on every call.
    if (frame > seconds || std::isnan(seconds)) return SecondsWait(nullptr);
    auto& cache = Cache();
    auto found = cache.find(seconds);
    if (found == cache.end()) {
        auto made = std::make_unique<CachedSeconds>();
        made->Seconds = seconds;
        found = cache.emplace(seconds, std::move(made)).first;
    }
    return SecondsWait(found->second.get());
}

int WaitFor::CachedCount() { return static_cast<int>(Cache().size()); }

}  // namespace kuvo

#pragma once
// Small helpers shared by the records.
#include "engine/core/Clock.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kuvo::SaveLoadSystem {

// a + b, held within the range of int (amounts never wrap around).
inline int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int SaturatingSub(int a, int b) {
    const int64_t diff = static_cast<int64_t>(a) - b;
    return static_cast<int>(std::clamp<int64_t>(diff, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The day of the month (1..31) of the current UTC time.
inline int UtcDayOfMonth() { return engine::Clock::ToDateTime(engine::Clock::UtcNowTicks()).Day; }

}  // namespace kuvo::SaveLoadSystem

#pragma once
// The one seedable global generator. Whole-number ranges exclude the upper end;
// real ranges include both ends.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);          // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float Value();                                           // [0, 1]
    static std::mt19937_64& Generator();
};

}  // namespace engine

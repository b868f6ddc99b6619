/*
 * Draws all its values from one Mersenne Twister, made on first use and seeded from
 * std::random_device; InitState reseeds it so that a sequence can be repeated.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

std::mt19937_64& Random::Generator() { return Engine(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, so Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int64_t> dist(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(dist(Engine()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Written as a negation so that a NaN bound also returns the minimum.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // Draw on a closed grid so both ends can come up.
    constexpr uint64_t STEPS = (uint64_t{1} << 24);
    std::uniform_int_distribution<uint64_t> dist(0, STEPS);
    const double t = static_cast<double>(dist(Engine())) / static_cast<double>(STEPS);
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine

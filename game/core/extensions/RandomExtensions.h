#pragma once
// Random numbers and picks on the engine's global generator.
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

#include <span>
#include <vector>

namespace kuvo::RandomExtensions {

// A whole number from min to max, both included.
int Rand(int min, int max);
// A real number from min to max, both included.
float Rand(float min, float max);

// A random element; an empty list logs an error and gives a default value.
template <typename T> T Rand(std::span<const T> array) {
    if (array.empty()) {
        engine::Debug::LogError("<color=red> IList is empty </color>");
        return T{};
    }
    return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
}
template <typename T> T Rand(const std::vector<T>& array) { return Rand(std::span<const T>(array)); }

// A random element other than `currentValue`. When the list holds nothing else (empty, or every
// element equal to it) there is no other pick: `currentValue` comes back (with an error for an
// empty list) instead of drawing forever.
template <typename T> T Rand(const std::vector<T>& list, const T& currentValue) {
    if (list.empty()) {
        engine::Debug::LogError("<color=red> IList is empty </color>");
        return currentValue;
    }
    bool hasOther = false;
    for (const T& element : list)
        if (!(element == currentValue)) { hasOther = true; break; }
    if (!hasOther) return currentValue;
    while (true) {
        const T& picked = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
        if (!(picked == currentValue)) return picked;
    }
}

}  // namespace kuvo::RandomExtensions

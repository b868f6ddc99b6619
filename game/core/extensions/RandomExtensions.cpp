#include "game/core/extensions/RandomExtensions.h"

#include <climits>

namespace kuvo::RandomExtensions {

int Rand(int min, int max) {
    if (max == INT_MAX) {
        // max + 1 would overflow: draw over the range shifted down by one.
        if (min == INT_MIN) return engine::Random::Range(min, max);
        return engine::Random::Range(min - 1, max) + 1;
    }
    return engine::Random::Range(min, max + 1);
}

float Rand(float min, float max) { return engine::Random::Range(min, max); }

}  // namespace kuvo::RandomExtensions

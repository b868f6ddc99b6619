#pragma once
// Fill, shuffles and a pairwise merge for lists.
//
// Two random sources are kept apart: the lazy Shuffle draws from a standard generator object
// (a fresh one per call, or the caller's); ShuffleList draws from the engine's global generator,
// so it shifts every later global draw.
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/core/extensions/LazySequence.h"

#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace kuvo {

// A standard pseudo-random generator object: Next(min, max) gives a whole number in [min, max).
class Rng {
public:
    Rng() : engine(std::random_device{}()) {}
    explicit Rng(uint32_t seed) : engine(seed) {}
    int Next(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
    }
private:
    std::mt19937 engine;
};

namespace ListExtensions {

template <typename T> void Fill(std::vector<T>& array, const T& value) {
    for (T& element : array) element = value;
}

// First index outer, second inner.
template <typename T> void Fill(std::vector<std::vector<T>>& array2D, const T& value) {
    for (auto& row : array2D)
        for (T& element : row) element = value;
}

// In place, backward Fisher-Yates on the engine's generator; returns the same list.
template <typename T> std::vector<T>& ShuffleList(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = engine::Random::Range(0, n);
        --n;
        std::swap(list[k], list[n]);
    }
    return list;
}

// Forward Fisher-Yates that hands out each element as it is drawn: taking the first k elements
// costs k draws. Each enumeration copies `source` as it is then and goes on with the same `rng`.
// `source` must outlive the enumerations.
template <typename T> LazySequence<T> ShuffleIterator(const std::vector<T>& source, std::shared_ptr<Rng> rng) {
    const std::vector<T>* list = &source;
    return LazySequence<T>([list, rng]() -> typename LazySequence<T>::Next {
        auto buffer = std::make_shared<std::vector<T>>(*list);
        auto i = std::make_shared<size_t>(0);
        auto pending = std::make_shared<std::optional<size_t>>();
        return [buffer, i, pending, rng]() -> std::optional<T> {
            if (pending->has_value()) {
                (*buffer)[**pending] = (*buffer)[*i];
                ++*i;
                pending->reset();
            }
            const size_t n = buffer->size();
            if (*i >= n) return std::nullopt;
            const size_t j = static_cast<size_t>(rng->Next(static_cast<int>(*i), static_cast<int>(n)));
            *pending = j;
            return (*buffer)[j];
        };
    });
}

// A missing generator is refused at once: the error is logged and the sequence is empty.
template <typename T> LazySequence<T> Shuffle(const std::vector<T>& source, std::shared_ptr<Rng> rng) {
    if (!rng) {
        engine::Debug::LogError("Error: Shuffle needs a generator (argument \"rng\" is null)");
        return LazySequence<T>();
    }
    return ShuffleIterator(source, std::move(rng));
}

template <typename T> LazySequence<T> Shuffle(const std::vector<T>& source) {
    return Shuffle(source, std::make_shared<Rng>());
}

// Pairs the elements of two lists; the shorter side is padded with `defaultValue`.
template <typename T, typename Op>
auto Merge(const std::vector<T>& first, const std::vector<T>& second, T defaultValue, Op operation)
    -> LazySequence<decltype(operation(first[0], second[0]))> {
    using R = decltype(operation(first[0], second[0]));
    const std::vector<T>* a = &first;
    const std::vector<T>* b = &second;
    return LazySequence<R>([a, b, defaultValue, operation]() -> typename LazySequence<R>::Next {
        auto index = std::make_shared<size_t>(0);
        return [a, b, defaultValue, operation, index]() -> std::optional<R> {
            const size_t i = (*index)++;
            const bool hasA = i < a->size();
            const bool hasB = i < b->size();
            if (!hasA && !hasB) return std::nullopt;
            return operation(hasA ? (*a)[i] : defaultValue, hasB ? (*b)[i] : defaultValue);
        };
    });
}

}  // namespace ListExtensions
}  // namespace kuvo

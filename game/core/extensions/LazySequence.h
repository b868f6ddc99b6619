#pragma once
// A sequence computed while it is enumerated. Each enumeration (each begin()) starts the
// producer afresh, so it sees its sources as they are at that moment.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kuvo {

template <typename T>
class LazySequence {
public:
    using Next = std::function<std::optional<T>()>;   // nothing = the sequence has ended
    using Start = std::function<Next()>;

    LazySequence() = default;
    explicit LazySequence(Start start) : start(std::move(start)) {}

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        explicit Iterator(Next producer) : next(std::make_shared<Next>(std::move(producer))) { Pull(); }
        const T& operator*() const { return *current; }
        const T* operator->() const { return &*current; }
        Iterator& operator++() { Pull(); return *this; }
        void operator++(int) { Pull(); }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.AtEnd() == b.AtEnd(); }

    private:
        void Pull() { current = next && *next ? (*next)() : std::nullopt; }
        bool AtEnd() const { return !current.has_value(); }
        std::shared_ptr<Next> next;
        std::optional<T> current;
    };

    Iterator begin() const { return start ? Iterator(start()) : Iterator(); }
    Iterator end() const { return Iterator(); }

    std::vector<T> ToList() const {
        std::vector<T> out;
        for (const T& value : *this) out.push_back(value);
        return out;
    }

private:
    Start start;
};

}  // namespace kuvo

#pragma once
// An insertion-ordered dictionary for saved records: entries keep the order in which their
// keys were first added, so a record's text is stable from save to save.
#include <algorithm>
#include <utility>
#include <vector>

namespace kuvo {

template <class K, class V>
class Dictionary {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const { return const_cast<Dictionary*>(this)->Find(key); }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    // The value under `key`, added as `initial` when missing.
    V& GetOrAdd(const K& key, V initial = V()) {
        if (V* found = Find(key)) return *found;
        entries.emplace_back(key, std::move(initial));
        return entries.back().second;
    }
    void Set(const K& key, V value) { GetOrAdd(key) = std::move(value); }

    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Clear() { entries.clear(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }

    friend bool operator==(const Dictionary&, const Dictionary&) = default;

private:
    std::vector<Entry> entries;
};

}  // namespace kuvo

#pragma once
// A list of callbacks that a UI element raises (a button's click, a toggle's change...).
// Invoke runs over a copy of the list, so a listener may add or remove listeners, or
// destroy the element, while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.push_back({nextId, std::move(listener)});
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const Entry& e) { return e.Id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& entry : snapshot) {
            if (entry.Run) entry.Run(args...);
        }
    }

private:
    struct Entry {
        int Id;
        Listener Run;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

}  // namespace engine

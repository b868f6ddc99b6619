#pragma once
// A multicast list of callbacks that a component raises (a button's click, an input action's
// phases, a joystick press). Invoke runs over a copy of the list, so a listener may add or
// remove listeners, or destroy the raiser, while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener (never 0).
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
        if (listeners.empty()) return;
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

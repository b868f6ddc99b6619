#pragma once
// One listener registration of the Messenger. Move-only; the listener is removed when the
// subscription is destroyed or Remove is called, so a component that keeps its subscriptions as
// members stops hearing messages when it dies.
#include <cstdint>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    ~Subscription() { Remove(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : id(other.id) { other.id = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) { Remove(); id = other.id; other.id = 0; }
        return *this;
    }

    // Takes the listener out now; safe to call twice, and during a broadcast.
    void Remove();
    bool IsActive() const;

private:
    friend class Messenger;
    explicit Subscription(uint64_t listenerId) : id(listenerId) {}
    uint64_t id = 0;
};

}  // namespace engine

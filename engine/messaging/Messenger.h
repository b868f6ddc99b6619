#pragma once
// The string-keyed global message broadcaster. A message carries no payload or exactly one
// argument of any type; a listener is registered for one payload type and only hears
// broadcasts of that type (a mismatch logs an error and skips that listener).
//
// Dispatch runs over a snapshot of the listeners taken when the broadcast starts, so a handler
// may subscribe, unsubscribe or broadcast again. Listeners added during a broadcast first hear
// the next one; listeners removed during a broadcast are not called any more.
//
// Main thread only.
#include "engine/messaging/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

enum class MessengerMode {
    DONT_REQUIRE_LISTENER,  // a broadcast nobody hears is fine
    REQUIRE_LISTENER        // a broadcast nobody hears logs an error (and throws nothing)
};

class Messenger {
public:
    // Payload-free listener.
    [[nodiscard]] static Subscription AddListener(std::string_view key, std::function<void()> handler);
    // Listener of a one-argument message; T is the payload type as broadcast (decayed).
    template <typename T>
    [[nodiscard]] static Subscription AddListener(std::string_view key, std::function<void(T)> handler) {
        using Payload = std::decay_t<T>;
        auto invoke = [fn = std::move(handler)](const void* payload) {
            fn(*static_cast<const Payload*>(payload));
        };
        return AddErased(key, typeid(Payload), std::move(invoke));
    }

    static void Broadcast(std::string_view key, MessengerMode mode = MessengerMode::DONT_REQUIRE_LISTENER);
    template <typename T>
    static void Broadcast(std::string_view key, const T& argument,
                          MessengerMode mode = MessengerMode::DONT_REQUIRE_LISTENER) {
        using Payload = std::decay_t<T>;
        const Payload& value = argument;
        BroadcastErased(key, typeid(Payload), &value, mode);
    }

    // Takes a listener out (same as Subscription::Remove). Unknown ids are ignored.
    static void RemoveListener(Subscription& subscription) { subscription.Remove(); }

    static int ListenerCount(std::string_view key);
    static bool HasListener(std::string_view key) { return ListenerCount(key) > 0; }
    // Drops every listener of every key (tests, program teardown). Live Subscriptions become inert.
    static void RemoveAll();

private:
    friend class Subscription;
    using Invoker = std::function<void(const void*)>;
    static Subscription AddErased(std::string_view key, std::type_index payload, Invoker invoke);
    static void BroadcastErased(std::string_view key, std::type_index payload, const void* value,
                                MessengerMode mode);
    static void Remove(uint64_t listenerId);
};

}  // namespace engine

#pragma once
// The global message broadcaster, keyed by the texts of MessageKey constants. A message carries
// no payload or exactly one value of its key's payload type:
//
//   levelUp = Messenger::AddListener(MessageKeys::ON_LEVEL_UP, *this, [this](float fov) { Zoom(fov); });
//   Messenger::Broadcast(MessageKeys::ON_LEVEL_UP, fieldOfView);
//   Messenger::Broadcast(MessageKeys::ON_TAKE_BOOSTER, type, MessengerMode::REQUIRE_LISTENER);
//
// Listeners are Subscriptions with the rules of Subscription.h (owner, token, dispatch snapshot):
// a handler may subscribe, unsubscribe or broadcast again. Messages are matched by their text at
// run time, so two keys with the same text and different payload types would meet: a listener
// of another payload type logs an error and is skipped. A handler that throws is logged, and the
// listeners after it still run.
//
// Main thread only.
#include "engine/core/Subscription.h"
#include "engine/messaging/MessageKey.h"

#include <concepts>
#include <functional>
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
    template <typename T> using Handler = std::function<void(const std::type_identity_t<T>&)>;

    [[nodiscard]] static Subscription AddListener(MessageKey<void> key, std::function<void()> handler) {
        return AddListener(key, ListenerOwner(), std::move(handler));
    }
    [[nodiscard]] static Subscription AddListener(MessageKey<void> key, ListenerOwner owner,
                                                  std::function<void()> handler);

    template <typename T>
    requires(!std::is_void_v<T>) [[nodiscard]] static Subscription AddListener(MessageKey<T> key, Handler<T> handler) {
        return AddListener(key, ListenerOwner(), std::move(handler));
    }
    template <typename T>
    requires(!std::is_void_v<T>) [[nodiscard]] static Subscription
        AddListener(MessageKey<T> key, ListenerOwner owner, Handler<T> handler) {
        auto invoke = [fn = std::move(handler)](const void* payload) { fn(*static_cast<const T*>(payload)); };
        return AddErased(key.GetName(), typeid(T), owner, std::move(invoke));
    }

    static void Broadcast(MessageKey<void> key, MessengerMode mode = MessengerMode::DONT_REQUIRE_LISTENER);
    // The payload must be exactly the key's type: no conversion is applied.
    template <typename T, typename P>
    requires(!std::is_void_v<T> && std::same_as<std::remove_cvref_t<P>, T>) static void Broadcast(
        MessageKey<T> key, const P& payload, MessengerMode mode = MessengerMode::DONT_REQUIRE_LISTENER) {
        const T& value = payload;
        BroadcastErased(key.GetName(), typeid(T), &value, mode);
    }

    // Same as subscription.Remove().
    static void RemoveListener(Subscription& subscription) { subscription.Remove(); }

    static int ListenerCount(std::string_view name);
    template <typename T> static int ListenerCount(MessageKey<T> key) { return ListenerCount(key.GetName()); }
    template <typename T> static bool HasListener(MessageKey<T> key) { return ListenerCount(key.GetName()) > 0; }
    // Drops every listener of every key (tests, program teardown). Live Subscriptions become inert.
    static void RemoveAll();

private:
    using Invoker = std::function<void(const void*)>;
    static Subscription AddErased(std::string_view name, std::type_index payload, ListenerOwner owner, Invoker invoke);
    static void BroadcastErased(std::string_view name, std::type_index payload, const void* value, MessengerMode mode);
};

}  // namespace engine

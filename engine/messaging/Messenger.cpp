/*
 * Routes each broadcast to the listeners registered under the same message text. Typed and
 * payload-free listeners alike are reduced to a callable taking a const void pointer, and
 * AddErased wraps it with the payload type it expects. BroadcastErased looks up the channel for
 * the text and hands it a Delivery, whose type is compared with the expected one before the
 * pointer is used. The channels sit in one registry shared by all calls.
 */
#include "engine/messaging/Messenger.h"

#include "engine/core/Debug.h"
#include "engine/core/Event.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

std::string PayloadName(std::type_index type) {
    if (type == std::type_index(typeid(void))) return "no payload";
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    // The demangled text is a malloc'd buffer the caller must free, so it is released only after
    // name has copied it; on failure it is null, which free accepts.
    std::free(readable);
    return name;
}

// What one broadcast hands each listener of its key.
struct Delivery {
    std::string_view Key;
    std::type_index Payload;
    const void* Value;
};
using Channel = Event<const Delivery&>;

// Together with equal_to<>, this lets find take a string_view without building a std::string for
// each lookup.
struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// One channel per key text, never erased (there are a few dozen keys): a channel stays where it is
// while a broadcast walks it, whatever its handlers do.
using Registry = std::unordered_map<std::string, Channel, TransparentHash, std::equal_to<>>;

// Never destroyed: subscriptions held by static objects may be released after main returns.
Registry& GetRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

Channel& ChannelOf(std::string_view key) {
    Registry& registry = GetRegistry();
    auto found = registry.find(key);
    // Only subscribing creates a channel; the map stores its own copy of the text.
    if (found == registry.end()) found = registry.emplace(std::string(key), Channel()).first;
    return found->second;
}

}  // namespace

Subscription Messenger::AddListener(MessageKey<void> key, ListenerOwner owner, std::function<void()> handler) {
    auto invoke = [fn = std::move(handler)](const void*) { fn(); };
    return AddErased(key.GetName(), typeid(void), owner, std::move(invoke));
}

void Messenger::Broadcast(MessageKey<void> key, MessengerMode mode) {
    BroadcastErased(key.GetName(), typeid(void), nullptr, mode);
}

Subscription Messenger::AddErased(std::string_view name, std::type_index payload, ListenerOwner owner, Invoker invoke) {
    return ChannelOf(name).AddListener(owner, [payload, fn = std::move(invoke)](const Delivery& delivery) {
        // This check must come before fn, which casts the untyped pointer to its own type. A float
        // listener reached by an int broadcast logs and returns without reading the value.
        if (delivery.Payload != payload) {
            Debug::LogErrorFormat("Error: message \"{}\" was broadcast with {} but a listener expects {}; skipped",
                                  delivery.Key, PayloadName(delivery.Payload), PayloadName(payload));
            return;
        }
        // Catching here keeps an exception from leaving the channel's walk.
        try {
            fn(delivery.Value);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("Error: a listener of message \"{}\" failed: {}", delivery.Key, e.what());
        } catch (...) { Debug::LogErrorFormat("Error: a listener of message \"{}\" failed", delivery.Key); }
    });
}

void Messenger::BroadcastErased(std::string_view name, std::type_index payload, const void* value, MessengerMode mode) {
    Registry& registry = GetRegistry();
    const auto found = registry.find(name);
    // Delivery borrows the name and value, so both need to last only until Invoke returns.
    const int heard = found == registry.end() ? 0 : found->second.Invoke(Delivery{name, payload, value});
    if (heard == 0 && mode == MessengerMode::REQUIRE_LISTENER)
        Debug::LogErrorFormat("Error: broadcasting message \"{}\" but no listener heard it", name);
}

int Messenger::ListenerCount(std::string_view name) {
    Registry& registry = GetRegistry();
    const auto found = registry.find(name);
    return found == registry.end() ? 0 : found->second.GetListenerCount();
}

void Messenger::RemoveAll() {
    Registry& registry = GetRegistry();
    for (auto& [key, channel] : registry) channel.RemoveAllListeners();
}

}  // namespace engine

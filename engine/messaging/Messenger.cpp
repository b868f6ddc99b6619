#include "engine/messaging/Messenger.h"

#include "engine/core/Debug.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

std::string PayloadName(std::type_index type) {
    if (type == std::type_index(typeid(void))) return "no payload";
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

struct Listener {
    uint64_t Id = 0;
    std::type_index Payload = typeid(void);
    std::function<void(const void*)> Invoke;
    bool Removed = false;
};

struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Registry {
    std::unordered_map<std::string, std::vector<std::shared_ptr<Listener>>, TransparentHash, std::equal_to<>> byKey;
    std::unordered_map<uint64_t, std::string> keyOfId;
    uint64_t nextId = 1;
};

// Never destroyed: subscriptions held by static objects may be released after main returns.
Registry& GetRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

void Dispatch(std::string_view key, std::type_index payload, const void* value, MessengerMode mode) {
    Registry& registry = GetRegistry();
    auto found = registry.byKey.find(key);
    if (found == registry.byKey.end() || found->second.empty()) {
        if (mode == MessengerMode::REQUIRE_LISTENER)
            Debug::LogErrorFormat("Error: broadcasting message \"{}\" but no listener heard it", key);
        return;
    }
    // The snapshot keeps every listener alive while handlers change the registry.
    const std::vector<std::shared_ptr<Listener>> snapshot = found->second;
    for (const auto& listener : snapshot) {
        if (listener->Removed) continue;
        if (listener->Payload != payload) {
            Debug::LogErrorFormat("Error: message \"{}\" was broadcast with {} but a listener expects {}; skipped",
                                  key, PayloadName(payload), PayloadName(listener->Payload));
            continue;
        }
        try {
            listener->Invoke(value);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("Error: a listener of message \"{}\" failed: {}", key, e.what());
        } catch (...) {
            Debug::LogErrorFormat("Error: a listener of message \"{}\" failed", key);
        }
    }
}

}  // namespace

Subscription Messenger::AddListener(std::string_view key, std::function<void()> handler) {
    auto invoke = [fn = std::move(handler)](const void*) { fn(); };
    return AddErased(key, typeid(void), std::move(invoke));
}

void Messenger::Broadcast(std::string_view key, MessengerMode mode) {
    Dispatch(key, typeid(void), nullptr, mode);
}

Subscription Messenger::AddErased(std::string_view key, std::type_index payload, Invoker invoke) {
    Registry& registry = GetRegistry();
    auto listener = std::make_shared<Listener>();
    listener->Id = registry.nextId++;
    listener->Payload = payload;
    listener->Invoke = std::move(invoke);
    auto found = registry.byKey.find(key);
    if (found == registry.byKey.end()) found = registry.byKey.emplace(std::string(key), std::vector<std::shared_ptr<Listener>>{}).first;
    found->second.push_back(listener);
    registry.keyOfId.emplace(listener->Id, found->first);
    return Subscription(listener->Id);
}

void Messenger::BroadcastErased(std::string_view key, std::type_index payload, const void* value, MessengerMode mode) {
    Dispatch(key, payload, value, mode);
}

void Messenger::Remove(uint64_t listenerId) {
    Registry& registry = GetRegistry();
    auto keyIt = registry.keyOfId.find(listenerId);
    if (keyIt == registry.keyOfId.end()) return;
    auto listIt = registry.byKey.find(keyIt->second);
    registry.keyOfId.erase(keyIt);
    if (listIt == registry.byKey.end()) return;
    auto& listeners = listIt->second;
    auto it = std::find_if(listeners.begin(), listeners.end(), [&](const auto& l) { return l->Id == listenerId; });
    if (it == listeners.end()) return;
    (*it)->Removed = true;   // a snapshot that still holds it skips it
    listeners.erase(it);
    if (listeners.empty()) registry.byKey.erase(listIt);
}

int Messenger::ListenerCount(std::string_view key) {
    Registry& registry = GetRegistry();
    auto found = registry.byKey.find(key);
    return found == registry.byKey.end() ? 0 : static_cast<int>(found->second.size());
}

void Messenger::RemoveAll() {
    Registry& registry = GetRegistry();
    for (auto& [key, listeners] : registry.byKey)
        for (auto& listener : listeners) listener->Removed = true;
    registry.byKey.clear();
    registry.keyOfId.clear();
}

void Subscription::Remove() {
    if (id == 0) return;
    const uint64_t listenerId = id;
    id = 0;
    Messenger::Remove(listenerId);
}

bool Subscription::IsActive() const {
    return id != 0 && GetRegistry().keyOfId.count(id) > 0;
}

}  // namespace engine

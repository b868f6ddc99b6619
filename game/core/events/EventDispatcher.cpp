#include "game/core/events/EventDispatcher.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace kuvo {

namespace {

struct Listener {
    uint64_t Id = 0;
    EventDispatcher::Callback Call;
    bool HasOwner = false;
    engine::Handle<engine::Object> Owner;
    bool Removed = false;
    bool OwnerGone() const { return HasOwner && !Owner.IsAlive(); }
};

using Chain = std::vector<std::shared_ptr<Listener>>;

struct Bus {
    std::map<EventId, Chain> listeners;
    uint64_t nextId = 1;
};

Bus& GetBus() {
    static Bus* bus = new Bus();   // never destroyed: listeners may be removed during exit
    return *bus;
}

void MarkRemoved(Chain& chain) {
    for (auto& listener : chain) listener->Removed = true;
}

EventDispatcher::ListenerId Add(EventId id, std::shared_ptr<Listener> listener) {
    Bus& bus = GetBus();
    listener->Id = bus.nextId++;
    const EventDispatcher::ListenerId result{listener->Id};
    bus.listeners[id].push_back(std::move(listener));
    return result;
}

}  // namespace

EventDispatcher::ListenerId EventDispatcher::Register(EventId id, Callback callback) {
    auto listener = std::make_shared<Listener>();
    listener->Call = std::move(callback);
    return Add(id, std::move(listener));
}

EventDispatcher::ListenerId EventDispatcher::Register(EventId id, const engine::Object& owner, Callback callback) {
    auto listener = std::make_shared<Listener>();
    listener->Call = std::move(callback);
    listener->HasOwner = true;
    listener->Owner = engine::Handle<engine::Object>(&owner);
    return Add(id, std::move(listener));
}

void EventDispatcher::Push(EventId id, const std::any& data) {
    Bus& bus = GetBus();
    auto found = bus.listeners.find(id);
    if (found == bus.listeners.end()) return;
    const Chain snapshot = found->second;
    bool sawDeadOwner = false;
    for (const auto& listener : snapshot) {
        if (listener->Removed) continue;
        if (listener->OwnerGone()) { sawDeadOwner = true; continue; }
        if (!listener->Call) continue;
        try {
            listener->Call(data);
        } catch (const std::exception& e) {
            engine::Debug::LogErrorFormat("Error: a listener of {} failed: {}", EnumName(id), e.what());
        } catch (...) {
            engine::Debug::LogErrorFormat("Error: a listener of {} failed", EnumName(id));
        }
    }
    if (!sawDeadOwner) return;
    found = bus.listeners.find(id);   // callbacks may have changed the map
    if (found == bus.listeners.end()) return;
    std::erase_if(found->second, [](const auto& l) {
        if (!l->OwnerGone()) return false;
        l->Removed = true;
        return true;
    });
    if (found->second.empty()) bus.listeners.erase(found);
}

void EventDispatcher::RemoveCallback(EventId id, ListenerId listener) {
    Bus& bus = GetBus();
    auto found = bus.listeners.find(id);
    if (found == bus.listeners.end()) return;
    Chain& chain = found->second;
    auto it = std::find_if(chain.rbegin(), chain.rend(), [&](const auto& l) { return l->Id == listener.Value; });
    if (it == chain.rend()) return;
    (*it)->Removed = true;
    chain.erase(std::next(it).base());
    if (chain.empty()) bus.listeners.erase(found);
}

void EventDispatcher::RemoveEvent(EventId id) {
    Bus& bus = GetBus();
    auto found = bus.listeners.find(id);
    if (found == bus.listeners.end()) return;
    MarkRemoved(found->second);
    bus.listeners.erase(found);
}

void EventDispatcher::RemoveAll() {
    Bus& bus = GetBus();
    for (auto& [id, chain] : bus.listeners) MarkRemoved(chain);
    bus.listeners.clear();
}

bool EventDispatcher::HasExistEvent(EventId id) {
    return GetBus().listeners.count(id) > 0;
}

int EventDispatcher::ListenerCount(EventId id) {
    auto& listeners = GetBus().listeners;
    auto found = listeners.find(id);
    return found == listeners.end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace kuvo

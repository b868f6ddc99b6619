/*
 * Keeps one chain of listeners per EventId in a process-wide map and routes registration, pushes
 * and removals to it. Registering creates a missing chain; pushing, counting and removing by id
 * only look it up, so an id nobody registered for yields nothing or zero and adds no entry.
 */
#include "game/core/events/EventDispatcher.h"

#include "engine/core/Debug.h"
#include "engine/core/Event.h"

#include <exception>
#include <map>

namespace kuvo {

namespace {

using Chain = engine::Event<const std::any&>;

// Never destroyed: listeners may be removed during exit. Chains are never erased (four ids): a
// chain stays where it is while a push walks it, whatever its callbacks do.
std::map<EventId, Chain>& GetChains() {
    // Built on the first call, so a registration made during static initialisation already finds
    // the map.
    static auto* chains = new std::map<EventId, Chain>();
    return *chains;
}

Chain* FindChain(EventId id) {
    auto& chains = GetChains();
    const auto found = chains.find(id);
    return found == chains.end() ? nullptr : &found->second;
}

}  // namespace

engine::Subscription EventDispatcher::Register(EventId id, Callback callback) {
    return Register(id, engine::ListenerOwner(), std::move(callback));
}

engine::Subscription EventDispatcher::Register(EventId id, engine::ListenerOwner owner, Callback callback) {
    // An empty callback is registered all the same and skipped at each push, because calling an
    // empty std::function throws.
    return GetChains()[id].AddListener(owner, [id, call = std::move(callback)](const std::any& data) {
        if (!call) return;
        // Caught here, around one listener, so the exception cannot unwind the chain's own loop in
        // Invoke.
        try {
            call(data);
        } catch (const std::exception& e) {
            engine::Debug::LogErrorFormat("Error: a listener of {} failed: {}", EnumName(id), e.what());
        } catch (...) { engine::Debug::LogErrorFormat("Error: a listener of {} failed", EnumName(id)); }
    });
}

void EventDispatcher::Push(EventId id, const std::any& data) {
    if (const Chain* chain = FindChain(id)) chain->Invoke(data);
}

void EventDispatcher::RemoveCallback(EventId id, engine::Subscription& listener) {
    if (Chain* chain = FindChain(id)) chain->RemoveListener(listener);
}

void EventDispatcher::RemoveEvent(EventId id) {
    if (Chain* chain = FindChain(id)) chain->RemoveAllListeners();
}

void EventDispatcher::RemoveAll() {
    // Empties the chains but keeps the map entries, so a push in progress still holds a valid
    // chain.
    for (auto& [id, chain] : GetChains()) chain.RemoveAllListeners();
}

bool EventDispatcher::HasExistEvent(EventId id) { return ListenerCount(id) > 0; }

int EventDispatcher::ListenerCount(EventId id) {
    const Chain* chain = FindChain(id);
    return chain == nullptr ? 0 : chain->GetListenerCount();
}

}  // namespace kuvo

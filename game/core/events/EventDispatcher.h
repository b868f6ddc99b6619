#pragma once
// The currency event bus: listeners keyed by EventId, each told (with an untyped payload, empty
// from every current sender) that the amount of that currency changed. Listeners are
// Subscriptions with the rules of engine/core/Subscription.h; a currency chip keeps its token as
// a member and passes itself as the owner:
//
//   starChanged = EventDispatcher::Register(EventId::CurrencyStar, *this, [this](const std::any&) { Refresh(); });
//
// Callbacks of one id run in registration order over the chain as it was when the push began,
// so a callback may register or remove others; one removed, or whose owner was destroyed, during
// a push is not called. A callback that throws is logged and the rest of the chain still runs.
#include "engine/core/Subscription.h"
#include "game/core/types/EventId.h"

#include <any>
#include <functional>

namespace kuvo {

class EventDispatcher {
public:
    using Callback = std::function<void(const std::any&)>;

    // Appends the callback to the chain of `id` (creating the entry). Registering twice makes it
    // run twice per push.
    [[nodiscard]] static engine::Subscription Register(EventId id, Callback callback);
    [[nodiscard]] static engine::Subscription Register(EventId id, engine::ListenerOwner owner, Callback callback);
    // Runs the chain of `id` with `data`; nothing when `id` has no listener.
    static void Push(EventId id, const std::any& data = {});
    // Takes one registration out when it is one of `id`'s; the entry goes when its chain is empty.
    static void RemoveCallback(EventId id, engine::Subscription& listener);
    // Drops the whole entry of `id`, every listener of it included.
    static void RemoveEvent(EventId id);
    static void RemoveAll();
    // `id` has a listener that would be called now.
    static bool HasExistEvent(EventId id);
    static int ListenerCount(EventId id);
};

}  // namespace kuvo

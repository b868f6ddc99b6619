#pragma once
// The currency event bus: listeners keyed by EventId, each told (with an untyped payload,
// empty in every current sender) that the amount of that currency changed.
//
// Callbacks of one id run in registration order over a snapshot, so a callback may register or
// remove others; one removed during a push is not called any more. A listener registered with
// an owner object is skipped and dropped once that owner is destroyed, so a chip that dies
// without removing itself is never called into.
#include "engine/core/Object.h"
#include "game/core/types/EventId.h"

#include <any>
#include <cstdint>
#include <functional>

namespace kuvo {

class EventDispatcher {
public:
    using Callback = std::function<void(const std::any&)>;
    // Identifies one registration (registering the same function twice gives two).
    struct ListenerId {
        uint64_t Value = 0;
        friend bool operator==(ListenerId, ListenerId) = default;
    };

    // Appends the callback to the chain of `id` (creating the entry). Registering twice makes it
    // run twice per push.
    static ListenerId Register(EventId id, Callback callback);
    static ListenerId Register(EventId id, const engine::Object& owner, Callback callback);
    // Runs the chain of `id` with `data`; nothing when `id` has no listener.
    static void Push(EventId id, const std::any& data = {});
    // Takes one registration out; the entry goes when its chain is empty. Unknown ids: nothing.
    static void RemoveCallback(EventId id, ListenerId listener);
    // Drops the whole entry of `id`, every listener of it included.
    static void RemoveEvent(EventId id);
    static void RemoveAll();
    static bool HasExistEvent(EventId id);
    static int ListenerCount(EventId id);
};

}  // namespace kuvo

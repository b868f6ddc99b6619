#pragma once
// A multicast list of callbacks that an object raises: a button's click, a toggle's change, an
// input action's phases, a joystick's press, a timer's start and stop. Listeners are held through
// Subscriptions (see Subscription.h for the rules and the pattern components follow):
//
//   closeClicked = closeButton.onClick.AddListener(*this, [this] { Close(); });
//
// Listeners run in the order they were added. Invoke may be called from a listener (it nests);
// a listener may add or remove listeners, or destroy the raiser, while it runs. An exception
// thrown by a listener leaves Invoke; the listeners after it are not called.
//
// Not copyable: listeners belong to one raiser. Moving keeps them.
#include "engine/core/Subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // The listener runs until the Subscription goes (and, with an owner, until the owner does).
    [[nodiscard]] Subscription AddListener(Listener listener) {
        return AddListener(ListenerOwner(), std::move(listener));
    }
    [[nodiscard]] Subscription AddListener(ListenerOwner owner, Listener listener) {
        if (!list) list = std::make_shared<detail::ListenerList>();
        auto record = std::make_shared<Record>();
        record->Owner = owner;
        record->Call = std::move(listener);
        list->Add(record);
        return SubscriptionAccess::Make(record);
    }
    // Takes the subscription's listener out when it belongs to this event; otherwise nothing.
    void RemoveListener(Subscription& subscription) {
        const auto record = SubscriptionAccess::Find(subscription);
        if (list && record && list->Holds(*record)) subscription.Remove();
    }
    void RemoveAllListeners() {
        if (list) list->RemoveAll();
    }
    // Listeners that would be called now.
    int GetListenerCount() const { return list ? list->CountLive() : 0; }

    // Calls every listener present when it starts; returns how many were called.
    int Invoke(Args... args) const {
        if (!list || list->Size() == 0) return 0;
        const std::shared_ptr<detail::ListenerList> keep = list;  // a listener may destroy this event
        detail::ListenerList::DispatchScope scope(*keep);
        const size_t count = keep->Size();  // listeners added from here on wait for the next Invoke
        int called = 0;
        for (size_t i = 0; i < count; ++i) {
            const std::shared_ptr<detail::ListenerRecord> record = keep->At(i);
            if (!scope.ShouldCall(*record)) continue;
            const auto& typed = static_cast<const Record&>(*record);
            if (!typed.Call) continue;
            ++called;
            typed.Call(args...);
        }
        return called;
    }

private:
    struct Record final : detail::ListenerRecord {
        Listener Call;
    };
    std::shared_ptr<detail::ListenerList> list;  // made with the first listener
};

}  // namespace engine

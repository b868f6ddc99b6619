/*
 * Keeps callback lists consistent while listeners come, go and die in the middle of a dispatch.
 * Removal only flags the shared record; the record leaves the vector in a sweep, which waits until
 * the dispatch depth is back to zero, so a walk by index stays valid. A token reaches its list
 * through two weak pointers, first the record and then the list, so either end may be destroyed
 * first.
 */
#include "engine/core/Subscription.h"

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <utility>

namespace engine {

ListenerOwner::ListenerOwner(const Component& component) : object(&component), kind(Kind::Component) {}
ListenerOwner::ListenerOwner(const GameObject& gameObject) : object(&gameObject), kind(Kind::GameObject) {}

bool ListenerOwner::IsGone() const {
    switch (kind) {
        case Kind::None: return false;
        case Kind::Component: {
            const auto* component = static_cast<const Component*>(object.Resolve());
            return component == nullptr || component->IsDestroyPending() || component->GetGameObject().IsDestroyed();
        }
        case Kind::GameObject: {
            const auto* gameObject = static_cast<const GameObject*>(object.Resolve());
            return gameObject == nullptr || gameObject->IsDestroyed();
        }
    }
    return true;
}

namespace detail {

void ListenerList::Add(std::shared_ptr<ListenerRecord> record) {
    // Empty unless a shared_ptr owns the list, and then Holds and IsActive would read false.
    record->List = weak_from_this();
    if (sweepDue) Sweep();
    records.push_back(std::move(record));
}

void ListenerList::NoteRemoved() {
    sweepDue = true;
    Sweep();
}

void ListenerList::RemoveAll() {
    for (const auto& record : records) record->Removed = true;
    NoteRemoved();
}

int ListenerList::CountLive() const {
    int count = 0;
    // Asks the owner too, so a listener whose owner has died is left out even before it is swept.
    for (const auto& record : records) count += record->IsLive() ? 1 : 0;
    return count;
}

bool ListenerList::Holds(const ListenerRecord& record) const {
    const auto owner = record.List.lock();
    return owner.get() == this;
}

void ListenerList::Sweep() {
    if (dispatchDepth > 0) return;  // the outermost dispatch sweeps when it ends
    // Dead records leave the list first and are destroyed after: a listener's captures may remove
    // or add listeners of this same list from their destructors.
    std::vector<std::shared_ptr<ListenerRecord>> dead;
    // Destroying a listener may mark others removed. The raised depth makes their nested Sweep
    // return at once with sweepDue set, and this loop then takes another pass.
    while (sweepDue) {
        sweepDue = false;
        size_t kept = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i]->IsLive()) {
                // Closes gaps in place and keeps the calling order: with A, dead B and C, C moves
                // to slot 1 and the list shrinks to 2.
                if (kept != i) records[kept] = std::move(records[i]);
                ++kept;
            } else {
                records[i]->Removed = true;
                dead.push_back(std::move(records[i]));
            }
        }
        records.resize(kept);
        ++dispatchDepth;
        dead.clear();
        --dispatchDepth;
    }
}

ListenerList::DispatchScope::~DispatchScope() {
    ENGINE_CHECK(list.dispatchDepth > 0, "a listener list ended more dispatches than it began");
    --list.dispatchDepth;
    if (list.dispatchDepth == 0 && list.sweepDue) list.Sweep();
}

bool ListenerList::DispatchScope::ShouldCall(const ListenerRecord& record) {
    if (record.Removed) return false;
    if (record.Owner.IsGone()) {
        list.sweepDue = true;
        return false;
    }
    return true;
}

}  // namespace detail

void Subscription::Remove() {
    std::shared_ptr<detail::ListenerRecord> listener = record.lock();
    // The token is emptied first, while the local pointer keeps the record alive through the
    // sweep, so the captures can't be destroyed before this function is done with the record.
    record.reset();
    if (listener == nullptr || listener->Removed) return;
    listener->Removed = true;
    if (std::shared_ptr<detail::ListenerList> list = listener->List.lock()) list->NoteRemoved();
}

bool Subscription::IsActive() const {
    const std::shared_ptr<detail::ListenerRecord> listener = record.lock();
    return listener != nullptr && listener->IsLive() && !listener->List.expired();
}

}  // namespace engine

#pragma once
// Subscriptions: the one way anything listens to anything, in the engine and in the game.
//
// Every callback list -- engine::Event (a button's click, a toggle's or slider's change, an input
// field's edits, an input action's phases, a joystick's press, a timer's start and stop), the
// Messenger's messages, the game's currency EventDispatcher, the scene-loaded and window-event
// lists -- hands out a Subscription when a listener is added. The listener is called until the
// first of:
//   - its Subscription is destroyed, assigned over, or Remove()d;
//   - its owner, when one was given (a component or a game object), is destroyed or has its
//     Destroy requested (destruction itself waits for the end of the frame; the listener doesn't);
//   - the list itself is destroyed or cleared (the Subscription then just reads inactive).
//
// A dispatch walks the listeners that were there when it began: a listener added during it first
// hears the next one; a listener removed, or whose owner is destroyed, during it is not called any
// more. So a listener may add or remove listeners, raise again, or destroy the raiser.
//
// The pattern every component follows: pass itself as the owner and keep the Subscription as a
// member, so the listener dies with the component and is never called on its way out.
//
//   class PausePopup final : public engine::Component {
//       engine::Handle<engine::Button> resumeButton;          // authored
//       engine::Subscription resumeClicked;
//       engine::Subscription gameEnded;
//
//       void Awake() override {
//           if (engine::Button* b = resumeButton.Resolve())
//               resumeClicked = b->onClick.AddListener(*this, [this] { Resume(); });
//       }
//       void OnEnable() override {
//           gameEnded = engine::Messenger::AddListener(MessageKeys::END_GAME, *this, [this] { Hide(); });
//       }
//       void OnDisable() override { gameEnded.Remove(); }
//   };
//
// Capturing `this` is then safe: the call can only happen while the owner is alive. Listeners of
// plain objects and statics (engine systems, tests) leave the owner out and keep the token where
// their lifetime is. Adding returns [[nodiscard]]: a dropped token removes the listener at once.
//
// Main thread only.
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Whose death ends a listener: a component (gone once it or its object is destroyed or has its
// Destroy requested), a game object (likewise), or nobody.
class ListenerOwner {
public:
    ListenerOwner() = default;
    ListenerOwner(const Component& component);    // NOLINT: implicit, so `*this` reads naturally
    ListenerOwner(const GameObject& gameObject);  // NOLINT

    bool IsSet() const { return kind != Kind::None; }
    // True once the owner can no longer be called into. Never true without an owner.
    bool IsGone() const;

private:
    enum class Kind : uint8_t { None, Component, GameObject };
    Handle<Object> object;
    Kind kind = Kind::None;
};

namespace detail {

class ListenerList;

// One registration. Shared by its list (and, during a dispatch, by the dispatch); the
// Subscription only watches it, so either side may go first.
struct ListenerRecord {
    virtual ~ListenerRecord() = default;
    std::weak_ptr<ListenerList> List;
    ListenerOwner Owner;
    bool Removed = false;
    bool IsLive() const { return !Removed && !Owner.IsGone(); }
};

// The bookkeeping behind every callback list. Records are only appended while a dispatch runs
// (removal marks them), so a dispatch walks them by index without copying; the marked ones are
// swept when the outermost dispatch ends.
class ListenerList : public std::enable_shared_from_this<ListenerList> {
public:
    void Add(std::shared_ptr<ListenerRecord> record);
    // A record was marked removed, or an owner found gone: sweep now, or after the dispatch.
    void NoteRemoved();
    void RemoveAll();
    int CountLive() const;
    bool Holds(const ListenerRecord& record) const;

    size_t Size() const { return records.size(); }
    const std::shared_ptr<ListenerRecord>& At(size_t index) const { return records[index]; }

    // Marks a dispatch: while one runs nothing is erased from the list.
    class DispatchScope {
    public:
        explicit DispatchScope(ListenerList& list) : list(list) { ++list.dispatchDepth; }
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        // The record may be called now; a record found with a dead owner is marked for the sweep.
        bool ShouldCall(const ListenerRecord& record);

    private:
        ListenerList& list;
    };

private:
    void Sweep();

    std::vector<std::shared_ptr<ListenerRecord>> records;
    int dispatchDepth = 0;
    bool sweepDue = false;
};

}  // namespace detail

// One listener's registration in one callback list. Move-only; destroying it, assigning over it or
// calling Remove takes the listener out. A default-constructed Subscription holds nothing.
class Subscription {
public:
    Subscription() = default;
    ~Subscription() { Remove(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Remove();
            record = std::move(other.record);
        }
        return *this;
    }

    // Takes the listener out now; safe to call twice, during a dispatch, and after the list is gone.
    void Remove();
    // Still registered, its owner alive, its list alive.
    bool IsActive() const;

private:
    friend class SubscriptionAccess;
    explicit Subscription(std::weak_ptr<detail::ListenerRecord> listener) : record(std::move(listener)) {}
    std::weak_ptr<detail::ListenerRecord> record;
};

// For the lists themselves: make a token, and see which record a token stands for.
class SubscriptionAccess {
public:
    static Subscription Make(const std::shared_ptr<detail::ListenerRecord>& record) { return Subscription(record); }
    static std::shared_ptr<detail::ListenerRecord> Find(const Subscription& subscription) {
        return subscription.record.lock();
    }
};

}  // namespace engine

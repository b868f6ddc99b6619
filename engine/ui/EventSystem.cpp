/*
 * Queues input and, at each ProcessEvents call, turns it into handler calls on the objects under a
 * pointer or on the selected one. SDL events and the Inject methods append to the queue; Dispatch
 * then routes each entry to its pointer, scroll, text, key, navigate or submit step. The steps
 * share the one State behind S(): presses in progress by pointer id, the selection, and whether
 * keys steer it. PointerDown, PointerMove and PointerUp work on one PointerState in turn. Objects
 * are held there as handles and resolved at use, since they may be destroyed between events.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <map>

namespace engine {
namespace {

enum class Kind { Pointer, Scroll, Text, Key, Navigate, Submit };

// Only the fields that belong to What are filled in; the others keep their defaults.
struct Queued {
    Kind What;
    int PointerId = 0;
    glm::vec2 Position{0.0f};
    EventSystem::PointerPhase Phase = EventSystem::PointerPhase::Move;
    glm::vec2 Delta{0.0f};
    std::string Text;
    int Key = 0;
    MoveDirection Direction = MoveDirection::None;
};

struct PointerState {
    PointerEventData Data;
    bool Pressed = false;
};

struct State {
    std::vector<Queued> queue;
    // PointerDown adds an entry and PointerUp erases it, so a pointer that merely hovers has none.
    std::map<int, PointerState> pointers;
    Handle<GameObject> selected;
    std::map<int, glm::vec2> lastPositions;   // hovering pointers
    bool navigating = false;                  // the selection is steered by keys, not pointers
    MoveDirection heldDirection = MoveDirection::None;
    double repeatAt = 0.0;                    // unscaled time of the held direction's next step
    EventSystem::ScopeProvider scopeProvider; // kept by Reset: the game installs it once
};

// A function-local static is built at first use, so input injected during static initialization
// elsewhere already finds it ready.
State& S() {
    static State state;
    return state;
}

GameObject* TopHit(glm::vec2 position) {
    std::vector<GraphicHit> hits;
    UISystem::RaycastAll(position, hits);
    return hits.empty() ? nullptr : &hits.front().Target->GetGameObject();
}

// Selecting the current object again does nothing, so a field pressed twice gets no OnDeselect and
// OnSelect pair. The new selection is stored before either handler runs, so a handler that asks
// for it gets the new object.
void Select(GameObject* object) {
    GameObject* previous = S().selected.Resolve();
    if (previous == object) return;
    S().selected = Handle<GameObject>(object);
    ExecuteEvent<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvent<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

Selectable* SelectedSelectable() {
    GameObject* selected = S().selected.Resolve();
    return selected != nullptr ? selected->GetComponent<Selectable>() : nullptr;
}

// The selection when it can be navigated from; else the scope's first control is selected and
// null returned (the step that asked only selects).
Selectable* TakeNavigableSelection(const NavigationScope& scope, const std::vector<Selectable*>& candidates) {
    Selectable* current = SelectedSelectable();
    for (Selectable* candidate : candidates)
        if (candidate == current) return current;
    // Reached when the selection is gone or not among the candidates; a null result here clears
    // it.
    Selectable* first = Navigation::FindFirst(scope, candidates);
    Select(first != nullptr ? &first->GetGameObject() : nullptr);
    return nullptr;
}

// A field being typed into keeps its keys: the arrows move its caret, WASD are letters, Enter ends
// the edit. Navigation waits until the player presses elsewhere.
bool SelectionTakesKeys() {
    GameObject* selected = S().selected.Resolve();
    if (selected == nullptr || !selected->IsActiveInHierarchy()) return false;
    for (const auto& component : selected->GetAllComponents())
        if (component->IsEnabled() && dynamic_cast<IKeyboardHandler*>(component.get()) != nullptr) return true;
    return false;
}

void NavigateStep(MoveDirection direction) {
    // Checked before navigating is set, so keys meant for a text field don't turn the highlight
    // on.
    if (SelectionTakesKeys()) return;
    S().navigating = true;
    const NavigationScope scope = EventSystem::GetNavigationScope();
    std::vector<Selectable*> candidates;
    Navigation::FindCandidates(scope, candidates);
    Selectable* current = TakeNavigableSelection(scope, candidates);
    if (current == nullptr) return;
    if (Selectable* next = Navigation::FindInDirection(*current, direction, candidates)) Select(&next->GetGameObject());
}

void SubmitSelected() {
    if (SelectionTakesKeys()) return;
    S().navigating = true;
    const NavigationScope scope = EventSystem::GetNavigationScope();
    std::vector<Selectable*> candidates;
    Navigation::FindCandidates(scope, candidates);
    Selectable* current = TakeNavigableSelection(scope, candidates);
    if (current == nullptr) return;
    ExecuteEvent<ISubmitHandler>(&current->GetGameObject(), [](ISubmitHandler& h) { h.OnSubmit(); });
}

// While keys steer, the highlight never rests on a control that can't be reached any more: a
// popup that closes or gets covered hands the selection to the one now on top.
void KeepSelectionReachable() {
    const NavigationScope scope = EventSystem::GetNavigationScope();
    // Candidates are gathered only when this test fails, which spares the search on frames where
    // the selection still stands.
    if (Selectable* current = SelectedSelectable(); current != nullptr && Navigation::IsInScope(*current, scope)) return;
    std::vector<Selectable*> candidates;
    Navigation::FindCandidates(scope, candidates);
    Selectable* first = Navigation::FindFirst(scope, candidates);
    Select(first != nullptr ? &first->GetGameObject() : nullptr);
}

void RepeatHeldDirection() {
    State& s = S();
    if (s.heldDirection == MoveDirection::None) return;
    const double now = Time::UnscaledTimeSinceStart();
    if (now < s.repeatAt) return;
    // The next step counts from now and not from when this one was due, so a long frame yields one
    // step and no burst. A direction taken at 2.0 s repeats in the first frame from 2.5 s on, then
    // at least 0.1 s apart.
    s.repeatAt = now + EventSystem::MOVE_REPEAT_RATE;
    NavigateStep(s.heldDirection);
}

void PointerDown(int id, glm::vec2 position) {
    PointerState& state = S().pointers[id];
    if (state.Pressed) return;   // a second press without a release: keep the first
    S().navigating = false;
    PointerEventData& e = state.Data;
    e = PointerEventData();
    e.pointerId = id;
    e.position = position;
    e.pressPosition = position;
    GameObject* hit = TopHit(position);
    e.pointerCurrentRaycast = Handle<GameObject>(hit);
    e.pointerPressRaycast = Handle<GameObject>(hit);
    e.eligibleForClick = true;
    state.Pressed = true;

    // Selection, press and drag are each looked up from the same hit and may land on different
    // objects, such as a button inside a scroll view. The selection changes first, so
    // OnPointerDown runs with it in place.
    Select(FindEventHandler<ISelectHandler>(hit));
    GameObject* press = FindEventHandler<IPointerDownHandler>(hit);
    if (press != nullptr) {
        ExecuteEvent<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    } else {
        // An object that only handles clicks is still remembered as the press, because PointerUp
        // compares the release with it.
        press = FindEventHandler<IPointerClickHandler>(hit);
    }
    e.pointerPress = Handle<GameObject>(press);
    e.clickCount = 1;
    GameObject* drag = FindEventHandler<IDragHandler>(hit);
    e.pointerDrag = Handle<GameObject>(drag);
    ExecuteEvent<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void PointerMove(int id, glm::vec2 position) {
    auto it = S().pointers.find(id);
    // Without a press a move raises nothing; Dispatch has already stored its position for hover
    // queries.
    if (it == S().pointers.end() || !it->second.Pressed) return;
    PointerEventData& e = it->second.Data;
    e.delta = position - e.position;
    e.position = position;
    e.pointerCurrentRaycast = Handle<GameObject>(TopHit(position));
    GameObject* drag = e.pointerDrag.Resolve();
    if (drag == nullptr) return;
    if (!e.dragging) {
        // Measured from the press point and not from the last move, so slow travel adds up. At the
        // default of 10, a press at (100, 100) moved to (106, 106) is about 8.5 away and waits,
        // while (108, 108) is about 11.3 away and starts the drag. Once started, moving back
        // doesn't end it.
        if (glm::length(position - e.pressPosition) < EventSystem::GetDragThreshold()) return;
        e.dragging = true;
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by another object (a scroll view around a button) ends the press.
        GameObject* press = e.pointerPress.Resolve();
        // An object that is both press and drag keeps its press, so a release over it still clicks
        // after the drag.
        if (press != nullptr && press != drag) {
            ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress.Reset();
        }
    }
    // Resolved again because the handlers above may have destroyed the object. The move that
    // starts a drag also delivers its first OnDrag.
    if (GameObject* still = e.pointerDrag.Resolve()) {
        ExecuteEvent<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void PointerUp(int id, glm::vec2 position, bool cancelled) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end() || !it->second.Pressed) return;
    PointerEventData e = it->second.Data;   // a copy: handlers may start new presses
    // Erased before the handlers run, so IsPointerDown is already false inside them and no map
    // entry is used afterwards.
    S().pointers.erase(it);
    e.delta = position - e.position;
    e.position = position;
    GameObject* hit = TopHit(position);
    e.pointerCurrentRaycast = Handle<GameObject>(hit);
    GameObject* press = e.pointerPress.Resolve();
    ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The object under the release may differ from the one first hit, as long as its click handler
    // is the remembered press. A cancelled pointer still gets OnPointerUp, and OnEndDrag if it was
    // dragging, but no click.
    if (!cancelled && press != nullptr && e.eligibleForClick && FindEventHandler<IPointerClickHandler>(hit) == press) {
        ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging) {
        ExecuteEvent<IEndDragHandler>(e.pointerDrag.Resolve(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
}

void Scroll(glm::vec2 position, glm::vec2 delta) {
    PointerEventData e;
    e.pointerId = EventSystem::MOUSE_POINTER_ID;
    e.position = position;
    e.scrollDelta = delta;
    GameObject* hit = TopHit(position);
    e.pointerCurrentRaycast = Handle<GameObject>(hit);
    GameObject* target = FindEventHandler<IScrollHandler>(hit);
    ExecuteEvent<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void Dispatch(const Queued& q) {
    switch (q.What) {
    case Kind::Pointer:
        switch (q.Phase) {
        case EventSystem::PointerPhase::Down: PointerDown(q.PointerId, q.Position); break;
        case EventSystem::PointerPhase::Move:
            S().lastPositions[q.PointerId] = q.Position;
            PointerMove(q.PointerId, q.Position);
            break;
        case EventSystem::PointerPhase::Up: PointerUp(q.PointerId, q.Position, false); break;
        case EventSystem::PointerPhase::Cancel: PointerUp(q.PointerId, q.Position, true); break;
        }
        if (q.Phase != EventSystem::PointerPhase::Move) S().lastPositions[q.PointerId] = q.Position;
        break;
    case Kind::Scroll: Scroll(q.Position, q.Delta); break;
    case Kind::Text:
        // The receiver is looked up at dispatch, so a press queued earlier in the same batch
        // decides which field gets the text.
        ExecuteEvent<IKeyboardHandler>(S().selected.Resolve(), [&](IKeyboardHandler& h) { h.OnTextInput(q.Text); });
        break;
    case Kind::Key:
        ExecuteEvent<IKeyboardHandler>(S().selected.Resolve(), [&](IKeyboardHandler& h) { h.OnKeyDown(q.Key); });
        break;
    case Kind::Navigate: NavigateStep(q.Direction); break;
    case Kind::Submit: SubmitSelected(); break;
    }
}

// With an 800 by 600 window and a 1600 by 1200 drawable the scale is 2, and window point (100, 50)
// becomes (200, 1100). When the window isn't found or has no size, the scale stays 1.
glm::vec2 WindowPointToScreen(Uint32 windowId, int x, int y) {
    // SDL gives window points with y down; the canvas works in drawable pixels with y up.
    glm::vec2 scale(1.0f);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) scale = glm::vec2(Screen::GetSize()) / glm::vec2(w, h);
    }
    return {static_cast<float>(x) * scale.x, static_cast<float>(Screen::GetHeight()) - static_cast<float>(y) * scale.y};
}

}  // namespace

// Nothing is hit-tested here; the target is chosen during ProcessEvents, against the canvases as
// they stand then.
void EventSystem::InjectPointer(int pointerId, glm::vec2 screenPosition, PointerPhase phase) {
    Queued q{Kind::Pointer};
    q.PointerId = pointerId;
    q.Position = screenPosition;
    q.Phase = phase;
    S().queue.push_back(std::move(q));
}

void EventSystem::InjectScroll(glm::vec2 screenPosition, glm::vec2 delta) {
    Queued q{Kind::Scroll};
    q.Position = screenPosition;
    q.Delta = delta;
    S().queue.push_back(std::move(q));
}

void EventSystem::InjectText(std::string utf8) {
    Queued q{Kind::Text};
    q.Text = std::move(utf8);
    S().queue.push_back(std::move(q));
}

void EventSystem::InjectKey(int sdlKeycode) {
    Queued q{Kind::Key};
    q.Key = sdlKeycode;
    S().queue.push_back(std::move(q));
}

void EventSystem::InjectNavigate(MoveDirection direction) {
    // SetNavigateAxis passes None when the axis is released; queued, it would set navigating with
    // no direction to go.
    if (direction == MoveDirection::None) return;
    Queued q{Kind::Navigate};
    q.Direction = direction;
    S().queue.push_back(std::move(q));
}

void EventSystem::InjectSubmit() { S().queue.push_back(Queued{Kind::Submit}); }

void EventSystem::SetNavigateAxis(glm::vec2 value) {
    State& s = S();
    const MoveDirection direction = Navigation::DirectionOf(value);
    // An unchanged direction returns early, so the axis can be fed every frame without restarting
    // the repeat delay.
    if (direction == s.heldDirection) return;
    s.heldDirection = direction;
    // The step is queued, so a key pressed and released within one frame still moves once.
    InjectNavigate(direction);
    s.repeatAt = Time::UnscaledTimeSinceStart() + MOVE_REPEAT_DELAY;
}

void EventSystem::SetNavigationScopeProvider(ScopeProvider provider) { S().scopeProvider = std::move(provider); }

NavigationScope EventSystem::GetNavigationScope() {
    return S().scopeProvider ? S().scopeProvider() : NavigationScope{};
}

bool EventSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report a touch as a mouse event; taking both would press twice, under two
        // pointer ids.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        InjectPointer(MOUSE_POINTER_ID, WindowPointToScreen(event.button.windowID, event.button.x, event.button.y),
                      event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up);
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        InjectPointer(MOUSE_POINTER_ID, WindowPointToScreen(event.motion.windowID, event.motion.x, event.motion.y), PointerPhase::Move);
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
        int x = 0, y = 0;
        // The wheel event's x and y are scroll amounts, so the cursor position is asked for
        // separately.
        SDL_GetMouseState(&x, &y);
        InjectScroll(WindowPointToScreen(event.wheel.windowID, x, y),
                     {static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Finger coordinates are fractions from 0 to 1 with y down: on a 1000 by 500 screen,
        // (0.25, 0.2) becomes (250, 400).
        const glm::vec2 position{event.tfinger.x * static_cast<float>(Screen::GetWidth()),
                                 (1.0f - event.tfinger.y) * static_cast<float>(Screen::GetHeight())};
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
        // Keeping the low 31 bits makes the id non-negative, so a finger can't be mistaken for
        // MOUSE_POINTER_ID.
        InjectPointer(static_cast<int>(event.tfinger.fingerId & 0x7fffffff), position, phase);
        return true;
    }
    case SDL_TEXTINPUT: InjectText(event.text.text); return true;
    case SDL_KEYDOWN: InjectKey(static_cast<int>(event.key.keysym.sym)); return true;
    default: return false;
    }
}

void EventSystem::InstallSdlFeed() {
    // Installed once for the whole run.
    static const Subscription feed = Window::AddEventListener([](const SDL_Event& event) { HandleSdlEvent(event); });
}

void EventSystem::ProcessEvents() {
    // Handlers may inject more events; those wait for the next frame.
    std::vector<Queued> batch;
    // The swap also keeps the loop valid: a handler that injects appends to the shared queue and
    // not to the vector being walked.
    batch.swap(S().queue);
    for (const Queued& q : batch) Dispatch(q);
    RepeatHeldDirection();
    // Comes last because the events and the repeated step may have closed or covered the popup
    // that holds the selection.
    if (S().navigating) KeepSelectionReachable();
}

// Presses are dropped without OnPointerUp or OnEndDrag, and the selection without OnDeselect. The
// repeat time can stay, since SetNavigateAxis sets it anew with the next direction.
void EventSystem::Reset() {
    S().queue.clear();
    S().pointers.clear();
    S().lastPositions.clear();
    S().selected.Reset();
    S().navigating = false;
    S().heldDirection = MoveDirection::None;
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 screenPosition) {
    std::vector<GraphicHit> hits;
    UISystem::RaycastAll(screenPosition, hits);
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (const GraphicHit& hit : hits) out.push_back(&hit.Target->GetGameObject());
    return out;
}

// A pressed pointer is tested at the position its press last reached, another at the last position
// seen; an id that has sent nothing yet is over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto pressed = S().pointers.find(pointerId);
    if (pressed != S().pointers.end()) return TopHit(pressed->second.Data.position) != nullptr;
    auto hover = S().lastPositions.find(pointerId);
    return hover != S().lastPositions.end() && TopHit(hover->second) != nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it != S().pointers.end() && it->second.Pressed;
}

GameObject* EventSystem::FindSelectedGameObject() { return S().selected.Resolve(); }

void EventSystem::SetSelectedGameObject(GameObject* object) { Select(object); }

bool EventSystem::IsNavigating() { return S().navigating; }

bool EventSystem::IsHighlighted(const GameObject& object) {
    return S().navigating && S().selected.Resolve() == &object;
}

}  // namespace engine

#pragma once
// Pointer events of the canvas: what a press, a drag or a release carries, and the handler
// interfaces a component implements to receive them. Events go to the first object, from the
// one under the pointer up through its parents, with an active and enabled handler.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Camera;

struct PointerEventData {
    int pointerId = 0;                  // -1 the mouse, touches their finger index
    glm::vec2 position{0.0f};           // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};              // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    const Camera* pressEventCamera = nullptr;   // canvases draw in screen space: always null
    const Camera* enterEventCamera = nullptr;
    Handle<GameObject> pointerCurrentRaycast;   // the object under the pointer now
    Handle<GameObject> pointerPressRaycast;     // the object under the pointer at the press
    Handle<GameObject> pointerPress;            // the object that took the press
    Handle<GameObject> pointerDrag;             // the object being dragged
    // A handler may mark the event used; nothing reads it but other handlers.
    bool used = false;
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
// Keyboard focus: the selected object hears typed text and keys.
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
// The selected object hears Submit (Enter, a controller's A) when a keyboard or controller player presses it.
class ISubmitHandler { public: virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };

// The first object from `start` up through its parents with an active and enabled component
// implementing Handler; null when none.
template <typename Handler> GameObject* FindEventHandler(GameObject* start) {
    for (GameObject* object = start; object != nullptr;) {
        if (object->IsActiveInHierarchy()) {
            for (const auto& component : object->GetAllComponents()) {
                if (dynamic_cast<Handler*>(component.get()) != nullptr && component->IsEnabled()) return object;
            }
        }
        Transform* parent = object->GetTransform().GetParent();
        object = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

// Runs `call` on every enabled Handler of `object`; false when it has none.
template <typename Handler, typename Call> bool ExecuteEvent(GameObject* object, Call call) {
    if (object == nullptr || !object->IsActiveInHierarchy()) return false;
    std::vector<std::pair<Handle<Component>, Handler*>> handlers;
    for (const auto& component : object->GetAllComponents()) {
        if (auto* handler = dynamic_cast<Handler*>(component.get()); handler != nullptr && component->IsEnabled()) {
            handlers.emplace_back(Handle<Component>(component.get()), handler);
        }
    }
    // A handler may destroy its object or the other handlers: each is checked before its call.
    for (const auto& [alive, handler] : handlers) {
        if (alive == nullptr) continue;
        call(*handler);
    }
    return !handlers.empty();
}

}  // namespace engine

namespace engine {

// Keyboard input for the selected object (an input field): typed text (UTF-8, as SDL's text
// input gives it) and key presses (SDL key codes).
class IKeyboardHandler {
public:
    virtual ~IKeyboardHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKeyDown(int sdlKeycode) = 0;
};

}  // namespace engine

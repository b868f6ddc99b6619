#pragma once
// Pointer and keyboard input of the canvases. The input layer (or a test) injects pointer
// presses, moves and releases in screen pixels (origin bottom-left); they are queued and
// dispatched at the frame's Input stage: the object under a press (hit testing in sorting
// order) gets OnPointerDown, a move beyond the drag threshold starts a drag (OnBeginDrag,
// then OnDrag each move), the release gets OnPointerUp, OnEndDrag and, when it lands on the
// pressed object without a drag taking over, OnPointerClick. Typed text and keys go to the
// selected object (the input field last pressed).
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class EventSystem {
public:
    enum class PointerPhase { Down, Move, Up, Cancel };
    static constexpr int MOUSE_POINTER_ID = -1;

    // Pixels a pointer must travel from its press before a drag starts.
    static float GetDragThreshold() { return dragThreshold; }
    static void SetDragThreshold(float pixels) { dragThreshold = pixels >= 0.0f ? pixels : 0.0f; }

    static void InjectPointer(int pointerId, glm::vec2 screenPosition, PointerPhase phase);
    static void InjectScroll(glm::vec2 screenPosition, glm::vec2 delta);
    static void InjectText(std::string utf8);
    static void InjectKey(int sdlKeycode);
    // Turns an SDL mouse, touch, wheel, text or key event into the matching injection; mouse
    // events that SDL makes up from touches are dropped. False when the event is not one of them.
    static bool HandleSdlEvent(const SDL_Event& event);
    // Listens to the window's event pump (once; later calls do nothing), so that the canvases
    // get the mouse, touches, wheel, text and keys without anyone forwarding them. The first
    // canvas installs it.
    static void InstallSdlFeed();

    // Dispatches everything queued, in order (the Input stage calls it).
    static void ProcessEvents();
    // Forgets queued events, pointers held down and the selection (tests, scene changes).
    static void Reset();

    // Objects under a screen point that take pointer events, the top one first.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screenPosition);
    static bool IsPointerOverGameObject(int pointerId = MOUSE_POINTER_ID);
    static bool IsPointerDown(int pointerId);

    static GameObject* FindSelectedGameObject();
    static void SetSelectedGameObject(GameObject* object);

private:
    static inline float dragThreshold = 10.0f;
};

}  // namespace engine

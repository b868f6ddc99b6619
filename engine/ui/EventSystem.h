#pragma once
// Pointer and keyboard input of the canvases. The input layer (or a test) injects pointer
// presses, moves and releases in screen pixels (origin bottom-left); they are queued and
// dispatched at the frame's Input stage: the object under a press (hit testing in sorting
// order) gets OnPointerDown, a move beyond the drag threshold starts a drag (OnBeginDrag,
// then OnDrag each move), the release gets OnPointerUp, OnEndDrag and, when it lands on the
// pressed object without a drag taking over, OnPointerClick. Typed text and keys go to the
// selected object (the input field last pressed).
//
// Keyboard and controller players move the selection instead (Navigation.h): a navigate moves
// it to the next reachable control in that direction, a submit presses the selected one. The
// first navigate or submit after a press only selects (the scope's first control, when nothing
// reachable is selected). From then on the selection is highlighted, and while it is, a selection
// that can no longer be reached (its popup closed or got covered) moves to the first control of
// the scope; a pointer press ends the highlight. While the selection is a field being typed
// into, navigate and submit leave it alone (its keys are the field's).
#include "engine/ui/Navigation.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <functional>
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
    // One step of the selection, and a press of the selected control (queued like the pointers).
    static void InjectNavigate(MoveDirection direction);
    static void InjectSubmit();
    // The held navigation axis (a stick, the arrow keys): a new direction steps at once, holding
    // it steps again after MOVE_REPEAT_DELAY and then every MOVE_REPEAT_RATE seconds of real time
    // (a paused game still navigates).
    static void SetNavigateAxis(glm::vec2 value);
    static constexpr double MOVE_REPEAT_DELAY = 0.5;
    static constexpr double MOVE_REPEAT_RATE = 0.1;
    // Which controls navigation may reach; asked at every navigate and every frame the selection
    // is highlighted. Without a provider, every reachable control on screen. Kept by Reset.
    using ScopeProvider = std::function<NavigationScope()>;
    static void SetNavigationScopeProvider(ScopeProvider provider);
    static NavigationScope GetNavigationScope();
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
    // A keyboard or controller player is steering the selection (since their last navigate or
    // submit, no pointer was pressed).
    static bool IsNavigating();
    // `object` is the selection and is shown as such (IsNavigating).
    static bool IsHighlighted(const GameObject& object);

private:
    static inline float dragThreshold = 10.0f;
};

}  // namespace engine

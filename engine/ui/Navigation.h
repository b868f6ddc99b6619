#pragma once
// Moving the selection between controls by direction, as a keyboard or controller player does
// (the event system's Navigate). A control can be navigated to when it is active, interactable,
// its centre is on screen and the hit test at its centre -- the one a finger's press runs --
// lands on it: so a control under a popup's dimming layer, a panel or a canvas group that lets
// presses through can't be reached, exactly as a tap can't reach it. A scope can narrow the
// controls further to one subtree (the popup on top).
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;
class Selectable;

enum class MoveDirection { None, Left, Up, Right, Down };

// Which controls Navigate may reach now. `Everything`: every reachable control on screen.
// Otherwise only those below Root; with no Root, none (nothing can be navigated).
struct NavigationScope {
    bool Everything = true;
    Handle<GameObject> Root;
    Handle<GameObject> FirstSelected;  // where the selection goes first, when it can be reached
};

class Navigation {
public:
    // Past this much tilt an axis points somewhere (a stick in its dead zone points nowhere).
    static constexpr float AXIS_THRESHOLD = 0.5f;

    // The direction an axis points to: its dominant component, None inside the threshold.
    static MoveDirection DirectionOf(glm::vec2 axis);
    static glm::vec2 VectorOf(MoveDirection direction);

    // Active, enabled, interactable, centred on screen and hit at its centre.
    static bool IsReachable(const Selectable& selectable);
    // Reachable and inside the scope.
    static bool IsInScope(const Selectable& selectable, const NavigationScope& scope);
    // The controls the scope lets Navigate reach, in hierarchy order (canvases in drawing order).
    static void FindCandidates(const NavigationScope& scope, std::vector<Selectable*>& out);
    // The first selection in a scope: its FirstSelected when that can be reached, else the first
    // candidate; null when there is none.
    static Selectable* FindFirst(const NavigationScope& scope, const std::vector<Selectable*>& candidates);
    // The candidate a move from `from` in `direction` lands on: ahead of it on screen, preferring
    // near ones and those in line with it; null when nothing lies that way.
    static Selectable* FindInDirection(const Selectable& from, MoveDirection direction,
                                       const std::vector<Selectable*>& candidates);
};

}  // namespace engine

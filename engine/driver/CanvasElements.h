#pragma once
// The canvas elements a player could press: objects on a drawn canvas with a pointer handler
// (buttons, toggles, input fields, sticks, scroll views). An element is reachable by a tap when
// it is active, interactable (a selectable that no canvas group switches off), not faded out
// to nothing, its centre is on screen, and the hit test at its centre, the same the event
// system runs for a finger, lands on it or on a child of it that has no handler of its own:
// so an element under a blocking panel, a dimming layer or a canvas group that lets presses
// through is not reachable.
#include "engine/core/Object.h"
#include "engine/driver/DriverCommand.h"
#include "engine/render/Rect.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct CanvasElement {
    Handle<GameObject> Object;
    std::string Path;                // object names from the scene root, joined by '/'
    std::string Text;                // the first text shown on it or a child ("" when none)
    std::vector<std::string> Texts;  // every text shown on it or its children (not on child elements)
    Rect ScreenRect;                 // screen pixels, origin bottom-left (the event system's space)

    // The rectangle in screen pixels from the top-left corner, as a shot shows it.
    Rect GetWindowRect() const;
};

class CanvasElements {
public:
    // Reachable elements: canvases in drawing order, objects in hierarchy order.
    static std::vector<CanvasElement> FindReachable();
    // The reachable element the target names (the first one, when several do); otherwise
    // nothing, with what keeps it from being tapped in `why`.
    static std::optional<CanvasElement> TryResolve(const DriverTarget& target, std::string& why);

    static std::string GetPath(const GameObject& object);
    static nlohmann::ordered_json ToJson(const std::vector<CanvasElement>& elements);
};

}  // namespace engine

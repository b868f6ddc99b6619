#pragma once
// Base of the canvas toolkit's components. The canvases walk their trees every frame; telling
// the kinds apart with one virtual call instead of a dynamic_cast per kind keeps that walk cheap.
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class ILayoutElement;

enum class UIKind : uint8_t { Other, Graphic, CanvasGroup, RectMask, Canvas, LayoutGroup, ContentSizeFitter, LayoutElement };

class UIBehaviour : public Component {
public:
    virtual UIKind GetUIKind() const { return UIKind::Other; }
    // This component's layout sizes, when it has any.
    virtual ILayoutElement* AsLayoutElement() { return nullptr; }
};

// The toolkit component of that kind's pointer when `component` is one, else null.
inline UIBehaviour* AsUIBehaviour(Component* component) { return dynamic_cast<UIBehaviour*>(component); }

}  // namespace engine

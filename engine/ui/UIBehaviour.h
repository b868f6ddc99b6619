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

    // Queues the layout this component takes part in for the next rebuild (LayoutRebuilder).
    // The toolkit's setters call it; a component of its own whose layout sizes change (or a
    // direct write to what a layout reads) must call it too, or the canvas keeps the old layout.
    void MarkLayoutDirty();

    // Layout elements, groups and fitters queue their layout when they come and go. A subclass
    // that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // A setter's body: assigns and queues the layout when the value changes.
    template <typename T> void SetLayoutProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkLayoutDirty();
    }

private:
    bool AffectsLayout();
};

// The toolkit component of that kind's pointer when `component` is one, else null.
inline UIBehaviour* AsUIBehaviour(Component* component) { return dynamic_cast<UIBehaviour*>(component); }

}  // namespace engine

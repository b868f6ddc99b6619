#pragma once
// Clips everything below it to its rectangle, for drawing and for pointer events alike
// (the viewport of a scroll view).
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D final : public UIBehaviour {
public:
    UIKind GetUIKind() const override { return UIKind::RectMask; }
};

}  // namespace engine

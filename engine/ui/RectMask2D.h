#pragma once
// Clips everything below it to its rectangle, for drawing and for pointer events alike
// (the viewport of a scroll view).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Component {};

}  // namespace engine

#pragma once
// Lays a popup's rectangles out again after its texts change (now and on the next frame).
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace kuvo {

void RebuildLayouts(const std::vector<engine::Handle<engine::RectTransform>>& layouts);

}  // namespace kuvo

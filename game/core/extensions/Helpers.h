#pragma once
#include "engine/core/Guid.h"
#include "game/core/extensions/WaitFor.h"

#include <glm/glm.hpp>

#include <string_view>

namespace engine { class RectTransform; }

namespace kuvo::Helpers {

// A stable identifier for a text: its 16 bytes are the MD5 digest of the text's UTF-8 bytes,
// in digest order.
engine::Guid CreateGuidFromString(std::string_view input);

// `targetPosition` with x kept in [0, screen width - the element's laid-out width] and y in
// [0, screen height - its laid-out height] (screen pixels). The lower bound is tested first, so
// an element larger than the screen ends on the upper bound unless the target lies below 0.
glm::vec2 ClampToScreen(const engine::RectTransform& element, glm::vec2 targetPosition);

inline WaitFor::SecondsWait GetWaitForSeconds(float seconds) { return WaitFor::Seconds(seconds); }

}  // namespace kuvo::Helpers

#pragma once
#include "engine/core/Guid.h"
#include "game/core/extensions/WaitFor.h"

#include <string_view>

namespace kuvo::Helpers {

// A stable identifier for a text: its 16 bytes are the MD5 digest of the text's UTF-8 bytes,
// in digest order.
engine::Guid CreateGuidFromString(std::string_view input);

inline WaitFor::SecondsWait GetWaitForSeconds(float seconds) { return WaitFor::Seconds(seconds); }

}  // namespace kuvo::Helpers

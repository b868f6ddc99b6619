#pragma once
// Colours of the map's authored looks are written "#rrggbb" or "#rrggbbaa".
#include "engine/render/Color.h"

#include <optional>
#include <string_view>

namespace kuvo {

// Nothing for text that is no such colour.
std::optional<engine::Color> ParseMapColor(std::string_view text);

}  // namespace kuvo

#pragma once
// Every check of the shipped content in one validator: the settings catalogues, the data-store
// catalogues (items, missions, daily reward, level map), the level list, whose rewards are
// checked against the item catalogue, the input bindings, the theme, the tutorial's course, the
// audio settings, the game manager's switches and where the level map's pages place their levels.
#include "game/core/content/ContentValidator.h"

namespace kuvo {

void AddAllContentChecks(ContentValidator& validator);

}  // namespace kuvo

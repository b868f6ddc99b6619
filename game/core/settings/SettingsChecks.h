#pragma once
// The content checks of the settings catalogues.
#include "game/core/content/ContentValidator.h"

namespace kuvo {

// Adds the checks of the settings catalogues (characters, rewards, environment, pools).
void AddSettingsChecks(ContentValidator& validator);

}  // namespace kuvo

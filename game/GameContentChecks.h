#pragma once
// Every check of the shipped content in one validator: the settings catalogues, the data-store
// catalogues (items, missions, daily reward, level map) and the level list, whose rewards are
// checked against the item catalogue.
#include "game/core/content/ContentValidator.h"

namespace kuvo {

void AddAllContentChecks(ContentValidator& validator);

}  // namespace kuvo

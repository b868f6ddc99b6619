#pragma once
// The content validator's checks of the level world: the map asset catalogue covers every set
// and obstacle kind, and every level of the list parses, can be won with what its areas place,
// fits its grid, names kinds the character catalogue knows and pays rewards that exist.
#include "game/core/settings/MapReward.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kuvo {

class ContentValidator;

// Whether the item catalogue of a content folder holds a reward's item.
using RewardItemLookup = std::function<bool(const std::filesystem::path& contentDir, const MapReward& reward)>;

// The problems of the level list and map assets of one content folder. Without an item
// lookup, rewards are checked against the reward catalogue of the game settings.
std::vector<std::string> CheckLevelContent(const std::filesystem::path& contentDir, const RewardItemLookup& itemLookup = {});

// Adds the "levels" check to the validator.
void AddLevelChecks(ContentValidator& validator, RewardItemLookup itemLookup = {});

}  // namespace kuvo

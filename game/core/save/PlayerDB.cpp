/*
 * Changes the player record in memory. The Add and Spend methods also write the whole record at
 * once, while UnlockLevel leaves that to its caller.
 */
#include "game/core/save/PlayerDB.h"

#include "game/core/save/DataName.h"
#include "game/core/save/RecordMath.h"
#include "game/core/save/SaveLoadManager.h"

#include <algorithm>

namespace kuvo::SaveLoadSystem {

std::string PlayerDB::PlayerID() const {
    if (ID && !ID->empty()) return *ID;
    return Id.ToString();
}

void PlayerDB::UnlockLevel(int level, int mapID, const std::function<void(bool)>& callback) {
    std::vector<int>& levels = ListUnlockMap.GetOrAdd(mapID);
    const bool added = std::find(levels.begin(), levels.end(), level) == levels.end();
    if (added) levels.push_back(level);
    // Runs after the list has changed, so a callback that saves the record includes the new level.
    if (callback) callback(added);
}

// These methods don't pass on the result of Save; memory holds the new amount either way.
void PlayerDB::AddGem(int n) { Gem = SaturatingAdd(Gem, n); Save(); }
void PlayerDB::AddEnergy(int n) { Energy = SaturatingAdd(Energy, n); Save(); }
void PlayerDB::AddStar(int n) { Star = SaturatingAdd(Star, n); Save(); }
void PlayerDB::SpendGem(int n) { Gem = std::max(0, SaturatingSub(Gem, n)); Save(); }
void PlayerDB::SpendEnergy(int n) { Energy = std::max(0, SaturatingSub(Energy, n)); Save(); }

bool PlayerDB::Save() const { return SaveLoadManager::SaveData(DataName::PLAYER_DB, *this); }

}  // namespace kuvo::SaveLoadSystem

/*
 * Keeps the player's level progress: stars per level, grouped in map pages, and the highest level
 * reached. A first-run record is built from the level catalogue, and a later merge adds pages and
 * levels the record lacks while keeping earned stars. Finishing a level updates the record in
 * memory and then hands it whole to the owning store. Finding the current page relies on pages and
 * levels being in ascending order, which the merge restores after adding anything. The catalogue
 * lookups and the boss-level query are here too.
 */
#include "game/core/records/MapScrollingDB.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace kuvo {

using engine::Debug;

// A miss is silent because callers probe page after page and expect most pages not to hold the
// level.
LevelDB* MapDB::GetLevelDB(int32_t levelID) {
    for (LevelDB& level : LstLevelDB)
        if (level.LevelID == levelID) return &level;
    return nullptr;
}

void MapScrollingDB::SaveMapLevel(int32_t levelID, int32_t starComplete, const std::function<void(int)>& action) {
    LevelDB* level = GetLevelDBByIdLevel(levelID);
    // Only finishing the frontier level moves the frontier: with MaxLevelReached 5, finishing 5
    // makes it 6, while replaying 3 leaves it at 5. This happens even when the record has no entry
    // for the level.
    if (levelID == MaxLevelReached) MaxLevelReached = levelID + 1;
    // Stars only go up, and the callback receives just the gain: a stored 1 beaten by 3 passes 2,
    // while a repeat with 2 passes nothing. The callback runs before the new value is stored, so
    // it still sees the old star count in the record.
    if (level != nullptr && starComplete > level->StarReceived) {
        if (action) action(starComplete - level->StarReceived);
        level->StarReceived = starComplete;
    }
    Save();
}

// Picks the first page whose last level is at or past the frontier. With pages ending at levels 10
// and 20, a frontier of 11 gives the second page. A frontier of 21, once everything is finished,
// falls back to the last page that has levels. The second value of the pair is always
// MaxLevelReached.
std::pair<int32_t, int32_t> MapScrollingDB::GetCurrentMapReached() const {
    const MapDB* lastWithLevels = nullptr;
    for (const MapDB& map : LstMapDB) {
        // A page without levels holds no frontier; skip it rather than read past its end.
        if (map.LstLevelDB.empty()) continue;
        lastWithLevels = &map;
        if (map.LstLevelDB.back().LevelID >= MaxLevelReached) return {map.MapID, MaxLevelReached};
    }
    if (lastWithLevels != nullptr) return {lastWithLevels->MapID, MaxLevelReached};
    if (!LstMapDB.empty()) return {LstMapDB.back().MapID, MaxLevelReached};
    Debug::LogErrorFormat("Can't find {0} with ID - {1}", "MapDB", MaxLevelReached);
    return {0, MaxLevelReached};
}

MapDB* MapScrollingDB::GetMapWithMapID(int32_t idMap) {
    for (MapDB& map : LstMapDB)
        if (map.MapID == idMap) return &map;
    Debug::LogErrorFormat("Can't find {0} with ID - {1}", "MapDB", idMap);
    return nullptr;
}

LevelDB* MapScrollingDB::GetLevelDBByIdLevel(int32_t level) {
    for (MapDB& map : LstMapDB)
        if (LevelDB* found = map.GetLevelDB(level)) return found;
    return nullptr;
}

int32_t MapScrollingDB::GetTotalReachedStars() const {
    // The sum is kept in 64 bits and clamped at the end, so large stored values cannot overflow
    // the 32-bit result.
    int64_t total = 0;
    for (const MapDB& map : LstMapDB)
        for (const LevelDB& level : map.LstLevelDB) total += level.StarReceived;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void MapScrollingDB::Save() {
    RecordOwner* store = owner.Find();
    // Without a store the changes stay in memory and only an error is logged; the caller is not
    // told.
    if (store == nullptr) {
        Debug::LogError("Can't find DBController: level map not saved");
        return;
    }
    store->SetMAP_SCROLLING(*this);
}

namespace {
// One query shared by every LevelData. Until it is set, or after an empty function is set, no
// level counts as a boss level.
std::function<bool(int32_t)> bossLevelQuery;
}

bool LevelData::GetLevelEvent() const { return bossLevelQuery && bossLevelQuery(LevelID); }
void LevelData::SetBossLevelQuery(std::function<bool(int32_t)> query) { bossLevelQuery = std::move(query); }

const LevelData* MapDataSO::GetLevelDataWithStageID(int32_t id) const {
    for (const LevelData& level : LstLevelData)
        if (level.LevelID == id) return &level;
    Debug::LogErrorFormat("Can't find {0} with ID - {1}", "LevelData", id);
    return nullptr;
}

const MapDataSO* MapScrollingDataSO::GetMapDataWithStageID(int32_t id) const {
    for (const MapDataSO& map : LstMapData)
        if (map.MapID == id) return &map;
    Debug::LogErrorFormat("Can't find {0} with ID - {1}", "MapDataSO", id);
    return nullptr;
}

std::string MapScrollingDataSO::GetSpritePointWithStatus(kuvo::PointStatus status) const {
    for (const SpritePointData& point : LstSpritePointData)
        if (point.PointStatus == status) return point.SpriteStatus;
    // An unknown status gives an empty string with no error logged, unlike the id lookups above.
    return {};
}

// Copies the catalogue's page and level order as it stands, without sorting. The result has no
// owner set here and is not saved.
MapScrollingDB BuildFirstRunMapScrolling(const MapScrollingDataSO& catalogue) {
    MapScrollingDB record;
    record.MaxLevelReached = 1;
    for (const MapDataSO& page : catalogue.LstMapData) {
        MapDB map;
        map.MapID = page.MapID;
        for (const LevelData& level : page.LstLevelData) map.LstLevelDB.push_back(LevelDB{level.LevelID, 0});
        record.LstMapDB.push_back(std::move(map));
    }
    return record;
}

// Changes the record in memory only; the return value tells the caller whether anything was added.
// Pages and levels that left the catalogue stay in the record.
bool MergeMapScrollingCatalogue(MapScrollingDB& record, const MapScrollingDataSO& catalogue) {
    bool added = false;
    for (const MapDataSO& page : catalogue.LstMapData) {
        MapDB* map = nullptr;
        for (MapDB& candidate : record.LstMapDB)
            if (candidate.MapID == page.MapID) { map = &candidate; break; }
        if (map == nullptr) {
            record.LstMapDB.push_back(MapDB{page.MapID, {}});
            // Taken again after the append because growing the list may move its entries.
            map = &record.LstMapDB.back();
            added = true;
        }
        for (const LevelData& level : page.LstLevelData) {
            // The search covers the whole record, not just this page, so a level that the
            // catalogue moved to another page stays where it was, with its stars, and is not
            // duplicated.
            if (record.GetLevelDBByIdLevel(level.LevelID) != nullptr) continue;
            map->LstLevelDB.push_back(LevelDB{level.LevelID, 0});
            added = true;
        }
    }
    // The map page steps through pages by id and levels in ascending order: keep that order
    // when new pages or levels arrive between old ones.
    if (added) {
        // Sorting moves entries, so pointers into these lists obtained before the merge may refer
        // to a different page or level afterwards.
        std::stable_sort(record.LstMapDB.begin(), record.LstMapDB.end(),
                         [](const MapDB& a, const MapDB& b) { return a.MapID < b.MapID; });
        for (MapDB& map : record.LstMapDB)
            std::stable_sort(map.LstLevelDB.begin(), map.LstLevelDB.end(),
                             [](const LevelDB& a, const LevelDB& b) { return a.LevelID < b.LevelID; });
    }
    return added;
}

}  // namespace kuvo

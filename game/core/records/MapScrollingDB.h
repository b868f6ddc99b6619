#pragma once
// The level-map record, stored under "MAP_SCROLLING": the highest open level and the best
// stars of every level of every map page; and its authored map asset.
#include "game/core/records/RecordOwner.h"
#include "game/core/types/EnumNames.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kuvo {

enum class PointStatus : int { None = 0, Locked = 1, NormalOpened = 2, EventOpened = 3 };

template <> struct EnumTable<PointStatus> {
    static constexpr std::array Entries{
        std::pair{PointStatus::None, std::string_view("None")},
        std::pair{PointStatus::Locked, std::string_view("Locked")},
        std::pair{PointStatus::NormalOpened, std::string_view("NormalOpened")},
        std::pair{PointStatus::EventOpened, std::string_view("EventOpened")}
    };
};

struct LevelDB {
    int32_t LevelID = 0;
    int32_t StarReceived = 0;   // best stars earned, 0 to 3

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("LevelID", self.LevelID);
        v("StarReceived", self.StarReceived);
    }
};

struct MapDB {
    int32_t MapID = 0;
    std::deque<LevelDB> LstLevelDB;

    // First level with that id, or null, without a message.
    LevelDB* GetLevelDB(int32_t levelID);

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("MapID", self.MapID);
        v("LstLevelDB", self.LstLevelDB);
    }
};

class MapScrollingDB {
public:
    int32_t MaxLevelReached = 0;    // highest playable level; 1 on a new game
    std::deque<MapDB> LstMapDB;

    // Records a won level: the frontier level opens the next; a better result calls `action`
    // with the gain before storing it. Saves in every case.
    void SaveMapLevel(int32_t levelID, int32_t starComplete, const std::function<void(int)>& action);
    // (MapID of the page holding MaxLevelReached, MaxLevelReached); the last page once all are won.
    std::pair<int32_t, int32_t> GetCurrentMapReached() const;
    // First page with that id; a miss logs "Can't find MapDB with ID - {id}".
    MapDB* GetMapWithMapID(int32_t idMap);
    LevelDB* GetLevelDBByIdLevel(int32_t level);
    int32_t GetTotalReachedStars() const;
    // Hands the whole record to the MAP_SCROLLING setter of the store holding it, which writes it.
    void Save();
    // The store holding this record; set by the store.
    void SetOwner(const RecordOwnerLink& store) { owner.Rebind(store); }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("MaxLevelReached", self.MaxLevelReached);
        v("LstMapDB", self.LstMapDB);
    }

private:
    RecordOwnerLink owner;
};

struct LevelData {
    int32_t LevelID = 0;
    int32_t PixelPosition[2] = {0, 0};  // the point on the page's artwork
    bool LevelEvent = false;            // unused: boss levels come from the level list

    // Whether the level list marks this level as a boss level. False until the level list's
    // owner, a layer above, installs its answer.
    bool GetLevelEvent() const;
    static void SetBossLevelQuery(std::function<bool(int32_t levelID)> query);
};

struct MapDataSO {
    int32_t MapID = 0;
    std::string Background;             // emoji or colour name of the page
    std::vector<LevelData> LstLevelData;

    // A miss logs "Can't find LevelData with ID - {id}".
    const LevelData* GetLevelDataWithStageID(int32_t id) const;
};

struct SpritePointData {
    kuvo::PointStatus PointStatus = kuvo::PointStatus::None;
    std::string SpriteStatus;           // emoji
};

class MapScrollingDataSO {
public:
    std::string sprGreyStar;
    std::string sprStar;
    std::vector<SpritePointData> LstSpritePointData;
    std::vector<MapDataSO> LstMapData;

    // A miss logs "Can't find MapDataSO with ID - {id}".
    const MapDataSO* GetMapDataWithStageID(int32_t id) const;
    // The first matching sprite, or empty.
    std::string GetSpritePointWithStatus(kuvo::PointStatus status) const;
};

// MaxLevelReached 1 and every authored level at 0 stars.
MapScrollingDB BuildFirstRunMapScrolling(const MapScrollingDataSO& catalogue);
// Adds the pages and levels authored since the record was made (at 0 stars). True when any was added.
bool MergeMapScrollingCatalogue(MapScrollingDB& record, const MapScrollingDataSO& catalogue);

}  // namespace kuvo

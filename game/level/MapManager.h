#pragma once
// The level list of the whole run: loaded once at start-up, then shared read-only by every
// scene (level selection, the level map, the map builder, goals and rewards).
//
// A list that can't be read, isn't a list of map records or is empty fails the load with a
// clear "Error: level list ..." in the log; start-up then stops instead of waiting forever.
#include "game/level/IMap.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class MapManager {
public:
    static constexpr std::string_view LEVEL_LIST_FILE = "levels.json";   // in the content folder

    // Loads the list (from the authored setting when one was chosen, else from the level-list
    // document of the content folder) and calls back with whether it holds records.
    static void Initialize(const std::function<void(bool)>& callback);
    // Loads from document text; `source` names it in the log. False, with the error logged,
    // when it gives no list. Problems with single fields are logged and their defaults kept.
    static bool LoadFromText(std::string_view text, std::string_view source);
    // Chooses the authored list over the document for the next Initialize.
    static void SetMapSetting(MapSetting setting, bool useMapSetting);

    static bool IsInitialized() { return initialized; }
    static const std::vector<IMap>& ListMaps() { return maps; }
    // The first record with that Index, or null.
    static const IMap* GetMap(int level);
    // Any area of the map places a boss group.
    static bool IsMapBoss(const IMap& map);
    // False when no record has that Index.
    static bool IsMapBoss(int levelID);
    static const std::string& GetLastError() { return lastError; }

    // Forgets the list (tests, and a fresh start of the program).
    static void Reset();

private:
    static bool Fail(std::string message);

    static inline std::vector<IMap> maps;
    static inline MapSetting mapSetting;
    static inline bool useMapSetting = false;
    static inline bool initialized = false;
    static inline std::string lastError;
};

}  // namespace kuvo

/*
 * Keeps the shared level list: text is parsed through MapFactory, and the result replaces the held
 * list only on success. A failed LoadFromText leaves the earlier list and the initialized flag as
 * they were and changes only lastError. GetMap returns pointers into the list, so a later load or
 * Reset makes them dangle.
 */
#include "game/level/MapManager.h"

#include "engine/core/Debug.h"
#include "game/level/LevelListValidator.h"
#include "game/level/MapFactory.h"


namespace kuvo {

bool MapManager::LoadFromText(std::string_view text, std::string_view source) {
    MapFactory factory = MapFactory::Builder(nullptr).With(std::string(text)).Build();
    if (!factory.Initialized) {
        // The parser appends its fatal reason last, after field problems of earlier records, so
        // back() names the cause.
        std::string reason = factory.Problems.empty() ? "it holds no map record" : factory.Problems.back();
        return Fail("Error: level list " + std::string(source) + ": " + reason);
    }
    for (const std::string& problem : factory.Problems)
        engine::Debug::LogErrorFormat("Error: level list {}: {}", source, problem);
    maps = std::move(factory.ListMap);
    initialized = true;
    lastError.clear();
    return true;
}

void MapManager::SetMapSetting(MapSetting setting, bool use) {
    mapSetting = std::move(setting);
    useMapSetting = use;
}

const IMap* MapManager::GetMap(int level) {
    for (const IMap& map : maps)
        if (map.Index == level) return &map;
    return nullptr;
}

bool MapManager::IsMapBoss(const IMap& map) {
    for (const MapArea& area : map.MapAreas)
        if (!area.Bosses.empty()) return true;
    return false;
}

bool MapManager::IsMapBoss(int levelID) {
    const IMap* map = GetMap(levelID);
    return map != nullptr && IsMapBoss(*map);
}

void MapManager::Reset() {
    maps.clear();
    mapSetting = {};
    useMapSetting = false;
    initialized = false;
    lastError.clear();
}

bool MapManager::Fail(std::string message) {
    // Logged first because the next line moves the text away.
    engine::Debug::LogError(message);
    lastError = std::move(message);
    return false;
}

}  // namespace kuvo

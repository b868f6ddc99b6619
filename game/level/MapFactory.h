#pragma once
// Reads the level-list document: a JSON array of map records. Keys match field names
// without regard to case; unknown keys are ignored; a missing or null value leaves the
// field's default; enum fields take the member's number or its name.
//
// A document that is not JSON, is not an array, holds no record or holds an element that is
// no object gives no list. A field with a value of the wrong kind keeps its default and is
// reported; the records around it are kept.
#include "game/level/IMap.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class MapManager;

class MapFactory {
public:
    class Builder {
    public:
        explicit Builder(MapManager* mapManager) : mapManager(mapManager) {}
        Builder& With(std::string json) { data = std::move(json); return *this; }
        // Parses the text at once; Initialized tells whether it gave records.
        MapFactory Build() const;

    private:
        [[maybe_unused]] MapManager* mapManager;   // the list's owner; the parse itself needs nothing of it
        std::string data;
    };

    // The parsed list, or nothing. Every problem found is appended to `problems` when given.
    static std::optional<std::vector<IMap>> GetListMap(std::string_view data,
                                                       std::vector<std::string>* problems = nullptr);

    std::vector<IMap> ListMap;
    bool Initialized = false;
    std::vector<std::string> Problems;   // why the document gave no list, and fields that were skipped
};

}  // namespace kuvo

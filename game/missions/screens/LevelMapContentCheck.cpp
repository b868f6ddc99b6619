#include "game/missions/screens/LevelMapContentCheck.h"

#include "game/core/content/ContentValidator.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/missions/screens/MapScrollingHandler.h"

#include <fmt/format.h>

namespace kuvo {

namespace {

// Art pixels a point's plate and stars reach from its position, and the page buttons' strip.
constexpr int POINT_REACH_X = 24;
constexpr int POINT_REACH_DOWN = 36;
constexpr int POINT_REACH_UP = 24;
constexpr float BUTTON_STRIP = 0.2f;   // of the page's width, at its right edge

}  // namespace

std::vector<std::string> CheckLevelMapPages(const std::filesystem::path& contentDir) {
    DataStoreCatalogues catalogues;
    LoadDataStoreCatalogues(contentDir.string(), catalogues, false);
    const glm::ivec2 art = MapScrollingHandler::ART_PIXELS;
    const int rightmost = static_cast<int>(static_cast<float>(art.x) * (1.0f - BUTTON_STRIP));
    std::vector<std::string> problems;
    for (const MapDataSO& page : catalogues.mapScrollingDataSO.LstMapData) {
        for (const LevelData& level : page.LstLevelData) {
            const int x = level.PixelPosition[0], y = level.PixelPosition[1];
            if (x < POINT_REACH_X || x > rightmost || y < POINT_REACH_DOWN || y > art.y - POINT_REACH_UP)
                problems.push_back(fmt::format(
                    "map {} level {}: PixelPosition ({}, {}) is off its page's artwork ({} by {}) or under the page "
                    "buttons (x above {})",
                    page.MapID, level.LevelID, x, y, art.x, art.y, rightmost));
        }
    }
    return problems;
}

void AddLevelMapPageChecks(ContentValidator& validator) { validator.AddCheck("level map pages", CheckLevelMapPages); }

}  // namespace kuvo

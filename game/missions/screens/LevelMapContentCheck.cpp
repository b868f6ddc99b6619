/*
 * Works out, in art pixels, the range in which a level's whole touch area fits on its page, then
 * reports each authored level outside it. The sizes come from LevelPoint, MapScrollingHandler and
 * the theme, so changing them there moves the limits too. An empty result means that no level
 * failed.
 */
#include "game/missions/screens/LevelMapContentCheck.h"

#include "game/core/content/ContentValidator.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/missions/screens/MapScrollingHandler.h"
#include "game/ui/theme/Theme.h"

#include <fmt/format.h>

#include <cmath>

namespace kuvo {

namespace {

// How far a point reaches from its position, in art pixels.
float Reach(float contentUnits) {
    return contentUnits * MapScrollingHandler::PIXEL_DIVISOR / MapScrollingHandler::PIXEL_FACTOR;
}

}  // namespace

std::vector<std::string> CheckLevelMapPages(const std::filesystem::path& contentDir) {
    DataStoreCatalogues catalogues;
    LoadDataStoreCatalogues(contentDir.string(), catalogues, false);
    const glm::ivec2 art = MapScrollingHandler::ART_PIXELS;
    // The strip is a share of the map's width. Dividing by the smallest width gives the largest
    // share, which covers wider maps too.
    const float halfWidth = Reach(LevelPoint::SIZE.x * 0.5f);
    // The page buttons take the right edge of the narrowest map, a margin in from it.
    const float strip = (MapScrollingHandler::PAGE_BUTTON_SIZE + Theme::Get().Spacing.ScreenMargin) /
                        MapScrollingHandler::MIN_MAP_WIDTH;
    // Limits are rounded inwards, so a reach of 40.2 pixels makes 41 the first allowed x.
    const int leftmost = static_cast<int>(std::ceil(halfWidth));
    const int rightmost = static_cast<int>(static_cast<float>(art.x) * (1.0f - strip) - halfWidth);
    // The pivot divides the height unevenly, so the reach below and above the position differ.
    const int lowest = static_cast<int>(std::ceil(Reach(LevelPoint::SIZE.y * LevelPoint::PIVOT_Y)));
    const int highest = art.y - static_cast<int>(std::ceil(Reach(LevelPoint::SIZE.y * (1.0f - LevelPoint::PIVOT_Y))));
    std::vector<std::string> problems;
    for (const MapDataSO& page : catalogues.mapScrollingDataSO.LstMapData) {
        for (const LevelData& level : page.LstLevelData) {
            const int x = level.PixelPosition[0], y = level.PixelPosition[1];
            if (x < leftmost || x > rightmost || y < lowest || y > highest)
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

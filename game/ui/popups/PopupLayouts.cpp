/*
 * Resolves the handles at the moment of the call and passes the rectangles to
 * UtilityManager::UpdateCanvas as one batch.
 */
#include "game/ui/popups/PopupLayouts.h"

#include "engine/ui/RectTransform.h"
#include "game/core/utility/UtilityManager.h"

namespace kuvo {

void RebuildLayouts(const std::vector<engine::Handle<engine::RectTransform>>& layouts) {
    std::vector<engine::RectTransform*> rects;
    rects.reserve(layouts.size());
    // A handle whose object is gone adds a null entry; it is passed on, not filtered out.
    for (const auto& handle : layouts) rects.push_back(handle.Resolve());
    UtilityManager::UpdateCanvas(rects);
}

}  // namespace kuvo

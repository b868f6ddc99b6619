/*
 * Colours three star images by an earned count, which is kept here while the images are held
 * through handles that may stop resolving.
 */
#include "game/ui/theme/StarRowView.h"

#include "engine/ui/Image.h"
#include "game/ui/theme/Theme.h"

#include <algorithm>

namespace kuvo {

void StarRowView::SetEarned(int value) {
    earned = std::clamp(value, 0, STAR_COUNT);
    const StarsData& look = Theme::Get().Stars;
    for (int i = 0; i < STAR_COUNT; ++i) {
        // A star that no longer resolves is skipped.
        if (engine::Image* star = stars[static_cast<size_t>(i)].Resolve())
            star->SetColor(i < earned ? look.Earned : look.Unearned);
    }
}

engine::Image* StarRowView::FindStar(int index) const {
    if (index < 0 || index >= STAR_COUNT) return nullptr;
    return stars[static_cast<size_t>(index)].Resolve();
}

void StarRowView::Bind(const std::array<engine::Image*, STAR_COUNT>& starImages) {
    for (int i = 0; i < STAR_COUNT; ++i)
        stars[static_cast<size_t>(i)] = engine::Handle<engine::Image>(starImages[static_cast<size_t>(i)]);
    // Paints the count kept so far, so SetEarned may also come before Bind.
    SetEarned(earned);
}

}  // namespace kuvo

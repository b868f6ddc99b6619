/*
 * Packs images into square pages along horizontal shelves. Add checks that an image can fit a page
 * at all, Place advances a shared shelf cursor and picks the corner, and Add then uploads there
 * and turns pixels into UVs. The cursor describes the last page alone, so space left on earlier
 * pages is not used again.
 */
#include "engine/render/Atlas.h"

#include "engine/core/Debug.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

Atlas::Atlas(int size, int pad) : pageSize(std::clamp(size, 64, 8192)), padding(std::max(pad, 0)) {}

bool Atlas::Place(int w, int h, glm::ivec2& outCorner) {
    const int needW = w + padding;
    const int needH = h + padding;
    // With a 64-pixel page, padding 1 and shelfX 50, a 20-pixel image needs 50 + 21 = 71 and so
    // leaves this shelf.
    if (pages.empty() || shelfX + needW > pageSize) {
        // Next shelf on the same page, or a fresh page.
        if (!pages.empty() && shelfY + shelfHeight + needH <= pageSize && needW <= pageSize) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        } else {
            auto page = Texture::CreateEmpty(pageSize, pageSize);
            if (!page) return false;
            pages.push_back(page);
            shelfX = 0;
            shelfY = 0;
            shelfHeight = 0;
        }
    }
    // An image narrow enough for the current shelf skipped the height test above, yet may be
    // taller than its neighbours and run off the bottom.
    if (shelfY + needH > pageSize) {
        auto page = Texture::CreateEmpty(pageSize, pageSize);
        if (!page) return false;
        pages.push_back(page);
        shelfX = shelfY = shelfHeight = 0;
    }
    outCorner = {shelfX + padding, shelfY + padding};
    shelfX += needW;
    shelfHeight = std::max(shelfHeight, needH);
    return true;
}

AtlasRegion Atlas::Add(SDL_Surface* surface) {
    AtlasRegion region;
    if (surface == nullptr) return region;
    const int w = surface->w;
    const int h = surface->h;
    if (w + 2 * padding > pageSize || h + 2 * padding > pageSize) {
        Debug::LogErrorFormat("Error: image {}x{} does not fit an atlas page of {}", w, h, pageSize);
        return region;
    }
    glm::ivec2 corner{0};
    if (!Place(w, h, corner)) return region;
    // Valid because Place puts every image on the newest page.
    Texture* page = pages.back().get();
    page->Upload(corner.x, corner.y, surface);
    const float inv = 1.0f / static_cast<float>(pageSize);
    region.Page = page;
    region.Size = {w, h};
    region.Uv = {corner.x * inv, corner.y * inv, (corner.x + w) * inv, (corner.y + h) * inv};
    return region;
}

}  // namespace engine

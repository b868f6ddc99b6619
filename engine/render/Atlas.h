#pragma once
// Pages of RGBA textures that small images (glyphs, emoji) are packed into, row by row.
// Packing never moves what is already placed, so a region stays valid for the atlas's life.
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

struct AtlasRegion {
    Texture* Page = nullptr;       // null when the image could not be placed
    glm::vec4 Uv{0.0f};            // u0, v0 (top-left), u1, v1 (bottom-right); v grows downwards
    glm::ivec2 Size{0};            // pixels
};

class Atlas {
public:
    // pageSize in pixels (square); padding keeps neighbours from bleeding under linear filtering.
    explicit Atlas(int pageSize, int padding = 1);

    // Copies the surface into a page (a new page when the current one is full). An image
    // bigger than a page is refused with an error, leaving an empty region.
    AtlasRegion Add(SDL_Surface* surface);

    int GetPageCount() const { return static_cast<int>(pages.size()); }
    int GetPageSize() const { return pageSize; }

private:
    bool Place(int w, int h, glm::ivec2& outCorner);
    int pageSize;
    int padding;
    std::vector<std::shared_ptr<Texture>> pages;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
};

}  // namespace engine

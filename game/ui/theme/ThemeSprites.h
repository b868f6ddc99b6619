#pragma once
// The pictures the theme draws in code, since the game has no drawn art: white rounded
// rectangles, nine-sliced at their corners, and a shaded star. Images tint them with the
// theme's colours. Each is made once (per corner radius) and kept for the run; none needs a
// GL context until it is drawn.
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace kuvo {

class ThemeSprites {
public:
    // Texture pixels per canvas unit. Pictures are made at twice the canvas size so that they
    // stay smooth on screens larger than the reference; images showing a sliced one set their
    // pixelsPerUnitMultiplier to this so the corners keep their size in canvas units.
    static constexpr float PIXELS_PER_UNIT = 2.0f;
    static constexpr int MAX_RADIUS = 128;  // canvas units
    static constexpr int STAR_PIXELS = 160;

    // A white rounded rectangle with corners of `radius` canvas units (rounded to whole units,
    // clamped to [0, MAX_RADIUS]); 0 gives no picture, which draws a plain rectangle. Drawn
    // smaller than two radii, the corners shrink together into a pill or a circle.
    static engine::Sprite RoundedRect(float radius);
    // Shows a rounded rectangle of that radius on an image (sliced, at the right scale).
    static void ApplyRoundedRect(engine::Image& image, float radius);

    // A white five-pointed star with rounded points and a rim at 70 % brightness, so that a
    // tint gives it a darker outline of its own colour. Square, STAR_PIXELS wide.
    static engine::Sprite Star();

    // A white-to-grey picture from top to bottom (the bottom at 82 % brightness), so that a
    // tinted background darkens gently towards the bottom of the screen.
    static engine::Sprite VerticalShade();

    // The coverage (0..1) of a rounded rectangle's pixel: the picture's shape, for tests.
    static float RoundedCoverage(int radiusPixels, int x, int y);
};

}  // namespace kuvo

// Pictures made in code: they need no GL context until drawn, and draw again after the
// renderer (and its context) is made anew, as between two tests or two windows.
#include "engine/render/PixelImage.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ExpectLog.h"

namespace engine::test {

namespace {

// Builds a w by h picture from four bytes per pixel. The vector starts zeroed, so only red and
// alpha need writing; a 2 by 2 picture takes 16 bytes and four turns of the loop.
std::shared_ptr<const PixelImage> SolidRed(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 255;
        rgba[i + 3] = 255;
    }
    return PixelImage::Create(w, h, std::move(rgba));
}

}  // namespace

TEST(PixelImage, WrongSizesAreRefusedWithAnError) {
    testing_support::ExpectLog expect(LogLevel::Error, "needs");
    // 64 bytes would be enough for 4 by 4, so the zero width alone causes the refusal.
    EXPECT_EQ(PixelImage::Create(0, 4, std::vector<uint8_t>(64)), nullptr);
    // 4 x 4 x 4 is 64 bytes, so this buffer is one byte short.
    EXPECT_EQ(PixelImage::Create(4, 4, std::vector<uint8_t>(63)), nullptr);
    // The buffer is exactly right for 9000 by 1, which leaves the width itself as the reason to
    // refuse.
    EXPECT_EQ(PixelImage::Create(9000, 1, std::vector<uint8_t>(9000 * 4)), nullptr);
    // A refused picture can be handed straight on: a null picture gives the none sprite.
    EXPECT_TRUE(Sprite::FromPixels(nullptr).IsNone());
}

// A plain TEST rather than the fixture, so no renderer is made here. The sprite knows its kind
// without one; only Resolve needs the context.
TEST(PixelImage, WithoutAContextThereIsNothingToDrawAndNoCrash) {
    const Sprite sprite = Sprite::FromPixels(SolidRed(2, 2));
    EXPECT_EQ(sprite.GetKind(), Sprite::Kind::Pixels);
    ResolvedSprite resolved;
    EXPECT_FALSE(sprite.Resolve(resolved));
}

class PixelImageDraw : public RenderFixture {
protected:
    int DrawRed(const Sprite& sprite) {
        ImageDraw draw;
        // The area lies wholly inside the 320 by 240 frame, so all 40 x 20 = 800 pixels can be
        // counted.
        draw.Area = {10, 10, 40, 20};
        draw.Picture = &sprite;
        Canvas().DrawImage(draw);
        Render();
        return CountPixels(0, 0, WIDTH, HEIGHT, IsRed);
    }
};

TEST_F(PixelImageDraw, DrawsInEveryContextItMeets) {
    const Sprite sprite = Sprite::FromPixels(SolidRed(4, 4)).WithBorder({1, 1, 1, 1});
    EXPECT_EQ(DrawRed(sprite), 40 * 20);
    ResolvedSprite resolved;
    ASSERT_TRUE(sprite.Resolve(resolved));
    EXPECT_EQ(resolved.PixelSize, glm::vec2(4.0f, 4.0f));

    // This leaves the fixture's renderer pointer dangling. It must be set again before DrawRed,
    // which reaches the canvas through it; TearDown then destroys the new renderer.
    Renderer::Destroy();
    EXPECT_FALSE(sprite.Resolve(resolved)) << "no context, no texture";
    renderer = Renderer::Create(nullptr, {WIDTH, HEIGHT});
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(DrawRed(sprite), 40 * 20) << "made again in the new context";
}

TEST(ScreenSafeArea, IsTheWholeScreenUntilInsetsAreSet) {
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::GetSafeArea().Size(), glm::vec2(720.0f, 1280.0f));
    // The order is left, bottom, right, top: the minimum becomes (10, 34) and the maximum (720 -
    // 0, 1280 - 88).
    Screen::SetSafeAreaInsets({10.0f, 34.0f, -5.0f, 88.0f});
    const Rect area = Screen::GetSafeArea();
    EXPECT_EQ(area.Min(), glm::vec2(10.0f, 34.0f));
    EXPECT_EQ(area.Max(), glm::vec2(720.0f, 1280.0f - 88.0f)) << "a negative inset counts as none";
    Screen::SetSafeAreaInsets({800.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Screen::GetSafeArea().IsEmpty()) << "insets wider than the screen leave nothing, never a negative size";
    // Screen keeps its size and insets in static state, so both are put back for the tests that
    // follow.
    Screen::SetSafeAreaInsets(glm::vec4(0.0f));
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}

}  // namespace engine::test

/*
 * Draws through the canvas of a hidden 320x240 window and judges the result by the pixels read
 * back. A test queues draws on Canvas(), calls Render() to produce the frame, then samples it with
 * Pixel or CountPixels; coordinates start at the bottom left with y upwards, and count ranges
 * leave out their upper ends. An ImageDraw refers to its Sprite by pointer, so the tests keep each
 * sprite alive until the frame is rendered. Some tests look past the pixels at shared state: the
 * glyph atlas bake count, renderer statistics, log sinks and the GL texture release entry point.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Debug.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace engine::test {

class CanvasDrawing : public RenderFixture {};

namespace {

constexpr Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};

// 16x16 picture: red 4-pixel corners, green edges, blue middle; borders of 4 on every side.
Sprite MakeFramedSprite() {
    // The pattern is symmetric in both directions, so it can't reveal a flipped picture; the PNG
    // test uses an uneven one for that.
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Both flags set means a corner, exactly one an edge, none the middle. For example (2,
            // 13) is red, (2, 8) green and (8, 8) blue.
            const bool edgeX = x < 4 || x >= 12, edgeY = y < 4 || y >= 12;
            uint8_t* p = &pixels[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = edgeX && edgeY ? 255 : 0;
            p[1] = edgeX != edgeY ? 255 : 0;
            p[2] = !edgeX && !edgeY ? 255 : 0;
            p[3] = 255;
        }
    }
    // Nearest filtering keeps the colour blocks unblended when stretched, which the exact pixel
    // counts below depend on.
    auto texture = Texture::CreateFromPixels(16, 16, pixels.data(), pixels.size(), TextureFilter::Nearest);
    return Sprite::FromTexture(texture).WithBorder({4.0f, 4.0f, 4.0f, 4.0f});
}

}  // namespace

TEST_F(CanvasDrawing, PlainRectangleCoversExactlyItsArea) {
    Canvas().DrawRect({40.0f, 30.0f, 100.0f, 50.0f}, RED);
    Render();
    EXPECT_TRUE(IsRed(Pixel(40, 30)));
    // The area spans x 40 to 139 and y 30 to 79, so 140 and 80 are the first column and row
    // outside it.
    EXPECT_TRUE(IsRed(Pixel(139, 79)));
    EXPECT_TRUE(IsBlack(Pixel(39, 30)));
    EXPECT_TRUE(IsBlack(Pixel(140, 79)));
    EXPECT_TRUE(IsBlack(Pixel(40, 80)));
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, IsRed), 100 * 50);
}

TEST_F(CanvasDrawing, LaterDrawsCoverEarlierOnesAndAlphaBlends) {
    Canvas().DrawRect({0.0f, 0.0f, 100.0f, 100.0f}, RED);
    Canvas().DrawRect({50.0f, 0.0f, 100.0f, 100.0f}, GREEN);
    Canvas().DrawRect({0.0f, 150.0f, 100.0f, 50.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
    Render();
    EXPECT_TRUE(IsRed(Pixel(25, 50)));
    EXPECT_TRUE(IsGreen(Pixel(75, 50)));
    const glm::u8vec4 half = Pixel(50, 175);
    // White at half alpha over the black clear colour gives 0.5 * 255, about 128; the tolerance
    // allows for rounding.
    EXPECT_NEAR(half.r, 128, 2);
}

// Origin is read according to Method: 0 and 1 are left and right for horizontal, bottom and top
// for vertical, and 2 is the top for radial.
struct FillCase {
    const char* Name;
    FillMethod Method;
    int Origin;
    Rect Covered;   // the part of the 200x100 area at (50, 50) that must be coloured
};

TEST_F(CanvasDrawing, FilledImageAtAQuarterCoversAQuarterFromItsOrigin) {
    const std::array<FillCase, 5> cases{{
        {"horizontal from the left", FillMethod::Horizontal, 0, {50, 50, 50, 100}},
        {"horizontal from the right", FillMethod::Horizontal, 1, {200, 50, 50, 100}},
        {"vertical from the bottom", FillMethod::Vertical, 0, {50, 50, 200, 25}},
        {"vertical from the top", FillMethod::Vertical, 1, {50, 125, 200, 25}},
        {"radial from the top, clockwise", FillMethod::Radial360, 2, {150, 100, 100, 50}},
    }};
    // Each turn renders its own frame, and the counts hold only if nothing of the previous fill
    // remains in it.
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ImageDraw draw;
        draw.Area = {50.0f, 50.0f, 200.0f, 100.0f};
        draw.Tint = RED;
        draw.Filled = true;
        draw.Method = c.Method;
        draw.FillOrigin = c.Origin;
        draw.FillAmount = 0.25f;
        Canvas().DrawImage(draw);
        Render();
        const int total = CountPixels(0, 0, WIDTH, HEIGHT, IsRed);
        // A quarter of 200 * 100 is 5000 pixels. The slack of 200 equals one row across the area
        // or two columns up it.
        EXPECT_NEAR(total, 200 * 100 / 4, 200);
        const int inside = CountPixels(static_cast<int>(c.Covered.X), static_cast<int>(c.Covered.Y),
                                       static_cast<int>(c.Covered.XMax()), static_cast<int>(c.Covered.YMax()), IsRed);
        // The total alone would also be right for a fill from the opposite side; requiring nearly
        // all of it inside Covered fixes the direction.
        EXPECT_NEAR(inside, total, 200) << "the fill grows from the wrong side";
    }
}

TEST_F(CanvasDrawing, FillAmountOutsideRangeIsClamped) {
    ImageDraw draw;
    draw.Area = {0.0f, 0.0f, 100.0f, 100.0f};
    draw.Tint = RED;
    draw.Filled = true;
    // NaN must count as an empty fill, and the 7 set below as a full one. The second area starts
    // at x = 150, so the two results can't overlap.
    draw.FillAmount = std::nanf("");
    Canvas().DrawImage(draw);
    draw.Area.X = 150.0f;
    draw.FillAmount = 7.0f;
    Canvas().DrawImage(draw);
    Render();
    EXPECT_EQ(CountPixels(0, 0, 100, 100, IsRed), 0);
    EXPECT_EQ(CountPixels(150, 0, 250, 100, IsRed), 100 * 100);
}

TEST_F(CanvasDrawing, NineSlicedImageKeepsItsCorners) {
    const Sprite framed = MakeFramedSprite();
    ImageDraw draw;
    draw.Area = {20.0f, 20.0f, 200.0f, 100.0f};
    draw.Picture = &framed;
    draw.Sliced = true;
    Canvas().DrawImage(draw);
    Render();
    // Corners stay 4 pixels square at every corner; the edges and middle stretch.
    EXPECT_EQ(CountPixels(20, 20, 24, 24, IsRed), 16);
    // The top right corner starts at 20 + 200 - 4 = 216 and 20 + 100 - 4 = 116.
    EXPECT_EQ(CountPixels(216, 116, 220, 120, IsRed), 16);
    // Red occurs only in the corners, so a whole-frame total of 64 shows that none of the four has
    // grown.
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, IsRed), 4 * 16);
    EXPECT_TRUE(IsGreen(Pixel(30, 21)));
    EXPECT_TRUE(IsGreen(Pixel(21, 60)));
    EXPECT_TRUE(IsBlue(Pixel(120, 70)));

    // The same picture stretched whole grows its corners with it.
    draw.Sliced = false;
    Canvas().DrawImage(draw);
    Render();
    // Stretched whole, a corner takes 4/16 of each side, 50 by 25 pixels, so this point, green a
    // moment ago, is now red.
    EXPECT_TRUE(IsRed(Pixel(30, 21)));
}

TEST_F(CanvasDrawing, SlicedAndFilledBarShowsOnlyItsFilledPart) {
    const Sprite framed = MakeFramedSprite();
    ImageDraw draw;
    draw.Area = {20.0f, 20.0f, 200.0f, 40.0f};
    draw.Picture = &framed;
    draw.Sliced = true;
    draw.Filled = true;
    draw.FillAmount = 0.5f;
    draw.PixelsPerUnitMultiplier = 2.0f;   // corners of 8
    Canvas().DrawImage(draw);
    Render();
    EXPECT_EQ(CountPixels(20, 20, 28, 28, IsRed), 64);
    // Half of the 200 wide bar ends at x = 20 + 100 = 120; from there on nothing may be drawn, the
    // right-hand corners included.
    EXPECT_EQ(CountPixels(120, 0, WIDTH, HEIGHT, [](glm::u8vec4 p) { return !IsBlack(p); }), 0);
    EXPECT_TRUE(IsBlue(Pixel(110, 40)));
}

TEST_F(CanvasDrawing, BordersWiderThanTheAreaShrinkTogether) {
    const Sprite framed = MakeFramedSprite();
    ImageDraw draw;
    // Borders of 4 + 4 don't fit a width of 4, so that pair is scaled by 4/8. The height of 100
    // has ample room for its own pair.
    draw.Area = {10.0f, 10.0f, 4.0f, 100.0f};
    draw.Picture = &framed;
    draw.Sliced = true;
    Canvas().DrawImage(draw);
    Render();
    // Left and right borders shrink to 2 each; the bottom and top ones keep their 4.
    EXPECT_EQ(CountPixels(10, 10, 14, 14, IsRed), 16);
    // Between the corner rows only the green side edges are left, because the two shrunken borders
    // use up the whole width.
    EXPECT_EQ(CountPixels(10, 14, 14, 106, IsRed), 0);
    EXPECT_EQ(CountPixels(10, 106, 14, 110, IsRed), 16);
}

TEST_F(CanvasDrawing, ClipRectangleCutsDrawsAndNests) {
    Canvas().PushClipRect({50.0f, 50.0f, 100.0f, 100.0f});
    // A nested clip narrows the one around it: x 100 to 150 and y 50 to 150 remain, which is the
    // 50 * 100 of red expected below.
    Canvas().PushClipRect({100.0f, 0.0f, 200.0f, 200.0f});
    Canvas().DrawRect({0.0f, 0.0f, 320.0f, 240.0f}, RED);
    Canvas().PopClipRect();
    // With the inner clip popped, the outer one applies again and leaves x and y from 50 to 60 of
    // this rectangle, 10 * 10 pixels.
    Canvas().DrawRect({0.0f, 0.0f, 60.0f, 60.0f}, GREEN);
    Canvas().PopClipRect();
    // No clip is left here, so all 20 * 20 pixels in the far corner must appear.
    Canvas().DrawRect({300.0f, 220.0f, 20.0f, 20.0f}, GREEN);
    Render();
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, IsRed), 50 * 100);
    EXPECT_TRUE(IsRed(Pixel(100, 50)));
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, IsGreen), 10 * 10 + 20 * 20);
}

TEST_F(CanvasDrawing, PreserveAspectCentresThePicture) {
    const Sprite framed = MakeFramedSprite();
    ImageDraw draw;
    draw.Area = {0.0f, 0.0f, 200.0f, 100.0f};
    draw.Picture = &framed;
    draw.PreserveAspect = true;
    Canvas().DrawImage(draw);
    Render();
    // The square picture fits as 100 by 100 and is centred from x = 50 to 150, which leaves 40 in
    // the empty margin and 51 just inside a red corner.
    EXPECT_TRUE(IsBlack(Pixel(40, 50)));
    EXPECT_TRUE(IsBlue(Pixel(100, 50)));
    EXPECT_TRUE(IsRed(Pixel(51, 1)));
}

TEST_F(CanvasDrawing, TextPutsInkWhereItIsLaidOut) {
    const std::vector<TextRun> runs{{"Hello", 32.0f, {1.0f, 1.0f, 1.0f, 1.0f}}};
    TextSettings settings;
    settings.Alignment = TextAnchor::MiddleCenter;
    const Rect box{60.0f, 100.0f, 200.0f, 60.0f};
    const glm::vec2 size = CanvasRenderer::MeasureText(runs, settings);
    Canvas().DrawText(runs, settings, box);
    Render();
    auto ink = [](glm::u8vec4 p) { return p.r > 128; };
    const int left = static_cast<int>(box.Center().x - size.x / 2), right = static_cast<int>(box.Center().x + size.x / 2);
    // The measured width is centred on the box; the extra pixel or two at each side absorbs the
    // truncation to int.
    const int inside = CountPixels(left - 1, 100, right + 2, 160, ink);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, ink), inside) << "ink outside the laid-out line";
    // Centred: as much ink left of the middle as right of it, roughly.
    const int leftHalf = CountPixels(0, 0, 160, HEIGHT, ink);
    // The box centre is x = 160. Letter shapes differ, so the left half may hold anything from a
    // quarter to three quarters of the ink.
    EXPECT_NEAR(leftHalf, inside / 2, inside / 4);
}

TEST_F(CanvasDrawing, EmojiGlyphDrawsInColourAtItsPlace) {
    const std::vector<TextRun> runs{{"A\xF0\x9F\x8D\x8E", 48.0f, {1.0f, 1.0f, 1.0f, 1.0f}}};   // "A" and a red apple
    const TextLayout layout = LayoutText(runs, TextSettings(), {300.0f, 100.0f});
    // The apple's four UTF-8 bytes must become one glyph, and a non-zero EmojiId marks it as an
    // emoji.
    ASSERT_EQ(layout.Glyphs.size(), 2u);
    ASSERT_NE(layout.Glyphs[1].EmojiId, 0u);
    Canvas().DrawTextLayout(layout, {0.0f, 100.0f});
    Render();
    auto reddish = [](glm::u8vec4 p) { return p.r > 150 && p.g < 100 && p.b < 100; };
    // The layout is drawn at x offset 0, so a glyph's X is also its frame position. The white
    // letter never passes the reddish test, as its green and blue rise with its red.
    const int appleLeft = static_cast<int>(layout.Glyphs[1].X);
    EXPECT_GT(CountPixels(appleLeft, 100, appleLeft + 70, 200, reddish), 400);
    EXPECT_EQ(CountPixels(0, 0, appleLeft, HEIGHT, reddish), 0);
}

TEST_F(CanvasDrawing, SeenGlyphsAreNotRasterisedAgain) {
    const std::vector<TextRun> runs{{"Score 120 \xE2\xAD\x90", 24.0f}};
    Canvas().DrawText(runs, TextSettings(), {0.0f, 0.0f, 300.0f, 40.0f});
    Render();
    // The atlas is shared and may already hold glyphs from other tests, so the later count is
    // compared with this one and not with a fixed number.
    const int baked = GlyphAtlas::Shared().GetBakeCount();
    EXPECT_GT(baked, 0);
    for (int frame = 0; frame < 3; ++frame) {
        // The line moves up 50 each frame, so reuse must not depend on where a glyph is drawn.
        Canvas().DrawText(runs, TextSettings(), {0.0f, 50.0f * frame, 300.0f, 40.0f});
        Render();
    }
    EXPECT_EQ(GlyphAtlas::Shared().GetBakeCount(), baked);
}

TEST_F(CanvasDrawing, RectanglesTextAndEmojiShareOneDrawCall) {
    const Sprite star = Sprite::FromEmoji("\xE2\xAD\x90");
    // The three kinds of draw alternate, so a batch broken at each change of kind would need far
    // more than one call.
    for (int i = 0; i < 20; ++i) {
        Canvas().DrawRect({i * 10.0f, 0.0f, 8.0f, 8.0f}, RED);
        Canvas().DrawText(std::vector<TextRun>{{"x" + std::to_string(i), 12.0f}}, TextSettings(), {i * 10.0f, 20.0f, 30.0f, 20.0f});
        ImageDraw icon;
        icon.Area = {i * 10.0f, 50.0f, 10.0f, 10.0f};
        icon.Picture = &star;
        Canvas().DrawImage(icon);
    }
    Render();
    EXPECT_EQ(renderer->GetStats().CanvasDrawCalls, 1);
}

TEST_F(CanvasDrawing, UnreadableImageFileFallsBackToAPlainRectangleAndSaysSo) {
    int errors = 0;
    // The sink is in place before the sprite is made, so an error counts whether it is logged on
    // creation or on drawing. It captures a local by reference and therefore has to be removed
    // before the test returns.
    const int sink = Debug::AddSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    const Sprite missing = Sprite::FromFile("/nonexistent/picture.png");
    ImageDraw draw;
    draw.Area = {0.0f, 0.0f, 50.0f, 50.0f};
    draw.Picture = &missing;
    draw.Tint = RED;
    Canvas().DrawImage(draw);
    Render();
    // A second frame with the same sprite shows that the failure is remembered and not logged
    // again for each draw.
    Canvas().DrawImage(draw);
    Render();
    Debug::RemoveSink(sink);
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, IsRed), 50 * 50);
    EXPECT_EQ(errors, 1) << "the missing file is reported once";
}

}  // namespace engine::test

namespace engine::test {

namespace {

// The replacement must be a plain function to fit GL's function pointer and can't capture
// anything, so its count lives at namespace scope.
int textureReleases = 0;
void CountTextureRelease(GLsizei, const GLuint*) { ++textureReleases; }

// While it lives, GL's texture release (libepoxy's entry point) only counts its calls.
class CountedTextureReleases {
public:
    // Keeps the current entry point for the destructor to put back and restarts the count. Calls
    // made meanwhile don't reach GL, so those textures stay allocated until their context goes.
    CountedTextureReleases() : real(epoxy_glDeleteTextures) {
        textureReleases = 0;
        epoxy_glDeleteTextures = CountTextureRelease;
    }
    ~CountedTextureReleases() { epoxy_glDeleteTextures = real; }
    CountedTextureReleases(const CountedTextureReleases&) = delete;
    CountedTextureReleases& operator=(const CountedTextureReleases&) = delete;

private:
    PFNGLDELETETEXTURESPROC real;
};

}  // namespace

// Touching a dead context need not crash, so a crash can't be the test: it watches GL's texture
// release itself. A picture dropped while the context lives reaches it; one dropped after the
// context is gone must not.
TEST_F(CanvasDrawing, PicturesHeldPastTheRendererAreReleasedSafely) {
    // Held by pointer so that the test can choose the moment of destruction, after the window has
    // gone.
    auto held = std::make_unique<Sprite>(MakeFramedSprite());
    Render();
    {
        CountedTextureReleases counted;
        { const Sprite dropped = MakeFramedSprite(); }
        EXPECT_EQ(textureReleases, 1) << "a picture dropped while the context lives is released";
    }
    // The renderer goes first, while its context still exists. Clearing the fixture's pointer
    // keeps it from dangling, and TearDown then repeats Destroy and resets an already empty
    // window.
    Renderer::Destroy();
    renderer = nullptr;
    window.reset();      // the GL context is gone
    // Counting starts only now, so releases made by the renderer's own teardown are not mistaken
    // for the held picture's.
    CountedTextureReleases counted;
    held.reset();
    EXPECT_EQ(textureReleases, 0) << "no release may reach GL once its context is gone";
}

}  // namespace engine::test

namespace engine::test {

TEST_F(CanvasDrawing, PngFileIsLoadedOnceAndDrawnTheRightWayUp) {
    // A 2x2 picture: red on the top row, blue on the bottom row.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(picture, nullptr);
    auto* pixels = static_cast<uint32_t*>(picture->pixels);
    const uint32_t red = 0xFF0000FFu, blue = 0xFFFF0000u;   // bytes R, G, B, A in memory
    pixels[0] = pixels[1] = red;
    // The pitch is in bytes and may include padding, so the second row starts at pitch / 4 pixels
    // and not necessarily at 2.
    pixels[picture->pitch / 4] = pixels[picture->pitch / 4 + 1] = blue;
    // The process id keeps test processes running at the same time from writing each other's file.
    const std::string path = (std::filesystem::temp_directory_path() / ("picture-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_EQ(IMG_SavePNG(picture, path.c_str()), 0);
    SDL_FreeSurface(picture);

    const Sprite sprite = Sprite::FromFile(path);
    ImageDraw draw;
    draw.Area = {0.0f, 0.0f, 100.0f, 100.0f};
    draw.Picture = &sprite;
    Canvas().DrawImage(draw);
    Render();
    std::remove(path.c_str());   // already uploaded and cached: a second draw needs no file
    Canvas().DrawImage(draw);
    Render();
    // With y upwards, the file's first row belongs at the top. Each row covers 50 pixels, and 90
    // and 10 lie well away from the seam at 50, where filtering could mix the colours.
    EXPECT_TRUE(IsRed(Pixel(50, 90)));
    EXPECT_TRUE(IsBlue(Pixel(50, 10)));
}

}  // namespace engine::test

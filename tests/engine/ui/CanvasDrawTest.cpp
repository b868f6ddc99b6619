/*
 * Draws canvases with the real renderer and judges them by counting pixels of known colours. A
 * test builds its canvases in a fresh scene, calls DrawFrame to lay out, queue and render them,
 * and only then reads pixels back; after a change to a component it must draw again before
 * counting. Positions run from the bottom-left corner with y going up, and a canvas unit is one
 * pixel unless the canvas is given a scale. The last test does without the fixture: it starts the
 * render system on its own window and lets the frame loop do the drawing.
 */
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/ui/UIFixture.h"

namespace engine::test {

// A hidden GL window of 320 x 240 with a scene, to draw canvases and read their pixels back.
class CanvasDraw : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        // Canvases scale themselves by the screen's size, so it has to match the window whose
        // pixels are counted.
        Screen::SetSize(WIDTH, HEIGHT);
        EventSystem::Reset();
        scene = std::make_unique<testing_support::TestScene>();
    }
    void TearDown() override {
        scene.reset();
        // The screen size is shared by the whole program, so the default is put back for the tests
        // that follow.
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        RenderFixture::TearDown();
    }

    // The scale is pixels per unit: at 0.5 the reference resolution is 320 / 0.5 by 240 / 0.5, or
    // 640 x 480 units. Width and height give the same ratio, so it makes no difference which of
    // them the canvas matches.
    engine::Canvas& MakeCanvas(int sortingOrder = 0, float scale = 1.0f) {
        GameObject& object = scene->GetScene().CreateUIObject("Canvas");
        engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
        canvas.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = {WIDTH / scale, HEIGHT / scale};
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    // With anchors and pivot all at the parent's bottom-left corner, the area reads directly as
    // position and size in the parent's units. Its corner may be negative, which puts part of the
    // image outside the parent.
    Image& MakeImage(Transform& parent, const Rect& area, const Color& tint) {
        GameObject& object = scene->GetScene().CreateUIObject("Image", &parent);
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSizeDelta(area.Size());
        rect.SetAnchoredPosition(area.Min());
        Image& image = object.AddComponent<Image>();
        image.SetColor(tint);
        return image;
    }
    // The order matters: the update lays the canvases out, drawing queues what the layout gave,
    // and Render turns the queue into the pixels that are read back.
    void DrawFrame() {
        UISystem::UpdateCanvases();
        UISystem::DrawCanvases(renderer->GetCanvas());
        Render();
    }
    // Takes a plain function pointer, so a lambda passed here can't capture anything.
    int Count(bool (*matches)(glm::u8vec4)) const { return CountPixels(0, 0, WIDTH, HEIGHT, matches); }

    static constexpr Color RED{1, 0, 0, 1};
    static constexpr Color GREEN{0, 1, 0, 1};
    static constexpr Color BLUE{0, 0, 1, 1};
    std::unique_ptr<testing_support::TestScene> scene;
};

TEST_F(CanvasDraw, FilledImageAtAQuarterCoversAQuarterOnAScaledCanvas) {
    engine::Canvas& canvas = MakeCanvas(0, 0.5f);   // 640 x 480 units on 320 x 240 pixels
    Image& bar = MakeImage(canvas.GetTransform(), {100, 100, 400, 200}, RED);
    bar.SetType(Image::Type::Filled);
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.25f);
    DrawFrame();
    // The 400 x 200 units cover 200 x 100 pixels, from (50, 50) to (250, 150). A quarter of that
    // is 5000 pixels, and the tolerance of 100 allows for one column more or less.
    EXPECT_NEAR(Count(IsRed), 200 * 100 / 4, 100);
    EXPECT_EQ(CountPixels(50, 50, 100, 150, IsRed), 50 * 100) << "the quarter is the left one";

    bar.fillMethod = FillMethod::Radial360;
    bar.fillOrigin = 2;   // from the top, clockwise: the top-right quarter
    DrawFrame();
    EXPECT_NEAR(Count(IsRed), 200 * 100 / 4, 200);
    // A quarter turn from the top fills the part right of and above the centre at (150, 100),
    // again 100 x 50 = 5000 pixels. Nearly all the red must lie in that part.
    EXPECT_NEAR(CountPixels(150, 100, 250, 150, IsRed), Count(IsRed), 200);
}

TEST_F(CanvasDraw, NineSlicedImageKeepsItsCorners) {
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Red 4 x 4 corners on blue, the same size as the sprite's borders below. The pattern
            // is symmetric, so it makes no difference which row of the texture comes first.
            const bool corner = (x < 4 || x >= 12) && (y < 4 || y >= 12);
            uint8_t* p = &pixels[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = corner ? 255 : 0;
            p[2] = corner ? 0 : 255;
            p[3] = 255;
        }
    }
    // Nearest filtering keeps red and blue from blending where they meet, which the exact counts
    // below depend on.
    auto texture = Texture::CreateFromPixels(16, 16, pixels.data(), pixels.size(), TextureFilter::Nearest);
    engine::Canvas& canvas = MakeCanvas();
    Image& frame = MakeImage(canvas.GetTransform(), {20, 20, 200, 100}, Colors::WHITE);
    frame.SetSprite(Sprite::FromTexture(texture).WithBorder({4, 4, 4, 4}));
    frame.SetType(Image::Type::Sliced);
    DrawFrame();
    // Sliced corners keep their texture size: 4 x 4 = 16 red pixels each, though the frame is 200
    // x 100.
    EXPECT_EQ(CountPixels(20, 20, 24, 24, IsRed), 16);
    EXPECT_EQ(CountPixels(216, 116, 220, 120, IsRed), 16);
    EXPECT_EQ(Count(IsRed), 4 * 16);
    EXPECT_TRUE(IsBlue(Pixel(120, 70)));

    // Drawn simple the corners stretch with the picture.
    frame.SetType(Image::Type::Simple);
    DrawFrame();
    // The 16 x 16 picture is now stretched 12.5 times across and 6.25 times up, so a corner covers
    // about 50 x 25 pixels and all four about 5000, far above the 640 asked for.
    EXPECT_GT(Count(IsRed), 4 * 16 * 10);
}

TEST_F(CanvasDraw, TextPutsInkInsideItsRectangleWhereItIsAligned) {
    engine::Canvas& canvas = MakeCanvas();
    GameObject& object = scene->GetScene().CreateUIObject("Label", &canvas.GetTransform());
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({200.0f, 60.0f});
    rect.SetAnchoredPosition({100.0f, 150.0f});
    Text& text = object.AddComponent<Text>();
    text.SetText("Level <color=#00FF00>12</color>");
    text.SetFontSize(28.0f);
    text.SetAlignment(TextAnchor::MiddleRight);
    DrawFrame();
    auto white = [](glm::u8vec4 p) { return p.r > 128 && p.g > 128 && p.b > 128; };
    auto green = [](glm::u8vec4 p) { return p.g > 128 && p.r < 100 && p.b < 100; };
    // Any channel above 100 counts as ink, so the white and the green letters both do, while the
    // faintest edge pixels are ignored.
    auto ink = [](glm::u8vec4 p) { return p.r > 100 || p.g > 100 || p.b > 100; };
    const int inside = CountPixels(100, 150, 300, 210, ink);
    EXPECT_GT(inside, 150);
    // The whole window holds no more ink than the label's rectangle, so none of it lies outside.
    EXPECT_EQ(Count([](glm::u8vec4 p) { return p.r > 100 || p.g > 100 || p.b > 100; }), inside) << "no ink outside the label";
    EXPECT_GT(CountPixels(100, 150, 300, 210, white), 50);
    // Right aligned: the green number is the last thing on the line, near the right edge.
    const int greenRight = CountPixels(250, 150, 300, 210, green);
    EXPECT_GT(greenRight, 30);
    EXPECT_EQ(CountPixels(100, 150, 160, 210, ink), 0) << "right alignment leaves the left part empty";
}

// The canvas with the higher order is made first. If creation order decided, red would cover
// green, so only the sorting order can give the expected picture.
TEST_F(CanvasDraw, SortingOrderGroupsAndMasksDecideWhatShows) {
    engine::Canvas& top = MakeCanvas(5);
    engine::Canvas& bottom = MakeCanvas(0);
    MakeImage(top.GetTransform(), {0, 0, 100, 100}, GREEN);
    MakeImage(bottom.GetTransform(), {0, 0, 100, 100}, RED);
    // A faded group draws nothing; a mask clips its children.
    Image& faded = MakeImage(bottom.GetTransform(), {150, 0, 50, 50}, BLUE);
    // The image itself is opaque blue; only the group's alpha hides it.
    faded.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);
    // Fully transparent, so the viewport adds no pixels of its own and the blue counted below can
    // only come from its child.
    Image& viewport = MakeImage(bottom.GetTransform(), {200, 100, 50, 50}, {0, 0, 0, 0});
    viewport.GetGameObject().AddComponent<RectMask2D>();
    // Reaches past the viewport on all four sides: it spans (180, 80) to (280, 180), and the mask
    // leaves (200, 100) to (250, 150).
    MakeImage(viewport.GetTransform(), {-20, -20, 100, 100}, BLUE);
    DrawFrame();
    EXPECT_EQ(CountPixels(0, 0, 100, 100, IsGreen), 100 * 100);
    EXPECT_EQ(Count(IsRed), 0);
    // Counted over the whole window, so blue from the faded image at (150, 0) would show up here
    // too.
    EXPECT_EQ(Count(IsBlue), 50 * 50) << "only the masked child, cut to its viewport";
    EXPECT_EQ(CountPixels(200, 100, 250, 150, IsBlue), 50 * 50);
}

TEST_F(CanvasDraw, DimmingLayerDarkensAllButItsCutOut) {
    engine::Canvas& canvas = MakeCanvas();
    MakeImage(canvas.GetTransform(), {0, 0, WIDTH, HEIGHT}, GREEN);
    GameObject& dim = scene->GetScene().CreateUIObject("Dim", &canvas.GetTransform());
    static_cast<RectTransform&>(dim.GetTransform()).Stretch();
    // Opaque black, so a dimmed pixel keeps no green at all and can't be mistaken for one in the
    // cut-out.
    dim.AddComponent<DimmingLayer>().SetColor({0, 0, 0, 1});
    Image& hole = MakeImage(dim.GetTransform(), {100, 80, 60, 40}, {0, 0, 0, 0});
    hole.GetGameObject().AddComponent<CutOut>();
    DrawFrame();
    // The total and the count inside the cut-out are both 60 x 40 = 2400, so the hole is fully
    // open and nothing shows around it.
    EXPECT_EQ(Count(IsGreen), 60 * 40);
    EXPECT_EQ(CountPixels(100, 80, 160, 120, IsGreen), 60 * 40);
}

TEST_F(CanvasDraw, EmojiImageDrawsInColour) {
    engine::Canvas& canvas = MakeCanvas();
    Image& apple = MakeImage(canvas.GetTransform(), {50, 50, 64, 64}, Colors::WHITE);
    apple.SetEmoji("\xF0\x9F\x8D\x8E");
    apple.preserveAspect = true;
    DrawFrame();
    auto reddish = [](glm::u8vec4 p) { return p.r > 150 && p.g < 100 && p.b < 100; };
    // About a tenth of the 64 x 64 box is enough: the check is for colour, not for the exact shape
    // of the glyph.
    EXPECT_GT(CountPixels(50, 50, 114, 114, reddish), 400);
    EXPECT_EQ(CountPixels(0, 0, 50, HEIGHT, reddish), 0);
}

}  // namespace engine::test

namespace engine::test {

// The frame loop draws the canvases itself once a renderer runs and a picture is wanted.
TEST(CanvasFrame, ScreenshotFrameShowsTheCanvasesInSortingOrder) {
    WindowSettings settings;
    settings.Width = 160;
    settings.Height = 120;
    settings.Hidden = true;
    auto window = Window::Create(settings);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here";
    ASSERT_TRUE(RenderSystem::Start(window.get(), true, {160, 120}));
    Screen::SetSize(160, 120);
    // The pending request is what makes the loop want a picture. It is dropped again at the end,
    // so that it doesn't carry over into later tests.
    Screenshot::Request("unused.png");
    {
        // The inner scope destroys the scene and its canvases before the render system is stopped.
        testing_support::TestScene scene;
        // Order 3 is made before order 1, so creation order alone would put the red canvas on top.
        for (const int order : {3, 1}) {
            GameObject& object = scene.GetScene().CreateUIObject("Canvas" + std::to_string(order));
            auto& canvas = object.AddComponent<engine::Canvas>();
            canvas.sortingOrder = order;
            canvas.uiScaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
            GameObject& panel = scene.GetScene().CreateUIObject("Panel", &object.GetTransform());
            // The green panel stops 80 pixels short of the right edge, half the window's 160,
            // while the red one fills it all. Red must therefore show only in the right half.
            static_cast<RectTransform&>(panel.GetTransform()).Stretch(0, 0, order == 3 ? 80.0f : 0.0f, 0);
            panel.AddComponent<Image>().SetColor(order == 3 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
        }
        scene.StepFrames(1);
        Renderer* renderer = Renderer::Find();
        ASSERT_NE(renderer, nullptr);
        // Taken at a quarter and three quarters of the width, both well away from the edge between
        // the colours at x = 80.
        const glm::u8vec4 left = renderer->ReadPixel(40, 60), right = renderer->ReadPixel(120, 60);
        EXPECT_TRUE(left.g > 200 && left.r < 60) << "the higher sorting order draws on top";
        EXPECT_TRUE(right.r > 200 && right.g < 60);
    }
    Screenshot::ClearRequest();
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    RenderSystem::Stop();
}

}  // namespace engine::test

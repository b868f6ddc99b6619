/*
 * Draws a small 3D scene through a WorldPass and reads pixels back to check where meshes and
 * sprites land and which of them is on top. The fixture adds the pass to the renderer and makes a
 * tagged camera; a test then adds objects, calls Render and looks at the pixel its world point
 * projects to. Projected points, canvas and pixel reads share one coordinate system with y counted
 * from the bottom. Changes to a component show only after another Render. The last test makes its
 * own window and renderer to follow a resize.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldPass.h"

#include <memory>

namespace engine::test {

class WorldDrawing : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that function only. Without
        // this check the code would go on and use a null renderer.
        if (IsSkipped() || HasFatalFailure()) return;
        world = std::make_unique<WorldPass>();
        // The pass reaches world through this, so no frame may be rendered once TearDown has reset
        // it.
        renderer->AddPass(WORLD_PASS, [this](Renderer& r) { world->Draw(r); });
        scene = std::make_unique<Scene>("WorldDrawing");
        scene->MarkLoaded();
        GameObject& cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        // Ten up and ten back, looking 45 degrees down at the origin.
        cameraObject.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
        // A positive turn about x tips the forward axis (0, 0, 1) to about (0, -0.71, 0.71), which
        // points from the camera straight at the origin.
        cameraObject.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    }

    // The scene goes first, so its components end while the pass, the renderer and the GL context
    // still exist. After a skipped SetUp both pointers are empty and resetting them does nothing.
    void TearDown() override {
        scene.reset();
        world.reset();
        RenderFixture::TearDown();
    }

    MeshRenderer& AddBox(const glm::vec3& position, const Color& tint, float size = 1.0f) {
        GameObject& box = scene->CreateGameObject("Box");
        box.GetTransform().SetPosition(position);
        box.GetTransform().SetLocalScale(size);
        return box.AddComponent<MeshRenderer>(MeshType::Box, tint);
    }

    SpriteRenderer& AddSprite(const glm::vec3& position, const Sprite& sprite) {
        GameObject& object = scene->CreateGameObject("Sprite");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<SpriteRenderer>(sprite);
    }

    // Gives the pixel a world point falls on, cutting off the fraction. The result can go straight
    // to Pixel or CountPixels. The parameter hides the member of the same name.
    glm::ivec2 ScreenSpot(const glm::vec3& world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
    }

    std::unique_ptr<WorldPass> world;
    std::unique_ptr<Scene> scene;
    // Owned by its game object in the scene, so it is dangling once the scene is reset.
    Camera* camera = nullptr;
};

TEST_F(WorldDrawing, BoxAtAKnownPositionLandsAtItsViewportSpot) {
    const glm::vec3 where{3.0f, 0.5f, 2.0f};
    AddBox(where, {1.0f, 0.0f, 0.0f, 1.0f});
    Render();
    // Looser than IsRed about brightness, because lighting darkens a pure red box depending on the
    // face seen.
    auto red = [](glm::u8vec4 p) { return p.r > 100 && p.g < 30 && p.b < 30; };
    const glm::ivec2 spot = ScreenSpot(where);
    EXPECT_TRUE(red(Pixel(spot.x, spot.y))) << "box centre at " << spot.x << "," << spot.y;
    const glm::vec3 viewport = camera->WorldToViewportPoint(where);
    EXPECT_GT(viewport.x, 0.5f) << "a box to the right of the focus is right of the middle";
    // The camera looks at the origin, so the middle of the frame would turn red if the box's
    // position were ignored.
    EXPECT_TRUE(IsBlack(Pixel(WIDTH / 2, HEIGHT / 2)));
    // Its footprint is about what a unit cube at that depth covers, and nothing strays.
    const int covered = CountPixels(0, 0, WIDTH, HEIGHT, red);
    EXPECT_GT(covered, 200);
    // The box is narrower than 80 pixels, so nothing may be red more than 40 pixels to the left of
    // its centre.
    EXPECT_EQ(CountPixels(0, 0, spot.x - 40, HEIGHT, red), 0);
}

TEST_F(WorldDrawing, BoxFacesAreShadedDifferently) {
    // At size 2 and centred on y 0.5, the box reaches from -0.5 to 1.5 in y and from -1 to 1 in z.
    // The two points below therefore lie on its top face and on the face towards the camera.
    AddBox({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 2.0f);
    Render();
    const glm::ivec2 top = ScreenSpot({0.0f, 1.5f, 0.0f});
    const glm::ivec2 front = ScreenSpot({0.0f, 0.2f, -1.0f});
    EXPECT_GT(Pixel(top.x, top.y).r, Pixel(front.x, front.y).r + 20) << "the top catches more light than the front";
}

TEST_F(WorldDrawing, MirroredBoxStillShowsItsNearFaces) {
    MeshRenderer& box = AddBox({0.0f, 0.5f, 0.0f}, {1, 0, 0, 1}, 2.0f);
    // One negative axis turns the winding of the triangles round. If culling didn't allow for
    // that, the near faces would be dropped and the inside of the far ones shown.
    box.GetTransform().SetLocalScale(glm::vec3(-2.0f, 2.0f, 2.0f));
    Render();
    const glm::ivec2 top = ScreenSpot({0.0f, 1.5f, 0.0f});
    const glm::ivec2 front = ScreenSpot({0.0f, 0.2f, -1.0f});
    EXPECT_GT(Pixel(top.x, top.y).r, 100);
    EXPECT_GT(Pixel(front.x, front.y).r, 100);
}

TEST_F(WorldDrawing, OffscreenBoxesAreCulledAndReportInvisible) {
    MeshRenderer& seen = AddBox({0.0f, 0.5f, 0.0f}, {0, 1, 0, 1});
    // The camera stands at z -10 and looks towards positive z, so a box at z -30 is behind it.
    MeshRenderer& behind = AddBox({0.0f, 10.0f, -30.0f}, {0, 1, 0, 1});
    Render();
    EXPECT_EQ(renderer->GetStats().MeshesDrawn, 1);
    EXPECT_TRUE(seen.IsVisible());
    EXPECT_FALSE(behind.IsVisible());
    seen.GetGameObject().SetActive(false);
    // Deactivating the object counts at once, before another frame is drawn.
    EXPECT_FALSE(seen.IsVisible());
    Render();
    EXPECT_EQ(renderer->GetStats().MeshesDrawn, 0);
}

TEST_F(WorldDrawing, EmojiSpriteFacesTheCameraWithTintAndFade) {
    const Sprite apple = Sprite::FromEmoji("\xF0\x9F\x8D\x8E");
    SpriteRenderer& sprite = AddSprite({0.0f, 0.5f, 0.0f}, apple);
    sprite.SetSize(3.0f);
    Render();
    // Wide limits, since an emoji is shaded and not one flat red.
    auto reddish = [](glm::u8vec4 p) { return p.r > 150 && p.g < 110 && p.b < 110; };
    const glm::ivec2 spot = ScreenSpot({0.0f, 0.5f, 0.0f});
    // The window is 120 by 120 pixels around the sprite's centre, 14400 in all, so 1000 asks for a
    // real picture and not a few stray pixels.
    const int full = CountPixels(spot.x - 60, spot.y - 60, spot.x + 60, spot.y + 60, reddish);
    EXPECT_GT(full, 1000);
    EXPECT_GT(sprite.GetAspect(), 1.0f) << "the emoji's proportions are learnt when drawn";

    sprite.SetColor({0.0f, 1.0f, 0.0f, 1.0f});   // a green tint leaves no red
    Render();
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, reddish), 0);
    sprite.SetAlpha(0.0f);
    Render();
    // With alpha at zero nothing but the camera's black background may be left.
    EXPECT_EQ(CountPixels(0, 0, WIDTH, HEIGHT, [](glm::u8vec4 p) { return !IsBlack(p); }), 0);
}

TEST_F(WorldDrawing, SpritesDrawBySortingOrderThenStablyByFirstEnable) {
    const Sprite square = Sprite::FromTexture(Texture::White());
    SpriteRenderer& first = AddSprite({0.0f, 0.5f, 0.0f}, square);
    // Both sprites stand at the same point, so distance can't settle which is on top; only the
    // sorting keys and then the order of enabling can.
    SpriteRenderer& second = AddSprite({0.0f, 0.5f, 0.0f}, square);
    first.SetColor({1, 0, 0, 1});
    second.SetColor({0, 0, 1, 1});
    const glm::ivec2 spot = ScreenSpot({0.0f, 0.5f, 0.0f});
    // Several frames are drawn because an unstable sort could get one right by chance and swap the
    // sprites in the next.
    for (int frame = 0; frame < 3; ++frame) {
        Render();
        EXPECT_TRUE(IsBlue(Pixel(spot.x, spot.y))) << "equal keys: the later one stays on top, frame " << frame;
    }
    first.SetSortingOrder(5);
    Render();
    EXPECT_TRUE(IsRed(Pixel(spot.x, spot.y)));
    second.SetSortingLayerName("Environment");
    // With both orders back at 0 the blue sprite would win as the later one, so red on top shows
    // that the layer is compared before that tie-break.
    first.SetSortingOrder(0);
    Render();
    EXPECT_TRUE(IsRed(Pixel(spot.x, spot.y))) << "the Environment layer draws below Default";
}

TEST_F(WorldDrawing, BoxesHideSpritesBehindThem) {
    const Sprite square = Sprite::FromTexture(Texture::White());
    SpriteRenderer& sprite = AddSprite({0.0f, 0.5f, 3.0f}, square);
    sprite.SetColor({1, 0, 0, 1});
    AddBox({0.0f, 0.5f, 0.0f}, {0, 0, 1, 1}, 2.0f);
    Render();
    const glm::ivec2 spot = ScreenSpot({0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(IsBlue(glm::u8vec4(0, 0, Pixel(spot.x, spot.y).b, 255)) && Pixel(spot.x, spot.y).r < 30);
}

TEST_F(WorldDrawing, CanvasDrawsOverTheWorld) {
    AddBox({0.0f, 0.5f, 0.0f}, {0, 0, 1, 1}, 3.0f);
    const glm::ivec2 spot = ScreenSpot({0.0f, 0.5f, 0.0f});
    // The world point's pixel is used directly as the centre of a 10 by 10 canvas rectangle; the
    // box is drawn there too and must be covered.
    Canvas().DrawRect({spot.x - 5.0f, spot.y - 5.0f, 10.0f, 10.0f}, {1, 0, 0, 1});
    Render();
    EXPECT_TRUE(IsRed(Pixel(spot.x, spot.y)));
}

TEST_F(WorldDrawing, MainCameraPrefersTheTaggedOneAndDisabledCamerasDrawNothing) {
    GameObject& other = scene->CreateGameObject("Second Camera");
    Camera& second = other.AddComponent<Camera>();
    second.SetDepth(-5.0f);
    EXPECT_EQ(Camera::FindMain(), camera);
    ASSERT_EQ(Camera::GetAllCameras().size(), 2u);
    EXPECT_EQ(Camera::GetAllCameras().front(), &second) << "lower depth draws first";
    // A disabled camera is passed over even with the tag, so the search falls back to the untagged
    // one.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::FindMain(), &second);
    // This ends the second camera too, so the reference to it must not be used from here on. The
    // only camera left is disabled, hence the null below.
    DestroyImmediate(&other);
    EXPECT_EQ(Camera::FindMain(), nullptr);
    camera->SetFieldOfView(500.0f);
    // The field of view is clamped: 500 becomes 179, as a perspective projection breaks down at
    // 180 degrees.
    EXPECT_EQ(camera->GetFieldOfView(), 179.0f);
}

TEST_F(WorldDrawing, MaterialColoursByName) {
    MeshRenderer& box = AddBox({0.0f, 0.5f, 0.0f}, {1, 1, 1, 1});
    box.SetMaterialColor(RenderComponent::MAIN_COLOR, {1, 0, 0, 0.5f});
    EXPECT_EQ(box.GetColor(), Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(box.IsTransparent());
    Color out;
    // A colour that was never set is reported as missing instead of coming back as some default.
    EXPECT_FALSE(box.TryGetMaterialColor("_EmissionColor", out));
    box.SetMaterialColor("_EmissionColor", {0, 1, 0, 1});
    EXPECT_TRUE(box.TryGetMaterialColor("_EmissionColor", out));
    EXPECT_EQ(out, Color(0, 1, 0, 1));
    Render();
    const glm::ivec2 spot = ScreenSpot({0.0f, 1.0f, 0.0f});
    const glm::u8vec4 p = Pixel(spot.x, spot.y);
    EXPECT_GT(p.r, 40);
    // Half of 255 over black is about 128. The limits of 40 and 200 leave room for lighting but
    // rule out both an unseen box and a bright opaque one.
    EXPECT_LT(p.r, 200) << "half see-through over black";
}

}  // namespace engine::test

namespace engine::test {

TEST_F(WorldDrawing, GroundPlaneShowsItsTexture) {
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = pixels[i + 3] = 255;   // all green
    GameObject& ground = scene->CreateGameObject("Ground");
    ground.GetTransform().SetLocalScale(glm::vec3(10.0f, 1.0f, 10.0f));
    MeshRenderer& plane = ground.AddComponent<MeshRenderer>(MeshType::Plane);
    plane.SetMainTexture(Sprite::FromTexture(Texture::CreateFromPixels(4, 4, pixels.data(), pixels.size())));
    Render();
    const glm::ivec2 spot = ScreenSpot({0.0f, 0.0f, 0.0f});
    const glm::u8vec4 p = Pixel(spot.x, spot.y);
    EXPECT_GT(p.g, 120);
    EXPECT_LT(p.r, 20);
    EXPECT_TRUE(IsBlack(Pixel(spot.x, HEIGHT - 2))) << "beyond the plane's far edge";
}

// The renderer is given the window here, where the fixture passes null and a fixed size, so its
// frame has to follow the window.
TEST(WindowResize, FrameFollowsTheDrawableSize) {
    WindowSettings settings;
    settings.Width = 200;
    settings.Height = 100;
    settings.Hidden = true;
    auto window = Window::Create(settings);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here";
    Renderer* renderer = Renderer::Create(window.get());
    ASSERT_NE(renderer, nullptr);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->GetFrameSize(), glm::ivec2(200, 100));
    window->SetSize(320, 160);
    // The resize reaches the program as an event, so events are pumped before the next frame is
    // drawn.
    window->PumpEvents();
    renderer->RenderFrame();
    // Compared with what the window reports and not with 320 by 160, since the window system may
    // grant another size or use more pixels per unit.
    EXPECT_EQ(renderer->GetFrameSize(), window->GetDrawableSize());
    EXPECT_EQ(Screen::GetSize(), window->GetDrawableSize());
    // The renderer has to go before the window, which holds the GL context, is destroyed at the
    // end of the scope.
    Renderer::Destroy();
}

}  // namespace engine::test

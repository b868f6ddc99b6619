// A busy frame: a canvas of 500 images and 200 text labels over a world of 300 boxes and
// 200 sprites, at 1280x720. CanvasAndWorldSubmit measures the CPU cost of one frame (layout
// caches warm, GL work queued but not waited for); CanvasAndWorldFrame waits for the GPU
// each frame, so its rate is the frames per second this machine's GL reaches.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Times frames in which a 2D canvas is drawn with a 3D world. BusyFrame::Open starts the renderer,
// builds the scene, icons and text layouts once, and adds a canvas pass; each Render call then
// draws that same content through RenderFrame. Both benchmarks draw one untimed frame and wait for
// it, so first-use work stays out of the loop.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
const char* const EMOJI[] = {"\xF0\x9F\x8D\x8E", "\xF0\x9F\xA5\x95", "\xF0\x9F\x8D\x87", "\xF0\x9F\x8D\x89", "\xE2\xAD\x90"};

class BusyFrame {
public:
    bool Open() {
        WindowSettings settings;
        settings.Width = WIDTH;
        settings.Height = HEIGHT;
        settings.Hidden = true;
        window = Window::Create(settings);
        // The window is tested first, so RenderSystem::Start is never handed a null one.
        if (!window || !RenderSystem::Start(window.get(), true, {WIDTH, HEIGHT})) return false;
        renderer = Renderer::Find();
        renderer->SetFrameSize({WIDTH, HEIGHT});
        BuildWorld();
        BuildCanvas();
        // The callback captures this, so the object must not move while the pass is registered,
        // and the destructor has to remove it.
        canvasPass = renderer->AddPass(CANVAS_PASS, [this](Renderer& r) { DrawCanvas(r.GetCanvas()); });
        return true;
    }

    ~BusyFrame() {
        // The renderer is still null if Open failed, and then there is no pass to remove.
        // Otherwise the pass goes first, then the scene, then the render system; the window is a
        // member, so it is destroyed after this body, once nothing renders to it.
        if (renderer != nullptr) renderer->RemovePass(canvasPass);
        scene.reset();
        RenderSystem::Stop();
    }

    void Render() { renderer->RenderFrame(); }

private:
    void BuildWorld() {
        scene = std::make_unique<Scene>("RenderBench");
        scene->MarkLoaded();
        GameObject& cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        cameraObject.AddComponent<Camera>();
        cameraObject.GetTransform().SetPosition({0.0f, 14.0f, -12.0f});
        // Tilted 50 degrees down from a height of 14, the view meets the ground about 11.75 units
        // ahead, near z = -0.25, which is inside the grid of boxes.
        cameraObject.GetTransform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        for (int i = 0; i < 300; ++i) {
            GameObject& box = scene->CreateGameObject("Box" + std::to_string(i));
            // The boxes form 20 columns and 15 rows: box 45 is in column 5, row 2, at x = -5 and z
            // = -3.
            const float x = static_cast<float>(i % 20) - 10.0f, z = static_cast<float>(i / 20) - 5.0f;
            box.GetTransform().SetPosition({x, 0.5f, z});
            // Red rises by 0.002 per box, from 0.3 to about 0.9, so no two boxes share a colour.
            box.AddComponent<MeshRenderer>(MeshType::Box, Color(0.3f + 0.002f * i, 0.6f, 0.3f, 1.0f));
        }
        for (int i = 0; i < 200; ++i) {
            GameObject& creature = scene->CreateGameObject("Creature" + std::to_string(i));
            // The same grid as the boxes, only higher, so the sprites stand over the first ten
            // rows.
            creature.GetTransform().SetPosition({static_cast<float>(i % 20) - 10.0f, 1.4f, static_cast<float>(i / 20) - 5.0f});
            creature.AddComponent<SpriteRenderer>(Sprite::FromEmoji(EMOJI[i % 5])).SetSize(0.8f);
        }
    }

    void BuildCanvas() {
        for (int i = 0; i < 5; ++i) icons.push_back(Sprite::FromEmoji(EMOJI[i]));
        for (int i = 0; i < 200; ++i) {
            // Every label has its own text, and the sizes cycle through 18, 22 and 26, so the
            // labels need glyphs at three sizes.
            const std::vector<TextRun> runs{{"Level " + std::to_string(i + 1), 18.0f + static_cast<float>(i % 3) * 4.0f}};
            // Layout happens here once; DrawCanvas only draws the stored results, which keeps text
            // layout out of the timed frames.
            layouts.push_back(LayoutText(runs, TextSettings{TextAnchor::MiddleCenter}, {120.0f, 30.0f}));
        }
    }

    void DrawCanvas(CanvasRenderer& canvas) {
        for (int i = 0; i < 500; ++i) {
            ImageDraw image;
            // 25 columns and 20 rows with small gaps. The last image ends at 24 * 51 + 48 = 1272
            // across and 19 * 36 + 32 = 716 down, so the whole grid fits in the frame.
            image.Area = {static_cast<float>((i % 25) * 51), static_cast<float>((i / 25) * 36), 48.0f, 32.0f};
            image.Tint = {1.0f, 1.0f, 1.0f, 0.9f};
            // Even images step through the five icons (0, 2, 4, 6, 8 take icons 0 to 4) and odd
            // ones have no picture. The pointer leads into the icons vector, which must not grow
            // while the canvas is drawn.
            if (i % 2 == 0) image.Picture = &icons[static_cast<size_t>(i / 2) % icons.size()];
            // Every seventh image, 72 in all, takes the partly filled radial path, with or without
            // a picture.
            if (i % 7 == 0) {
                image.Filled = true;
                image.Method = FillMethod::Radial360;
                image.FillAmount = 0.6f;
            }
            canvas.DrawImage(image);
        }
        for (size_t i = 0; i < layouts.size(); ++i) {
            // Labels come after all the images, ten to a row. A step of 128 spans the full width,
            // and the twentieth row ends at 19 * 34 + 30 = 676.
            canvas.DrawTextLayout(layouts[i], {static_cast<float>((i % 10) * 128), static_cast<float>((i / 10) * 34)});
        }
    }

    std::unique_ptr<Window> window;
    // Borrowed from the render system and null until Open has started it; the destructor relies on
    // that.
    Renderer* renderer = nullptr;
    std::unique_ptr<Scene> scene;
    std::vector<Sprite> icons;
    std::vector<TextLayout> layouts;
    int canvasPass = 0;
};

void CanvasAndWorldSubmit(benchmark::State& state) {
    BusyFrame frame;
    if (!frame.Open()) {
        state.SkipWithError("no GL context");
        return;
    }
    frame.Render();   // bake glyphs and emoji once
    glFinish();
    for (auto _ : state) {
        frame.Render();
        state.PauseTiming();
        glFinish();   // keep the queued GPU work out of the next frame's CPU time
        state.ResumeTiming();
    }
}
BENCHMARK(CanvasAndWorldSubmit)->Unit(benchmark::kMillisecond);

void CanvasAndWorldFrame(benchmark::State& state) {
    BusyFrame frame;
    if (!frame.Open()) {
        state.SkipWithError("no GL context");
        return;
    }
    frame.Render();
    glFinish();
    for (auto _ : state) {
        frame.Render();
        glFinish();
    }
    // kIsRate divides the iteration count by the measured time, which gives frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Waiting in glFinish may use little CPU time, so wall-clock time is needed for the GPU's share to
// count.
BENCHMARK(CanvasAndWorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

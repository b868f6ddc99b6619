// The canvas toolkit's own work per frame on a busy home screen: 500 images (a fifth of them
// in grid layouts, some filled) and 200 labels in rows, fitted to a 1280x720 screen.
// CanvasLayoutAndQueue: fit, lay out and queue every graphic into the canvas backend (no GL
// work waited for). CanvasRaycast: hit testing one press against the whole canvas.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
const char* const EMOJI[] = {"\xF0\x9F\x8D\x8E", "\xF0\x9F\xA5\x95", "\xF0\x9F\x8D\x87", "\xF0\x9F\x8D\x89", "\xE2\xAD\x90"};

class HomeScreen {
public:
    bool Open(bool withGl) {
        Screen::SetSize(WIDTH, HEIGHT);
        if (withGl) {
            WindowSettings settings;
            settings.Width = WIDTH;
            settings.Height = HEIGHT;
            settings.Hidden = true;
            window = Window::Create(settings);
            if (!window || !RenderSystem::Start(window.get(), true, {WIDTH, HEIGHT})) return false;
        }
        scene = std::make_unique<Scene>("UiBench");
        scene->MarkLoaded();
        Build();
        return true;
    }

    ~HomeScreen() {
        scene.reset();
        if (window) RenderSystem::Stop();
    }

    void Queue() {
        UISystem::UpdateCanvases();
        Renderer* renderer = Renderer::Find();
        if (renderer == nullptr) return;
        UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->GetCanvas().Clear();
    }

private:
    RectTransform& Child(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        GameObject& object = scene->CreateUIObject(name, &parent);
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    void Build() {
        GameObject& root = scene->CreateUIObject("Canvas");
        auto& canvas = root.AddComponent<Canvas>();
        canvas.referenceResolution = {1920.0f, 1080.0f};
        canvas.matchWidthOrHeight = 0.5f;
        // Four grids of 25 cells each and 400 loose images.
        for (int g = 0; g < 4; ++g) {
            RectTransform& panel = Child(root.GetTransform(), "Grid" + std::to_string(g), {g * 480.0f, 0.0f}, {470.0f, 400.0f});
            auto& grid = panel.GetGameObject().AddComponent<GridLayoutGroup>();
            grid.SetCellSize({80.0f, 70.0f});
            grid.SetSpacing({10.0f, 10.0f});
            for (int i = 0; i < 25; ++i) {
                Image& cell = Child(panel, "Cell", {0, 0}, {80, 70}).GetGameObject().AddComponent<Image>();
                cell.SetEmoji(EMOJI[i % 5]);
            }
        }
        for (int i = 0; i < 400; ++i) {
            Image& image = Child(root.GetTransform(), "Image", {static_cast<float>((i % 25) * 76), 420.0f + static_cast<float>(i / 25) * 40.0f},
                                 {70.0f, 36.0f})
                               .GetGameObject()
                               .AddComponent<Image>();
            if (i % 2 == 0) image.SetEmoji(EMOJI[i % 5]);
            if (i % 7 == 0) {
                image.SetType(Image::Type::Filled);
                image.fillMethod = FillMethod::Radial360;
                image.SetFillAmount(0.6f);
            }
        }
        // 200 labels in ten horizontal rows.
        for (int r = 0; r < 10; ++r) {
            RectTransform& row = Child(root.GetTransform(), "Row" + std::to_string(r), {0.0f, 1000.0f - r * 40.0f}, {1920.0f, 36.0f});
            row.GetGameObject().AddComponent<HorizontalLayoutGroup>().SetSpacing(4.0f);
            for (int i = 0; i < 20; ++i) {
                Text& label = Child(row, "Label", {0, 0}, {90, 36}).GetGameObject().AddComponent<Text>();
                label.SetText("Level <b>" + std::to_string(r * 20 + i + 1) + "</b>");
                label.SetFontSize(20.0f);
                label.SetAlignment(TextAnchor::MiddleCenter);
            }
        }
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Scene> scene;
};

void CanvasLayoutAndQueue(benchmark::State& state) {
    HomeScreen screen;
    if (!screen.Open(true)) {
        state.SkipWithError("no GL context");
        return;
    }
    screen.Queue();   // bake glyphs and emoji, fill the text caches
    for (auto _ : state) screen.Queue();
}
BENCHMARK(CanvasLayoutAndQueue)->Unit(benchmark::kMillisecond);

void CanvasRaycast(benchmark::State& state) {
    HomeScreen screen;
    screen.Open(false);
    UISystem::UpdateCanvases();
    std::vector<GraphicHit> hits;
    for (auto _ : state) {
        UISystem::RaycastAll({640.0f, 360.0f}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(CanvasRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

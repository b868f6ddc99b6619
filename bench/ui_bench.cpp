// The canvas toolkit's own work per frame on a busy home screen, fitted to a 1280x720 screen:
// 500 images (a fifth of them in grid layouts, some filled), 200 labels in rows, and a masked
// scroll view of 40 fitted rows (a picture and two labels each).
// CanvasIdleFrame: what the two canvas hooks of a frame cost when nothing changed (fit, the
// layout queue, queueing every graphic into the canvas backend; no GL work waited for).
// CanvasOneLabelChanged: the same frame with one label of a row changing every frame.
// CanvasLayoutAndQueue: the same frame with every layout rebuilt (a window resize).
// CanvasRaycast: hit testing one press against the whole canvas.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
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

    // The canvases' share of a frame: the Input hook's layout and events, then the Render
    // hook's layout and queueing.
    void Frame() {
        UISystem::UpdateCanvases();
        EventSystem::ProcessEvents();
        UISystem::UpdateCanvases();
        Renderer* renderer = Renderer::Find();
        if (renderer == nullptr) return;
        UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->GetCanvas().Clear();
    }
    RectTransform& GetRoot() { return *root; }
    Text& GetCounter() { return *counter; }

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
        this->root = static_cast<RectTransform*>(&root.GetTransform());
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
                if (counter == nullptr) counter = &label;
            }
        }
        BuildScrollView(root.GetTransform());
    }

    // A mission list: a masked view whose content is a column fitted to its 40 rows.
    void BuildScrollView(Transform& parent) {
        RectTransform& view = Child(parent, "Missions", {1400.0f, 420.0f}, {500.0f, 560.0f});
        view.GetGameObject().AddComponent<Image>().SetColor({0.1f, 0.1f, 0.2f, 0.8f});
        view.GetGameObject().AddComponent<RectMask2D>();
        RectTransform& content = Child(view, "Content", {0.0f, 0.0f}, {0.0f, 0.0f});
        content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content.SetPivot({0.5f, 1.0f});
        auto& column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
        column.SetChildControlHeight(false);
        column.SetChildForceExpandHeight(false);
        column.SetSpacing(6.0f);
        content.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
        scroll.content = Handle<RectTransform>(&content);
        scroll.horizontal = false;
        for (int i = 0; i < 40; ++i) {
            RectTransform& row = Child(content, "Mission", {0.0f, 0.0f}, {500.0f, 60.0f});
            row.GetGameObject().AddComponent<HorizontalLayoutGroup>().SetSpacing(8.0f);
            Child(row, "Icon", {0, 0}, {60, 60}).GetGameObject().AddComponent<Image>().SetEmoji(EMOJI[i % 5]);
            Text& name = Child(row, "Name", {0, 0}, {300, 60}).GetGameObject().AddComponent<Text>();
            name.SetText("Eat " + std::to_string(10 + i) + " fruits");
            name.SetFontSize(22.0f);
            Text& reward = Child(row, "Reward", {0, 0}, {100, 60}).GetGameObject().AddComponent<Text>();
            reward.SetText("+" + std::to_string(5 * (i + 1)) + " <color=#FFD700>stars</color>");
            reward.SetFontSize(22.0f);
            reward.SetAlignment(TextAnchor::MiddleRight);
        }
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Scene> scene;
    RectTransform* root = nullptr;
    Text* counter = nullptr;   // the first label of the first row
};

void CanvasIdleFrame(benchmark::State& state) {
    HomeScreen screen;
    if (!screen.Open(true)) {
        state.SkipWithError("no GL context");
        return;
    }
    screen.Frame();   // lay out, bake glyphs and emoji, fill the text caches
    screen.Frame();
    const long rebuilds = LayoutRebuilder::GetRebuildCount();
    for (auto _ : state) screen.Frame();
    state.counters["layouts"] = static_cast<double>(LayoutRebuilder::GetRebuildCount() - rebuilds);
}
BENCHMARK(CanvasIdleFrame)->Unit(benchmark::kMicrosecond);

void CanvasOneLabelChanged(benchmark::State& state) {
    HomeScreen screen;
    if (!screen.Open(true)) {
        state.SkipWithError("no GL context");
        return;
    }
    screen.Frame();
    const std::string texts[2] = {"Level <b>1</b>", "Level <b>100</b>"};
    for (const std::string& text : texts) {   // both texts measured and laid out once
        screen.GetCounter().SetText(text);
        screen.Frame();
    }
    int frame = 0;
    for (auto _ : state) {
        screen.GetCounter().SetText(texts[frame++ % 2]);
        screen.Frame();
    }
}
BENCHMARK(CanvasOneLabelChanged)->Unit(benchmark::kMicrosecond);

void CanvasLayoutAndQueue(benchmark::State& state) {
    HomeScreen screen;
    if (!screen.Open(true)) {
        state.SkipWithError("no GL context");
        return;
    }
    screen.Frame();
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(screen.GetRoot());
        screen.Frame();
    }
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

/*
 * Hooks the canvases into the frame and walks their object trees for drawing and for hit testing.
 * Both jobs share one traversal, CanvasWalker, which carries fading, raycast blocking and clipping
 * down the tree in a WalkState; DrawWalker draws the graphics it is given and RaycastWalker
 * collects those under a point. Both get graphics in the same order, so reversing a canvas's hits
 * puts its topmost first. Layouts must be up to date before either walk: RaycastAll rebuilds them
 * itself, while DrawCanvases leaves that to its caller.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

constexpr int INPUT_HOOK_ORDER = 1000;    // after the input layer has fed this frame's events
constexpr int RENDER_HOOK_ORDER = -100;   // before the renderer draws the frame

// Handed down by value, so what one object changes reaches its children but not its siblings.
struct WalkState {
    float Alpha = 1.0f;
    bool BlocksRaycasts = true;
    // Unset means no mask applies; an empty rectangle means everything is clipped away.
    std::optional<Rect> Clip;
};

// Visits the graphics of one sorting canvas in drawing order. Nested canvases that sort on
// their own are left for their own walk.
class CanvasWalker {
public:
    virtual ~CanvasWalker() = default;
    virtual void OnGraphic(Graphic& graphic, const WalkState& state) = 0;
    virtual void OnPushClip(const Rect&) {}
    virtual void OnPopClip() {}

    void Walk(Canvas& canvas) {
        GameObject& root = canvas.GetGameObject();
        WalkState state;
        // A canvas nested under others keeps their fading and clipping.
        if (Transform* parent = root.GetTransform().GetParent()) {
            const CanvasGroup::Effect effect = CanvasGroup::Combined(parent->GetGameObject());
            state.Alpha = effect.Alpha;
            state.BlocksRaycasts = effect.BlocksRaycasts;
            // Intersecting gives the same area in either direction, so climbing from the parent is
            // fine: spans 0 to 100 and 50 to 150 leave 50 to 100.
            for (Transform* t = parent; t != nullptr; t = t->GetParent()) {
                const auto* mask = t->GetGameObject().GetComponent<RectMask2D>();
                const auto* rect = dynamic_cast<RectTransform*>(t);
                if (mask != nullptr && mask->IsEnabled() && rect != nullptr) {
                    state.Clip = state.Clip ? Rect::Intersect(*state.Clip, rect->GetWorldRect()) : rect->GetWorldRect();
                }
            }
        }
        const bool clipped = state.Clip.has_value();
        if (clipped) OnPushClip(*state.Clip);
        // isRoot keeps the canvas's own overrideSorting from ending its walk at once.
        Visit(root, state, true);
        if (clipped) OnPopClip();
    }

private:
    // Reads an object's components before reporting its graphics, so a group or mask listed after
    // a graphic still affects it. Children come last and land on top of their parent. Each way out
    // after a push must pop it, or the clip would stay on for the objects visited next.
    void Visit(GameObject& object, WalkState state, bool isRoot) {
        if (!object.IsActiveSelf()) return;
        bool pushed = false;
        Graphic* graphics[4];
        int graphicCount = 0;
        std::vector<Graphic*> moreGraphics;   // rare: more than four graphics on one object
        for (const auto& component : object.GetAllComponents()) {
            UIBehaviour* ui = AsUIBehaviour(component.get());
            if (ui == nullptr) continue;
            if (!ui->IsEnabled()) {
                // A switched-off canvas hides everything on it.
                if (ui->GetUIKind() == UIKind::Canvas) {
                    if (pushed) OnPopClip();
                    return;
                }
                continue;
            }
            // The static_casts below trust the kind, so a class may report Canvas, CanvasGroup or
            // Graphic only if it derives from that class.
            switch (ui->GetUIKind()) {
            case UIKind::Canvas:
                // A nested canvas that sorts on its own is drawn by its own walk.
                if (!isRoot && static_cast<Canvas*>(ui)->overrideSorting) {
                    if (pushed) OnPopClip();
                    return;
                }
                break;
            case UIKind::CanvasGroup: {
                const auto* group = static_cast<const CanvasGroup*>(ui);
                // A parent fade of 0.5 and a group alpha of 0.4 give 0.2; with ignoreParentGroups
                // the reset to 1 comes first and gives 0.4. Clip is kept either way.
                if (group->ignoreParentGroups) {
                    state.Alpha = 1.0f;
                    state.BlocksRaycasts = true;
                }
                state.Alpha *= group->GetAlpha();
                state.BlocksRaycasts = state.BlocksRaycasts && group->blocksRaycasts;
                break;
            }
            case UIKind::RectMask:
                if (const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform())) {
                    const Rect area = rect->GetWorldRect();
                    state.Clip = state.Clip ? Rect::Intersect(*state.Clip, area) : area;
                    // A second mask on the same object replaces the first one's push. Its area is
                    // already cut to the first, and a single pop at the end stays enough.
                    if (pushed) OnPopClip();
                    OnPushClip(*state.Clip);
                    pushed = true;
                }
                break;
            case UIKind::Graphic:
                if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(ui);
                else moreGraphics.push_back(static_cast<Graphic*>(ui));
                break;
            default: break;
            }
        }
        for (int i = 0; i < graphicCount; ++i) OnGraphic(*graphics[i], state);
        for (Graphic* graphic : moreGraphics) OnGraphic(*graphic, state);
        for (Transform* child : object.GetTransform().GetChildren()) Visit(child->GetGameObject(), state, false);
        if (pushed) OnPopClip();
    }
};

class DrawWalker final : public CanvasWalker {
public:
    explicit DrawWalker(CanvasRenderer& renderer) : renderer(renderer) {}
    void OnGraphic(Graphic& graphic, const WalkState& state) override {
        // Skips this graphic only: a child group with ignoreParentGroups can still be visible.
        if (state.Alpha <= 0.0f) return;
        if (state.Clip && state.Clip->IsEmpty()) return;
        graphic.Draw(renderer, state.Alpha);
    }
    void OnPushClip(const Rect& area) override { renderer.PushClipRect(area); }
    void OnPopClip() override { renderer.PopClipRect(); }

private:
    CanvasRenderer& renderer;
};

class RaycastWalker final : public CanvasWalker {
public:
    RaycastWalker(glm::vec2 point, std::vector<GraphicHit>& hits, int order) : point(point), hits(hits), order(order) {}
    void OnGraphic(Graphic& graphic, const WalkState& state) override {
        // state.Alpha plays no part here, so a group faded to 0 still passes this test while its
        // blocksRaycasts is on.
        if (!graphic.raycastTarget || !state.BlocksRaycasts) return;
        if (state.Clip && !ClipContains(*state.Clip)) return;
        if (graphic.Raycast(point)) hits.push_back({&graphic, order});
    }

private:
    bool ClipContains(const Rect& clip) const {
        return point.x >= clip.X && point.x <= clip.XMax() && point.y >= clip.Y && point.y <= clip.YMax();
    }
    glm::vec2 point;
    std::vector<GraphicHit>& hits;
    int order;
};

bool installed = false;

}  // namespace

void UISystem::EnsureInstalled() {
    if (installed) return;
    // Never reset, so later calls do nothing; hooks added twice would run each stage's work twice.
    installed = true;
    EventSystem::InstallSdlFeed();
    Application::AddHook(FrameStage::Input, INPUT_HOOK_ORDER, [] {
        // Runs before the events, so they are tested against this frame's screen size and layout.
        UpdateCanvases();
        EventSystem::ProcessEvents();
    });
    Application::AddHook(FrameStage::Render, RENDER_HOOK_ORDER, [] {
        if (!RenderSystem::IsRunning() || !RenderSystem::ShouldRenderFrame()) return;
        Renderer* renderer = Renderer::Find();
        if (renderer == nullptr) return;
        UpdateCanvases();   // layout after this frame's Update and tweens
        DrawCanvases(renderer->GetCanvas());
    });
}

void UISystem::UpdateCanvases() {
    // By index: a size listener may enable a canvas, which sorts the list again.
    const std::vector<Canvas*>& canvases = Canvas::GetSortedCanvases();
    const glm::ivec2 screen = Screen::GetSize();
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        if (canvas->IsRootCanvas()) canvas->FitToScreen(screen);
    }
    LayoutRebuilder::RebuildDirtyLayouts();
}

void UISystem::DrawCanvases(CanvasRenderer& renderer) {
    const std::vector<Canvas*>& canvases = Canvas::GetSortedCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) DrawCanvas(*canvases[i], renderer);
}

void UISystem::DrawCanvas(Canvas& canvas, CanvasRenderer& renderer) {
    DrawWalker walker(renderer);
    walker.Walk(canvas);
}

void UISystem::RaycastAll(glm::vec2 screenPoint, std::vector<GraphicHit>& outHits) {
    outHits.clear();
    // A change made earlier this frame (a handler opening a panel) is hit where it now is.
    LayoutRebuilder::RebuildDirtyLayouts();
    const std::vector<Canvas*>& canvases = Canvas::GetSortedCanvases();
    // Testing before the decrement lets the unsigned index reach 0 and then stop, even with no
    // canvases.
    for (size_t i = canvases.size(); i-- > 0;) {
        const size_t first = outHits.size();
        RaycastWalker walker(screenPoint, outHits, canvases[i]->sortingOrder);
        walker.Walk(*canvases[i]);
        // Turns round this canvas's hits only. If a lower canvas draws a1, a2 and an upper one b1,
        // b2, the list is b2, b1 after the first pass and b2, b1, a2, a1 after the second.
        std::reverse(outHits.begin() + static_cast<std::ptrdiff_t>(first), outHits.end());   // top drawn last
    }
}

}  // namespace engine

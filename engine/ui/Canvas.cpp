/*
 * Keeps a shared registry of enabled canvases, hands it out in draw order, and fits root canvases
 * to the screen. OnEnable adds an entry under a new serial and OnDisable removes it, both marking
 * the registry dirty. GetSortedCanvases sorts lazily, when that flag is set or an entry no longer
 * matches its canvas. FitToScreen stores the scale that GetScaleFactor reports for the root and
 * the canvases nested in it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Registered {
    Handle<Canvas> Target;
    long Serial;
    // What the last sort saw: a change of either sorts again.
    int SortingOrder = 0;
    bool OverrideSorting = false;
};

struct Registry {
    std::vector<Registered> Entries;
    std::vector<std::pair<Canvas*, long>> Live;   // sorting scratch, kept for its capacity
    std::vector<Canvas*> Sorted;
    bool Dirty = true;
};

// Never destroyed: canvases of scenes torn down at exit still sign off.
Registry& R() {
    static Registry* registry = new Registry();
    return *registry;
}
long nextSerial = 1;

// The order fields are public and written directly, so nothing raises Dirty when they change;
// comparing them with the recorded copies is what notices it.
bool OrdersChanged(const Registry& registry) {
    for (const Registered& r : registry.Entries) {
        const Canvas* canvas = r.Target.Resolve();
        if (canvas == nullptr) return true;
        if (canvas->sortingOrder != r.SortingOrder || canvas->overrideSorting != r.OverrideSorting) return true;
    }
    return false;
}

void Sort(Registry& registry) {
    registry.Live.clear();
    for (Registered& r : registry.Entries) {
        Canvas* canvas = r.Target.Resolve();
        if (canvas == nullptr) continue;
        // Recorded before the skips below: otherwise an inactive canvas changed from order 0 to 5
        // would differ from its copy at every call and sort each time.
        r.SortingOrder = canvas->sortingOrder;
        r.OverrideSorting = canvas->overrideSorting;
        if (!canvas->IsActiveAndEnabled()) continue;
        if (!canvas->IsRootCanvas() && !canvas->overrideSorting) continue;
        registry.Live.emplace_back(canvas, r.Serial);
    }
    // Serials are unique, so a plain sort is stable (and needs no buffer of its own).
    std::sort(registry.Live.begin(), registry.Live.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    registry.Sorted.clear();
    for (const auto& entry : registry.Live) registry.Sorted.push_back(entry.first);
    registry.Dirty = false;
}

}  // namespace

void Canvas::Awake() {
    if (GetRectTransform() == nullptr) {
        Debug::LogErrorFormat("Canvas on \"{}\" needs a RectTransform (make the object with CreateUIObject)",
                              GetGameObject().GetName());
    }
}

void Canvas::OnEnable() {
    UISystem::EnsureInstalled();
    // A new serial at each enable puts a canvas that was switched off and on after its equals in
    // draw order.
    enableSerial = nextSerial++;
    R().Entries.push_back({Handle<Canvas>(this), enableSerial, sortingOrder, overrideSorting});
    R().Dirty = true;
    LayoutRebuilder::OnCanvasHierarchyChanged();
}

void Canvas::OnDisable() {
    std::erase_if(R().Entries, [this](const Registered& r) { return r.Serial == enableSerial || r.Target == nullptr; });
    R().Dirty = true;
}

void Canvas::MarkSortingDirty() { R().Dirty = true; }

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().GetParent();
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::GetRootSortingCanvas() {
    // Climbs to the nearest canvas that overrides sorting or is a root: for plain C inside
    // overriding B inside root A, C gets B.
    for (Canvas* c = this; c != nullptr;) {
        if (c->overrideSorting || c->IsRootCanvas()) return c;
        const Transform* parent = c->GetTransform().GetParent();
        c = parent != nullptr ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
    }
    return this;
}

float Canvas::GetScaleFactor() const {
    if (IsRootCanvas()) return scaleFactor;
    // Not being a root implies a parent, so GetParent() can't be null here. An overriding nested
    // canvas still takes its root's scale.
    const Canvas* root = GetTransform().GetParent()->GetGameObject().GetComponentInParent<Canvas>();
    return root != nullptr ? root->GetScaleFactor() : scaleFactor;
}

void Canvas::FitToScreen(glm::ivec2 screenSize) {
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !IsRootCanvas() || screenSize.x <= 0 || screenSize.y <= 0) return;
    const glm::vec2 screen(screenSize);
    float scale = constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        // Blend in log space so that halving one side and doubling the other cancel out.
        const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
        const float logWidth = std::log2(screen.x / referenceResolution.x);
        const float logHeight = std::log2(screen.y / referenceResolution.y);
        // For a 2160x1920 screen and a 1080x1920 reference the logs are 1 and 0: match 0 gives
        // scale 2, match 0.5 about 1.41, match 1 gives 1.
        scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    scaleFactor = scale;
    const glm::vec2 size = screen / scale;
    if (rect->GetAnchorMin() != glm::vec2(0.0f) || rect->GetAnchorMax() != glm::vec2(0.0f)) rect->SetAnchors({0, 0}, {0, 0});
    if (rect->GetPivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
    if (rect->GetSizeDelta() != size) rect->SetSizeDelta(size);
    // The position is in screen pixels, while the size is in canvas units: 2160x1920 at scale 2
    // gives size 1080x960 and position (1080, 960).
    if (rect->GetAnchoredPosition() != screen * 0.5f) rect->SetAnchoredPosition(screen * 0.5f);
    if (rect->GetLocalScale() != glm::vec3(scale, scale, 1.0f)) {
        rect->SetLocalScale(glm::vec3(scale, scale, 1.0f));
        // Labels measure their text at the scale they are drawn at: a new scale lays them all out again.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

const std::vector<Canvas*>& Canvas::GetSortedCanvases() {
    Registry& registry = R();
    if (registry.Dirty || OrdersChanged(registry)) Sort(registry);
    return registry.Sorted;
}

}  // namespace engine

#include "engine/ui/Canvas.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Registered {
    Handle<Canvas> Target;
    long Serial;
};
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}
long nextSerial = 1;

}  // namespace

void Canvas::Awake() {
    if (GetRectTransform() == nullptr) {
        Debug::LogErrorFormat("Canvas on \"{}\" needs a RectTransform (make the object with CreateUIObject)",
                              GetGameObject().GetName());
    }
}

void Canvas::OnEnable() {
    UISystem::EnsureInstalled();
    enableSerial = nextSerial++;
    Registry().push_back({Handle<Canvas>(this), enableSerial});
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Registered& r) { return r.Serial == enableSerial || r.Target == nullptr; });
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().GetParent();
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::GetRootSortingCanvas() {
    for (Canvas* c = this; c != nullptr;) {
        if (c->overrideSorting || c->IsRootCanvas()) return c;
        const Transform* parent = c->GetTransform().GetParent();
        c = parent != nullptr ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
    }
    return this;
}

float Canvas::GetScaleFactor() const {
    if (IsRootCanvas()) return scaleFactor;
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
        scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    scaleFactor = scale;
    const glm::vec2 size = screen / scale;
    if (rect->GetAnchorMin() != glm::vec2(0.0f) || rect->GetAnchorMax() != glm::vec2(0.0f)) rect->SetAnchors({0, 0}, {0, 0});
    if (rect->GetPivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
    if (rect->GetSizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->GetAnchoredPosition() != screen * 0.5f) rect->SetAnchoredPosition(screen * 0.5f);
    if (rect->GetLocalScale() != glm::vec3(scale, scale, 1.0f)) rect->SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

std::vector<Canvas*> Canvas::GetSortedCanvases() {
    std::vector<std::pair<Canvas*, long>> live;
    for (const Registered& r : Registry()) {
        Canvas* canvas = r.Target.Resolve();
        if (canvas == nullptr || !canvas->IsActiveAndEnabled()) continue;
        if (!canvas->IsRootCanvas() && !canvas->overrideSorting) continue;
        live.emplace_back(canvas, r.Serial);
    }
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (const auto& entry : live) out.push_back(entry.first);
    return out;
}

}  // namespace engine

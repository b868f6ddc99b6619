/*
 * Keeps a canvas rectangle's size and local position in step with its anchors, pivot, anchored
 * position and size delta. A setter notes the old placement, writes the fields and re-places the
 * rectangle; AfterPlacementChange then queues the parent's group if something differed. Refresh
 * does the main work: it derives the size from the parent's, applies the local position and, on a
 * size change, passes the news to children and listeners. Moves made from outside run the other
 * way, through OnTransformChanged, which rewrites the anchored position to match.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>
#include <memory>

namespace engine {
namespace {

// Canvas objects made by Scene::CreateUIObject get a RectTransform from here.
std::unique_ptr<Transform> MakeRectTransform() { return std::make_unique<RectTransform>(); }
// The lambda runs for its side effect during static initialization; the bool only gives the call a
// place to run from.
const bool registered = [] {
    GameObject::SetRectTransformFactory(&MakeRectTransform);
    return true;
}();

// The tolerance is absolute and per axis, so rounding noise below 1e-4 counts as no change.
bool SameVec(glm::vec2 a, glm::vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; }

}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 value) {
    // Must be taken before the write: AfterPlacementChange detects a real change by comparing old
    // and new values.
    const Placement before = GetPlacement();
    anchorMin = value;
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    const Placement before = GetPlacement();
    anchorMax = value;
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    const Placement before = GetPlacement();
    anchorMin = min;
    anchorMax = max;
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::SetPivot(glm::vec2 value) {
    // An equal pivot leaves before the lastSize reset, which would re-place the children and call
    // the size listeners for nothing.
    if (value == pivot) return;
    const Placement before = GetPlacement();
    pivot = value;
    lastSize = glm::vec2(-1.0f);   // children measure from our corner: re-place them
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    const Placement before = GetPlacement();
    anchoredPosition = value;
    // The anchored position has no part in the size, so the full Refresh isn't needed.
    ApplyLocalPosition();
    AfterPlacementChange(before);
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    const Placement before = GetPlacement();
    sizeDelta = value;
    Refresh();
    AfterPlacementChange(before);
}

glm::vec2 RectTransform::GetOffsetMin() const { return anchoredPosition - sizeDelta * pivot; }

glm::vec2 RectTransform::GetOffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const Placement before = GetPlacement();
    // Moves the lower-left corner and leaves the upper-right one. With size delta 100, pivot 0.5
    // and position 0 the offsets are -50 and 50; asking for -30 gives offset 20, size delta 80 and
    // position 10, so the offsets become -30 and 50.
    const glm::vec2 offset = value - GetOffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const Placement before = GetPlacement();
    const glm::vec2 offset = value - GetOffsetMax();
    sizeDelta += offset;
    // The pivot's share of the growth goes into the position, which keeps offsetMin where it was.
    anchoredPosition += offset * pivot;
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    const Placement before = GetPlacement();
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // Right and top insets point inward, hence the minus signs. Insets of 10 left and 30 right
    // give a size delta of -40, so a parent 200 wide leaves a width of 160.
    const glm::vec2 offsetMin{left, bottom}, offsetMax{-right, -top};
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Placement before = GetPlacement();
    const int i = static_cast<int>(axis);
    // Takes off what the anchors already span: for size 300 in a parent 400 wide with anchors 0
    // and 1, the size delta is -100.
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Placement before = GetPlacement();
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    anchorMin[i] = anchor;
    anchorMax[i] = anchor;
    sizeDelta[i] = size;
    // Places the pivot so that the near side lies `inset` from the edge. For the right edge, inset
    // 10, size 50 and pivot 0.5 give -35; the right side is 25 further on, at -10.
    anchoredPosition[i] = farEdge ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
    Refresh();
    AfterPlacementChange(before);
}

void RectTransform::AfterPlacementChange(const Placement& before) {
    // Writing the values already held queues no layout.
    if (GetPlacement() == before) return;
    if (RectTransform* parent = GetParentRect()) LayoutRebuilder::MarkGroupLayoutForRebuild(*parent, this);
}

Rect RectTransform::GetRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

// A parent 200 wide with anchors 0.25 and 0.75 and a size delta of 20 gives 120.
glm::vec2 RectTransform::ComputeSize() const { return ParentSize() * (anchorMax - anchorMin) + sizeDelta; }

void RectTransform::TrackParent() {
    // Both fields are set together, because GetParentRect trusts parentRect only while lastParent
    // matches the real parent.
    lastParent = GetParent();
    parentRect = dynamic_cast<RectTransform*>(GetParent());
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    const glm::mat4 m = GetLocalToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {world(r.X, r.Y), world(r.X, r.YMax()), world(r.XMax(), r.YMax()), world(r.XMax(), r.Y)};
}

Rect RectTransform::GetWorldRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* RectTransform::GetParentRect() const { return GetParent() == lastParent ? parentRect : dynamic_cast<RectTransform*>(GetParent()); }

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                       const Camera* /*camera*/, glm::vec2& outLocal) {
    // A rectangle scaled to nothing in x or y (itself or a parent) has no local point.
    for (const Transform* t = &rect; t != nullptr; t = t->GetParent()) {
        const glm::vec3 s = t->GetLocalScale();
        // The negated comparisons also reject NaN, which would pass a plain "less than" test.
        if (!(std::abs(s.x) > 1e-9f) || !(std::abs(s.y) > 1e-9f) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    }
    // Canvases are flat: the point is taken at the rectangle's own depth.
    const glm::vec3 world(screenPoint, rect.GetPosition().z);
    const glm::vec3 local = rect.InverseTransformPoint(world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    outLocal = {local.x, local.y};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect.GetRect();
    // Edges count as inside, so a point on a border shared by two rectangles is in both.
    return local.x >= r.X && local.x <= r.XMax() && local.y >= r.Y && local.y <= r.YMax();
}

glm::vec2 RectTransform::ParentSize() const {
    const RectTransform* parentRect = GetParentRect();
    return parentRect != nullptr ? parentRect->GetRect().Size() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parentRect = GetParentRect();
    if (parentRect == nullptr) return glm::vec2(0.0f);
    const Rect p = parentRect->GetRect();
    // The point between the anchors that the pivot refers to. With anchors 0 and 1 and pivot 0.25
    // it is 0.25; in a parent 200 wide with a centred pivot, whose minimum is -100, that lands at
    // -50.
    const glm::vec2 anchorAtPivot = anchorMin + (anchorMax - anchorMin) * pivot;
    return p.Min() + p.Size() * anchorAtPivot;
}

void RectTransform::ApplyLocalPosition() {
    const glm::vec2 local = AnchorReference() + anchoredPosition;
    lastAppliedLocal = local;
    // While this is set OnTransformChanged returns at once, so our own write isn't taken for an
    // outside move.
    applying = true;
    SetLocalPosition(glm::vec3(local, GetLocalPosition().z));
    applying = false;
}

void RectTransform::Refresh() {
    // The parent must be current before the size is computed from it, and the position is applied
    // even when the size stays, since the parent or the anchors may have changed.
    if (GetParent() != lastParent) TrackParent();
    size = ComputeSize();
    ApplyLocalPosition();
    if (SameVec(size, lastSize)) return;
    // Stored before anyone is told, so a Refresh called from a listener with the same size stops
    // at the check above.
    lastSize = size;
    NotifyResized();
}

void RectTransform::NotifyResized() {
    // Children come first, so listeners find them already placed. The descent ends at a child
    // whose own size doesn't change, such as one whose two anchors coincide.
    for (Transform* child : GetChildren()) {
        if (auto* rect = dynamic_cast<RectTransform*>(child)) rect->Refresh();
    }
    // Our groups place our children against the new size; the groups above add it up.
    LayoutRebuilder::MarkLayoutForRebuild(*this);
    const LayoutRebuilder::ListenerScope listening;
    dimensionsChanged.Invoke();
    for (const auto& component : GetGameObject().GetAllComponents()) {
        if (auto* listener = dynamic_cast<IRectTransformDimensionsListener*>(component.get())) {
            listener->OnRectTransformDimensionsChange();
        }
    }
}

void RectTransform::OnTransformChanged() {
    if (applying) return;
    const glm::vec2 local(GetLocalPosition());
    // Someone moved the object directly (or re-parenting kept its world place): the anchored
    // position follows, so layout keeps the new place.
    const bool moved = !SameVec(local, lastAppliedLocal);
    const bool reparented = GetParent() != lastParent;
    // Read before TrackParent overwrites it, or the group left behind could not be queued.
    RectTransform* formerParent = parentRect;
    if (reparented) TrackParent();
    // Measured against the new parent when re-parented, since tracking was updated just above;
    // Refresh then puts the object back at this same local place.
    if (moved) anchoredPosition = local - AnchorReference();
    if (reparented) {
        // The group we left closes the gap; the size announcement below queues the new one.
        if (formerParent != nullptr) LayoutRebuilder::MarkGroupLayoutForRebuild(*formerParent);
        Canvas::MarkSortingDirty();   // a canvas may have become nested, or a root
        LayoutRebuilder::OnCanvasHierarchyChanged();
        lastSize = glm::vec2(-1.0f);
        Refresh();
    } else if (moved) {
        // Makes this place the new baseline, so the next notification doesn't count the same move
        // again.
        lastAppliedLocal = local;
        if (RectTransform* parent = GetParentRect()) LayoutRebuilder::MarkGroupLayoutForRebuild(*parent, this);
    }
}

void RectTransform::OnHierarchyChanged() {
    if (RectTransform* parent = GetParentRect()) LayoutRebuilder::MarkGroupLayoutForRebuild(*parent);
}

}  // namespace engine

#pragma once
// The transform of an object on a canvas: a rectangle placed against its parent's rectangle
// by anchors (fractions of the parent's size), a pivot (fraction of its own size), an anchored
// position (pivot to anchor reference point) and a size delta (size beyond the anchors' span).
// Canvas space is drawable pixels, origin bottom-left, y up; a root canvas maps its rectangle
// onto the screen, so world positions of canvas objects are screen pixels. A setter that changes
// the rectangle, a move, a new parent, a sibling move or switching the object on or off queues
// the layout of the groups that place it (LayoutRebuilder).
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Camera;

// A component on a canvas object that wants to hear when its rectangle changes size.
class IRectTransformDimensionsListener {
public:
    virtual ~IRectTransformDimensionsListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 GetAnchorMin() const { return anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 GetAnchorMax() const { return anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 GetPivot() const { return pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 value);
    glm::vec2 GetSizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 value);
    // Corners relative to the anchors: offsetMin lower-left, offsetMax upper-right.
    glm::vec2 GetOffsetMin() const;
    void SetOffsetMin(glm::vec2 value);
    glm::vec2 GetOffsetMax() const;
    void SetOffsetMax(glm::vec2 value);
    // Stretches over the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // Makes the size along one axis `size` while keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with `size` along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The laid-out rectangle in this object's local space (the pivot at the origin).
    Rect GetRect() const;
    glm::vec2 GetSize() const { return GetRect().Size(); }
    // World corners, bottom-left, top-left, top-right, bottom-right (canvas pixels on a root canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect GetWorldRect() const;
    RectTransform* GetParentRect() const;

    // Converts a screen point (drawable pixels, origin bottom-left) into this rectangle's local
    // space. Canvases draw in screen space, so the camera is unused and may be null. False when
    // the rectangle is degenerate (zero scale), leaving outLocal untouched.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec2& outLocal);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera = nullptr);

    // Called whenever the laid-out size changes, until the Subscription goes (see Subscription.h).
    [[nodiscard]] Subscription AddDimensionsListener(std::function<void()> listener) {
        return dimensionsChanged.AddListener(std::move(listener));
    }
    [[nodiscard]] Subscription AddDimensionsListener(ListenerOwner owner, std::function<void()> listener) {
        return dimensionsChanged.AddListener(owner, std::move(listener));
    }

    // Re-places this rectangle against its parent (after a parent resize or re-parenting).
    void Refresh();

protected:
    void OnTransformChanged() override;
    void OnHierarchyChanged() override;

private:
    friend struct LayoutRebuilderAccess;
    struct Placement {
        glm::vec2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta;
        bool operator==(const Placement&) const = default;
    };
    Placement GetPlacement() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
    // After a setter: a group that places this rectangle puts it back where it belongs.
    void AfterPlacementChange(const Placement& before);
    glm::vec2 AnchorReference() const;   // in the parent's local space
    glm::vec2 ComputeSize() const;
    void TrackParent();
    glm::vec2 ParentSize() const;
    void ApplyLocalPosition();
    void NotifyResized();

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 lastSize{-1.0f};
    // The laid-out size, kept up to date by Refresh (every change of ours or of the parent's
    // size goes through it), so reading a rectangle doesn't climb the whole parent chain.
    glm::vec2 size{100.0f};
    RectTransform* parentRect = nullptr;   // the parent when it is a canvas object; follows SetParent
    glm::vec2 lastAppliedLocal{0.0f};
    const Transform* lastParent = nullptr;
    bool applying = false;
    bool layoutQueued = false;   // this rectangle is a layout root waiting for its rebuild
    Event<> dimensionsChanged;
};

}  // namespace engine

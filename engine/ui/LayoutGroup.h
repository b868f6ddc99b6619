#pragma once
// Layout groups place and size their active children (those that take part in layout):
// horizontal and vertical rows with padding, spacing, child alignment and control over the
// children's sizes, and grids of fixed cells. A group is also a layout element: its minimum
// and preferred sizes are what its children need, so groups nest and content-size fitters
// can size a group's object to its content. LayoutRebuilder runs them.
#include "engine/ui/UIBehaviour.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutElement.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutGroup : public UIBehaviour, public ILayoutElement {
public:
    UIKind GetUIKind() const override { return UIKind::LayoutGroup; }
    ILayoutElement* AsLayoutElement() override { return this; }
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float GetMinSize(int axis) const override { return totalMin[axis]; }
    float GetPreferredSize(int axis) const override { return totalPreferred[axis]; }
    float GetFlexibleSize(int axis) const override { return totalFlexible[axis]; }
    // Places and sizes the children along one axis (after CalculateLayoutInput of that axis).
    virtual void SetLayout(int axis) = 0;

protected:
    RectTransform& Rect() const;
    std::vector<RectTransform*> LayoutChildren() const;
    // 0 = start (left, top), 0.5 = middle, 1 = end, along an axis.
    float AlignmentOnAxis(int axis) const;
    // Where a block of `requiredSpace` (no padding) starts along an axis, measured from the left or top.
    float StartOffset(int axis, float requiredSpace) const;
    // Places a child `position` from the left or top edge; size < 0 keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1.0f);
    void SetLayoutInput(int axis, float min, float preferred, float flexible);

    glm::vec2 totalMin{0.0f};
    glm::vec2 totalPreferred{0.0f};
    glm::vec2 totalFlexible{0.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    struct ChildSizes { float Min, Preferred, Flexible; };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
    bool isVertical;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;   // >= 1

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    int CellsThatFit(int axis) const;
};

// Sizes its own rectangle to its minimum or preferred size (from the layout elements on it).
class ContentSizeFitter final : public UIBehaviour {
public:
    UIKind GetUIKind() const override { return UIKind::ContentSizeFitter; }
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout(int axis);
};

}  // namespace engine

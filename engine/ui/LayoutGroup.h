#pragma once
// Layout groups place and size their active children (those that take part in layout):
// horizontal and vertical rows with padding, spacing, child alignment and control over the
// children's sizes, and grids of fixed cells. A group is also a layout element: its minimum
// and preferred sizes are what its children need, so groups nest and content-size fitters
// can size a group's object to its content. LayoutRebuilder runs them; every setter queues
// the group's layout when its value changes.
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
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public UIBehaviour, public ILayoutElement {
public:
    UIKind GetUIKind() const override { return UIKind::LayoutGroup; }
    ILayoutElement* AsLayoutElement() override { return this; }

    const RectOffset& GetPadding() const { return padding; }
    void SetPadding(const RectOffset& value) { SetLayoutProperty(padding, value); }
    TextAnchor GetChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value) { SetLayoutProperty(childAlignment, value); }

    float GetMinSize(int axis) const override { return totalMin[axis]; }
    float GetPreferredSize(int axis) const override { return totalPreferred[axis]; }
    float GetFlexibleSize(int axis) const override { return totalFlexible[axis]; }
    // Places and sizes the children along one axis (after CalculateLayoutInput of that axis).
    virtual void SetLayout(int axis) = 0;

protected:
    RectTransform& Rect() const;
    // The children that take part, gathered into layoutChildren (kept for its capacity).
    std::vector<RectTransform*>& GatherLayoutChildren();
    // 0 = start (left, top), 0.5 = middle, 1 = end, along an axis.
    float AlignmentOnAxis(int axis) const;
    // Where a block of `requiredSpace` (no padding) starts along an axis, measured from the left or top.
    float StartOffset(int axis, float requiredSpace) const;
    // Places a child `position` from the left or top edge; size < 0 keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1.0f);
    void SetLayoutInput(int axis, float min, float preferred, float flexible);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    glm::vec2 totalMin{0.0f};
    glm::vec2 totalPreferred{0.0f};
    glm::vec2 totalFlexible{0.0f};

private:
    std::vector<RectTransform*> layoutChildren;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float GetSpacing() const { return spacing; }
    void SetSpacing(float value) { SetLayoutProperty(spacing, value); }
    bool GetChildForceExpandWidth() const { return childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { SetLayoutProperty(childForceExpandWidth, value); }
    bool GetChildForceExpandHeight() const { return childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { SetLayoutProperty(childForceExpandHeight, value); }
    bool GetChildControlWidth() const { return childControlWidth; }
    void SetChildControlWidth(bool value) { SetLayoutProperty(childControlWidth, value); }
    bool GetChildControlHeight() const { return childControlHeight; }
    void SetChildControlHeight(bool value) { SetLayoutProperty(childControlHeight, value); }
    bool GetReverseArrangement() const { return reverseArrangement; }
    void SetReverseArrangement(bool value) { SetLayoutProperty(reverseArrangement, value); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    struct ChildSizes { float Min, Preferred, Flexible; };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;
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

    glm::vec2 GetCellSize() const { return cellSize; }
    void SetCellSize(glm::vec2 value) { SetLayoutProperty(cellSize, value); }
    glm::vec2 GetSpacing() const { return spacing; }
    void SetSpacing(glm::vec2 value) { SetLayoutProperty(spacing, value); }
    Corner GetStartCorner() const { return startCorner; }
    void SetStartCorner(Corner value) { SetLayoutProperty(startCorner, value); }
    Axis GetStartAxis() const { return startAxis; }
    void SetStartAxis(Axis value) { SetLayoutProperty(startAxis, value); }
    Constraint GetConstraint() const { return constraint; }
    void SetConstraint(Constraint value) { SetLayoutProperty(constraint, value); }
    int GetConstraintCount() const { return constraintCount; }
    void SetConstraintCount(int value) { SetLayoutProperty(constraintCount, value); }   // >= 1

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    int CellsThatFit(int axis) const;
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;   // >= 1
};

// Sizes its own rectangle to its minimum or preferred size (from the layout elements on it).
class ContentSizeFitter final : public UIBehaviour {
public:
    UIKind GetUIKind() const override { return UIKind::ContentSizeFitter; }
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode GetHorizontalFit() const { return horizontalFit; }
    void SetHorizontalFit(FitMode value) { SetLayoutProperty(horizontalFit, value); }
    FitMode GetVerticalFit() const { return verticalFit; }
    void SetVerticalFit(FitMode value) { SetLayoutProperty(verticalFit, value); }
    void SetLayout(int axis);

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine

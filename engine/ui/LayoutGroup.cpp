/*
 * Arranges child rectangles in rows, columns or grids, and fits a rectangle to its own content.
 * CalculateLayoutInput adds up what the children ask for on one axis and stores the totals;
 * SetLayout then reads the rectangle's actual size and places the children. For the row and column
 * groups the totals of an axis must be computed before SetLayout runs on it. A grid with no fixed
 * count also needs its width settled before its vertical input, since the width decides the number
 * of rows. Both steps gather the children afresh into one shared list.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

// ---- LayoutGroup ------------------------------------------------------------------------------

RectTransform& LayoutGroup::Rect() const { return static_cast<RectTransform&>(GetTransform()); }

// Refills and returns the member list, so a later call overwrites what an earlier reference shows.
// Children that are inactive, have no RectTransform or opt out of layouts get no place and no
// spacing.
std::vector<RectTransform*>& LayoutGroup::GatherLayoutChildren() {
    layoutChildren.clear();
    for (Transform* child : GetTransform().GetChildren()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect == nullptr || !rect->GetGameObject().IsActiveSelf() || !LayoutUtility::TakesPartInLayout(*rect)) continue;
        layoutChildren.push_back(rect);
    }
    return layoutChildren;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The alignment index runs row by row through a 3 by 3 table: 5 gives 1.0 across (5 % 3 = 2)
    // and 0.5 down (5 / 3 = 1).
    const int index = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

// requiredSpace comes without padding, which is added here. With a size of 200, a padding of 10 on
// both sides and 100 required, 80 is left over, so centred content starts at 10 + 40 = 50. A
// negative surplus shifts centred or end-aligned content back past the near padding.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = Rect().GetRect().Size()[axis];
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    // A negative size means the child is only moved and keeps its own size delta.
    const float along = size >= 0.0f ? size : child.GetSizeDelta()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, along);
}

void LayoutGroup::SetLayoutInput(int axis, float min, float preferred, float flexible) {
    totalMin[axis] = min;
    // Keeping preferred at or above min lets SetLayout interpolate between the two without a
    // negative range.
    totalPreferred[axis] = std::max(min, preferred);
    totalFlexible[axis] = flexible;
}

// ---- Horizontal and vertical ------------------------------------------------------------------

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                             int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes sizes{};
    // A child whose size is not controlled asks for exactly what it has, so min and preferred are
    // the same and it doesn't shrink in the totals.
    if (!control) {
        sizes.Min = child.GetSizeDelta()[axis];
        sizes.Preferred = sizes.Min;
    } else {
        sizes.Min = LayoutUtility::GetMinSize(child, axis);
        sizes.Preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.Flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives the child a share of at least 1 in the spare space; a larger share of
    // its own stays.
    if (expand) sizes.Flexible = std::max(sizes.Flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    const float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // True when the axis runs across the stacking direction: width for a vertical group, height
    // for a horizontal one. Across, the largest child decides; along, the sizes add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    float min = combinedPadding, preferred = combinedPadding, flexible = 0.0f;
    const std::vector<RectTransform*>& children = GatherLayoutChildren();
    for (const RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(*child, axis);
        if (alongOtherAxis) {
            min = std::max(s.Min + combinedPadding, min);
            preferred = std::max(s.Preferred + combinedPadding, preferred);
            flexible = std::max(s.Flexible, flexible);
        } else {
            min += s.Min + spacing;
            preferred += s.Preferred + spacing;
            flexible += s.Flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop added a gap after the last child too. Three children of 50 with a spacing of 10
        // and a padding of 20 give 20 + 3 * 60 - 10 = 190.
        min -= spacing;
        preferred -= spacing;
    }
    SetLayoutInput(axis, min, preferred, flexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const float size = Rect().GetRect().Size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*>& children = GatherLayoutChildren();
    // Reverses the shared list in place, which is harmless because the next gathering rebuilds it
    // in child order.
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            const ChildSizes s = GetChildSizes(*child, axis);
            // With a size of 200 and 180 inside the padding, a child of minimum 50 and preferred
            // 100 gets 100, or 180 if it is flexible. The inner std::max calls keep the upper
            // bound from falling below the minimum, which std::clamp requires.
            const float required = std::clamp(inner, s.Min, s.Flexible > 0.0f ? std::max(s.Min, size) : std::max(s.Min, s.Preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside the space reserved for it.
                const float offsetInCell = (required - child->GetSizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float position = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totalPreferred[axis];
    if (surplus > 0.0f) {
        // With nobody to take the surplus, the whole block is shifted by the alignment.
        // StartOffset adds the padding itself, so it is taken off the total first. Otherwise the
        // surplus is shared out: 60 spare over a total flexible of 3 gives 20 per unit, so a child
        // with 2 grows by 40.
        if (totalFlexible[axis] <= 0.0f) position = StartOffset(axis, totalPreferred[axis] - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else flexibleMultiplier = surplus / totalFlexible[axis];
    }
    float minToPreferred = 0.0f;
    // Between the totals, children grow in step: a minimum of 100, a preferred size of 200 and a
    // size of 150 give 0.5, halfway for each child. Below the minimum the factor stays 0 and the
    // children run over the end. Equal totals are skipped, as they would divide by zero.
    if (totalMin[axis] != totalPreferred[axis]) {
        minToPreferred = std::clamp((size - totalMin[axis]) / (totalPreferred[axis] - totalMin[axis]), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(*child, axis);
        const float childSize = s.Min + (s.Preferred - s.Min) * minToPreferred + s.Flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float offsetInCell = (childSize - child->GetSizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, position + offsetInCell);
        }
        // Advances by the space reserved, not by the child's own size, so uncontrolled children
        // keep their cells apart.
        position += childSize + spacing;
    }
}

// ---- Grid ------------------------------------------------------------------------------------

int GridLayoutGroup::CellsThatFit(int axis) const {
    const float step = cellSize[axis] + spacing[axis];
    // A cell with no extent fits without end: say so rather than divide by it.
    if (!(step > 0.0f)) return INT_MAX;
    const float inner = Rect().GetRect().Size()[axis] - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    // n cells have n - 1 gaps, so one spacing is added before dividing: 320 inside with cells of
    // 100 and a spacing of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a
    // cell that just fits.
    const float fit = std::floor((inner + spacing[axis] + 0.001f) / step);
    // The limit is tested as a float because converting an out-of-range float to int is undefined.
    // At least one cell is reported, even in a rectangle too small for it.
    return std::max(1, fit >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fit));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int count = static_cast<int>(GatherLayoutChildren().size());
    const int fixedCount = std::max(1, constraintCount);
    // Rounds up, 7 over 3 giving 3, without the usual a + b - 1, which would overflow when
    // CellsThatFit returns INT_MAX.
    auto ceilDiv = [](int a, int b) { return b <= 0 ? a : a / b + (a % b != 0 ? 1 : 0); };
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = fixedCount;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = std::max(1, ceilDiv(count, fixedCount));
        } else {
            // Prefers a roughly square grid: 10 children ask for 4 columns, while the minimum
            // stays at one.
            preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
        }
        const float step = cellSize.x + spacing.x;
        SetLayoutInput(0, padding.Horizontal() + step * static_cast<float>(minColumns) - spacing.x,
                       padding.Horizontal() + step * static_cast<float>(preferredColumns) - spacing.x, -1.0f);
        return;
    }
    // With no fixed count the rows follow from the columns that fit the current width, so a stale
    // width here would give a wrong height.
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) rows = ceilDiv(count, fixedCount);
    else if (constraint == Constraint::FixedRowCount) rows = fixedCount;
    else rows = ceilDiv(count, CellsThatFit(0));
    const float space = padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(std::max(rows, 0)) - spacing.y;
    SetLayoutInput(1, space, space, -1.0f);
}

void GridLayoutGroup::SetLayout(int axis) {
    const std::vector<RectTransform*>& children = GatherLayoutChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    if (axis == 0) {
        // Sizes first; positions need both axes and are set with the vertical pass.
        for (RectTransform* child : children) {
            // With both anchors on the parent's top left corner, the size delta is the cell's real
            // size, whatever the parent's size.
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const int fixedCount = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixedCount;
        if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixedCount;
        if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
    } else {
        cellsX = CellsThatFit(0);
        cellsY = CellsThatFit(1);
    }
    // The corner index holds two choices: its remainder by 2 picks left or right, its half picks
    // top or bottom.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // Limiting to the child count brings an INT_MAX from CellsThatFit down before the sums
        // below, and keeps the aligned block no wider than the children need.
        perMainAxis = std::clamp(cellsX, 1, count);
        actualX = perMainAxis;
        actualY = std::clamp(cellsY, 1, (count + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = std::clamp(cellsY, 1, count);
        actualY = perMainAxis;
        actualX = std::clamp(cellsX, 1, (count + perMainAxis - 1) / perMainAxis);
    }
    const glm::vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                             static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    const glm::vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // With 3 per row, child 5 lands at x = 2, y = 1. Starting from the right with 3 columns
        // then mirrors x to 3 - 1 - 2 = 0.
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

// ---- Content-size fitter ----------------------------------------------------------------------

void ContentSizeFitter::SetLayout(int axis) {
    // Resizes its own rectangle, not its children, by the merged answer of the providers on the
    // same object. Unconstrained leaves the axis untouched.
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (mode == FitMode::Unconstrained || rect == nullptr) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine

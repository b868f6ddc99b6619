#pragma once
// What a layout group asks of each child: minimum, preferred and flexible sizes per axis
// (0 horizontal, 1 vertical; negative = no opinion). Several providers on one object are
// merged by LayoutUtility: the highest priority wins, ties take the largest value.
// LayoutElement lets authors override the sizes (or leave the object out of layouts); its
// setters queue the layout when a value changes.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes of an axis are read (groups add up their children).
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual float GetMinSize(int axis) const = 0;
    virtual float GetPreferredSize(int axis) const = 0;
    virtual float GetFlexibleSize(int axis) const = 0;
    virtual int GetLayoutPriority() const { return 0; }
};

class LayoutElement final : public UIBehaviour, public ILayoutElement {
public:
    UIKind GetUIKind() const override { return UIKind::LayoutElement; }
    ILayoutElement* AsLayoutElement() override { return this; }

    bool GetIgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { SetLayoutProperty(ignoreLayout, value); }
    float GetMinWidth() const { return minWidth; }
    void SetMinWidth(float value) { SetLayoutProperty(minWidth, value); }
    float GetMinHeight() const { return minHeight; }
    void SetMinHeight(float value) { SetLayoutProperty(minHeight, value); }
    float GetPreferredWidth() const { return preferredWidth; }
    void SetPreferredWidth(float value) { SetLayoutProperty(preferredWidth, value); }
    float GetPreferredHeight() const { return preferredHeight; }
    void SetPreferredHeight(float value) { SetLayoutProperty(preferredHeight, value); }
    float GetFlexibleWidth() const { return flexibleWidth; }
    void SetFlexibleWidth(float value) { SetLayoutProperty(flexibleWidth, value); }
    float GetFlexibleHeight() const { return flexibleHeight; }
    void SetFlexibleHeight(float value) { SetLayoutProperty(flexibleHeight, value); }
    void SetLayoutPriority(int value) { SetLayoutProperty(layoutPriority, value); }

    float GetMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float GetPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float GetFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int GetLayoutPriority() const override { return layoutPriority; }

private:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;
};

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // False when a LayoutElement with ignoreLayout (enabled) is on the object.
    static bool TakesPartInLayout(const RectTransform& rect);
};

}  // namespace engine

#pragma once
// The root of a tree of canvas objects. A root canvas covers the screen: with
// ScaleWithScreenSize its rectangle keeps the reference resolution's proportions, scaled by
// the screen's width, height or a blend of both (matchWidthOrHeight 0 = width, 1 = height),
// as a phone canvas does. Canvases draw and take pointer events in ascending sortingOrder
// (equal orders: the one enabled first draws first). A canvas nested in another draws with
// its parent unless overrideSorting is set.
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class RectTransform;

class Canvas final : public UIBehaviour {
public:
    UIKind GetUIKind() const override { return UIKind::Canvas; }
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    int sortingOrder = 0;              // a change sorts the canvases again at their next use
    bool overrideSorting = false;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};   // canvas units, both > 0
    float matchWidthOrHeight = 0.0f;                   // [0, 1]
    float constantScaleFactor = 1.0f;                  // ConstantPixelSize only, > 0

    bool IsRootCanvas() const;
    // Canvas pixels per canvas unit (the root canvas's scale).
    float GetScaleFactor() const;
    RectTransform* GetRectTransform() const;
    // The canvas this one draws with: itself when root or overriding sorting.
    Canvas* GetRootSortingCanvas();

    // Sizes a root canvas to a screen of that size (drawable pixels).
    void FitToScreen(glm::ivec2 screenSize);

    // Active canvases that sort on their own (roots and overriding ones), in draw order. Sorted
    // again only when a canvas comes or goes, moves in the hierarchy or changes its order; the
    // list is valid until the next call.
    static const std::vector<Canvas*>& GetSortedCanvases();
    // A canvas may have become nested or a root (canvas objects call it when they move).
    static void MarkSortingDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor = 1.0f;
    long enableSerial = 0;
};

}  // namespace engine

#pragma once
// Runs the layout groups and content-size fitters of a tree. The canvases lay themselves out
// every frame before input and before drawing; call this to read laid-out rectangles at once
// after changing a layout.
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Widths first (sizes bottom-up, then placing top-down), then heights, which may depend on
    // widths (wrapped text).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine

#pragma once
// Runs the layout groups and content-size fitters of a tree, and keeps the canvases at rest
// when nothing changes: a change to anything a layout reads (a rectangle's anchors, pivot,
// size or place, a child added, removed, moved among its siblings or switched on or off, a
// layout group's, layout element's or fitter's property, a label's text or font) queues its
// layout root, and the canvases rebuild each queued root once, before hit testing and before
// drawing. A layout root is the topmost rectangle of a chain of layout groups: the object
// whose groups or fitters place what changed, climbed up for as long as its parent is a
// group too (a group's size is what its children need, so a change travels up the chain).
//
// Properties set through the toolkit's setters queue their layout by themselves (a setter
// that keeps the value queues nothing). Code that changes what a layout reads in another way
// (its own ILayoutElement whose sizes change) calls UIBehaviour::MarkLayoutDirty, or
// MarkLayoutForRebuild, itself.
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out the tree below root now (to read laid-out rectangles at once after a change):
    // widths first (sizes bottom-up, then placing top-down), then heights, which may depend on
    // widths (wrapped text).
    static void ForceRebuildLayoutImmediate(RectTransform& root);

    // Queues the layout that places `rect` (its own groups and fitters, and the chain of
    // groups above it) for the next rebuild; nothing when no group or fitter is involved.
    // Changes the layout makes itself while rebuilding queue nothing.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Queues parent's layout when a group on it places its children (one came, went, moved
    // among its siblings or was switched on or off). With `movedChild` (a child that was moved
    // or resized), nothing happens when that child is left out of layouts (ignoreLayout).
    static void MarkGroupLayoutForRebuild(RectTransform& parent, const RectTransform* movedChild = nullptr);
    // Rebuilds every queued root that is active and on a canvas, each once (a root inside
    // another queued root goes with it). Cheap when nothing is queued. The canvases call it
    // each frame and before hit testing.
    static void RebuildDirtyLayouts();
    // A canvas came or a canvas object moved: queued roots that were on no canvas (the frame
    // lays out canvases only) try again.
    static void OnCanvasHierarchyChanged();

    // Roots laid out so far, by either path (tests and benchmarks tell idle frames by it).
    static long GetRebuildCount();

    // Lets marks through while size listeners run inside a rebuild: what they change is a
    // change of their own, not the layout's.
    class ListenerScope {
    public:
        ListenerScope();
        ~ListenerScope();
        ListenerScope(const ListenerScope&) = delete;
        ListenerScope& operator=(const ListenerScope&) = delete;

    private:
        bool saved;
    };
};

}  // namespace engine

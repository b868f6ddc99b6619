#pragma once
// Runs the canvases each frame: at the Input stage it fits the root canvases to the screen,
// rebuilds the layouts that changed and dispatches the queued pointer and keyboard events; at
// the Render stage it lays out what this frame's Update and tweens changed and queues every
// visible graphic into the canvas backend, canvases in sorting order and objects in hierarchy
// order. A canvas at rest costs its fit and its drawing, and allocates nothing. Installed by
// the first canvas that is enabled.
#include "engine/render/Rect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Canvas;
class CanvasRenderer;
class Graphic;
class GameObject;

struct GraphicHit {
    Graphic* Target = nullptr;   // valid only until the scene changes
    int SortingOrder = 0;
};

class UISystem {
public:
    static void EnsureInstalled();
    // Fits the root canvases to the screen and lays out what changed since the last call
    // (nothing, on a canvas at rest).
    static void UpdateCanvases();
    // Queues the drawing of every active canvas.
    static void DrawCanvases(CanvasRenderer& renderer);
    static void DrawCanvas(Canvas& canvas, CanvasRenderer& renderer);
    // Graphics under a screen point that take pointer events, the top one first: canvases by
    // descending sorting order, then reverse drawing order. Honours canvas groups' blocksRaycasts,
    // masks and cut-outs.
    static void RaycastAll(glm::vec2 screenPoint, std::vector<GraphicHit>& outHits);
};

}  // namespace engine

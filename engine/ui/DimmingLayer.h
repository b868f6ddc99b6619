#pragma once
// A full-screen dimming layer (tutorials, popups behind them) with cut-outs: each CutOut
// below it punches a hole of its rectangle's shape, where the layer neither draws nor takes
// taps, so the element underneath shows and can be pressed through it.
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

class CutOut final : public Component {};

class DimmingLayer final : public Graphic {
public:
    DimmingLayer() { color = {0.0f, 0.0f, 0.0f, 0.7f}; }

    void Draw(CanvasRenderer& renderer, float alpha) override;
    bool Raycast(glm::vec2 screenPoint) const override;
    // The holes of the active cut-outs, in screen pixels.
    std::vector<Rect> GetHoles() const;
    // The layer's rectangle minus the holes, as non-overlapping rectangles.
    static std::vector<Rect> Subtract(const Rect& area, const std::vector<Rect>& holes);
};

}  // namespace engine

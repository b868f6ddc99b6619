/*
 * Draws a tinted rectangle with rectangular holes and refuses hits inside them; drawing and hit
 * testing both ask GetHoles afresh, so what shows through and what can be pressed follow the same
 * cut-outs.
 */
#include "engine/ui/DimmingLayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<Rect> DimmingLayer::GetHoles() const {
    std::vector<Rect> holes;
    for (CutOut* cut : GetGameObject().GetComponentsInChildren<CutOut>()) {
        if (!cut->IsEnabled()) continue;
        // A cut-out whose transform isn't a RectTransform has no rectangle and makes no hole.
        if (const auto* rect = dynamic_cast<const RectTransform*>(&cut->GetTransform())) holes.push_back(rect->GetWorldRect());
    }
    return holes;
}

// Each hole is cut from the pieces the earlier ones left, so holes may overlap, while the pieces
// don't and a translucent tint is laid down once. Area {0, 0, 100, 100} with hole {40, 40, 20, 20}
// gives {0, 0, 100, 40}, {0, 60, 100, 40}, {0, 40, 40, 20} and {60, 40, 40, 20}. A hole covering
// the area leaves an empty list.
std::vector<Rect> DimmingLayer::Subtract(const Rect& area, const std::vector<Rect>& holes) {
    std::vector<Rect> pieces{area};
    for (const Rect& hole : holes) {
        std::vector<Rect> next;
        for (const Rect& piece : pieces) {
            const Rect cut = Rect::Intersect(piece, hole);
            if (cut.IsEmpty()) {
                next.push_back(piece);
                continue;
            }
            // Up to four pieces around the cut: below, above, left and right of it.
            const Rect below{piece.X, piece.Y, piece.Width, cut.Y - piece.Y};
            const Rect above{piece.X, cut.YMax(), piece.Width, piece.YMax() - cut.YMax()};
            const Rect left{piece.X, cut.Y, cut.X - piece.X, cut.Height};
            const Rect right{cut.XMax(), cut.Y, piece.XMax() - cut.XMax(), cut.Height};
            for (const Rect& r : {below, above, left, right}) {
                if (!r.IsEmpty()) next.push_back(r);
            }
        }
        pieces = std::move(next);
    }
    return pieces;
}

void DimmingLayer::Draw(CanvasRenderer& renderer, float alpha) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    Color tint = GetDrawColor();
    tint.a *= alpha;
    if (tint.a <= 0.0f) return;
    for (const Rect& piece : Subtract(rect->GetWorldRect(), GetHoles())) renderer.DrawRect(piece, tint);
}

bool DimmingLayer::Raycast(glm::vec2 screenPoint) const {
    if (!Graphic::Raycast(screenPoint)) return false;
    for (const Rect& hole : GetHoles()) {
        if (screenPoint.x >= hole.X && screenPoint.x <= hole.XMax() && screenPoint.y >= hole.Y && screenPoint.y <= hole.YMax()) return false;
    }
    return true;
}

}  // namespace engine

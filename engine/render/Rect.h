#pragma once
// An axis-aligned rectangle: X, Y is the bottom-left corner in a y-up space (canvas pixels).
#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    float XMax() const { return X + Width; }
    float YMax() const { return Y + Height; }
    glm::vec2 Min() const { return {X, Y}; }
    glm::vec2 Max() const { return {X + Width, Y + Height}; }
    glm::vec2 Size() const { return {Width, Height}; }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= X && p.x < X + Width && p.y >= Y && p.y < Y + Height; }
    bool IsEmpty() const { return !(Width > 0.0f) || !(Height > 0.0f); }

    // The overlap of two rectangles; empty (zero size) when they don't meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
        const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

}  // namespace engine

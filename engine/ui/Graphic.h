#pragma once
// Base of everything a canvas draws (images, texts, the dimming layer). It draws into its
// RectTransform's rectangle, and takes pointer events there when raycastTarget is on.
#include "engine/ui/UIBehaviour.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"

#include <glm/glm.hpp>

namespace engine {

class CanvasRenderer;
class RectTransform;
class Canvas;

class Graphic : public UIBehaviour {
public:
    UIKind GetUIKind() const override { return UIKind::Graphic; }
    bool raycastTarget = true;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }

    // The look of a control (pressed, disabled) multiplies the colour when drawn.
    const Color& GetStateTint() const { return stateTint; }
    void SetStateTint(const Color& value) { stateTint = value; }
    Color GetDrawColor() const { return color * stateTint; }

    RectTransform* GetRectTransform() const;
    // The canvas this graphic is drawn by (the nearest one above it), or null.
    Canvas* FindCanvas() const;

    // Queues this graphic's drawing; alpha is the product of the canvas groups above it.
    virtual void Draw(CanvasRenderer& renderer, float alpha) = 0;
    // Whether a screen point falls on this graphic (its rectangle by default).
    virtual bool Raycast(glm::vec2 screenPoint) const;

protected:
    Color color = Colors::WHITE;
    Color stateTint = Colors::WHITE;
};

}  // namespace engine

#pragma once
// A progress bar made by UIFactory::ProgressBar: a rounded track with a rounded fill that is
// both nine-sliced and filled (its left end stays round at any amount), and an optional label
// centred over it ("3/5"). A total of zero or less never divides: the bar shows empty.
//
// Objects: <name> (track, this), <name>/Fill, <name>/Label.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace kuvo {

class ProgressBarView final : public engine::Component {
public:
    // current / total clamped to [0, 1]; 0 when total <= 0 or either is not a number.
    static float Fraction(float current, float total);

    void SetProgress(float current, float total) { SetFraction(Fraction(current, total)); }
    // Clamped to [0, 1]; NaN shows empty.
    void SetFraction(float value);
    float GetFraction() const { return fraction; }

    // Text over the bar; empty hides it.
    void SetLabel(std::string text);

    engine::Image* FindFill() const { return fill.Resolve(); }
    engine::Text* FindLabel() const { return label.Resolve(); }

    void Bind(engine::Image& fillImage, engine::Text& labelText);

private:
    engine::Handle<engine::Image> fill;
    engine::Handle<engine::Text> label;
    float fraction = 0.0f;
};

}  // namespace kuvo

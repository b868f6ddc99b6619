#pragma once
// The fade between map pages: a full-screen image covering the page while the next one is built.
// It takes no taps: presses during a change go through, as they always have.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class Image;
}

namespace kuvo {

class MapTransition final : public engine::Component {
public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float HOLD_SECONDS = 0.5f;

    engine::Handle<engine::Image> imgFadeTransition;

    // Alpha 0 at once and the image on; to 1 over 0.5 s; then the callback.
    void FadeIn(std::function<void()> callback);
    // Alpha 1 at once and the image on; after 0.5 s, to 0 over 0.5 s; then the callback (if
    // any) and the image off.
    void FadeOut(std::function<void()> callback);

    bool IsCovering() const;
    float GetAlpha() const;
};

}  // namespace kuvo

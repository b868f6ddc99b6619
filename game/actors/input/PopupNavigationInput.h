#pragma once
// Reads the "UI" action map for the canvases, as a platform's UI input module does: Navigate
// (arrow keys, WASD, a controller's d-pad or sticks) moves the selection between the buttons of
// the popup on top, Submit (Enter, a controller's A) presses the selected one. It rides on the
// top popup layer, so it lives for the whole run; only the "UI" map is enabled by it.
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

#include <memory>
#include <string>

namespace kuvo {

class PlayerInputActions;

class PopupNavigationInput final : public engine::Component {
public:
    // The bindings come from the shipped document unless a test gives one.
    PopupNavigationInput();
    ~PopupNavigationInput() override;

    // Every top popup layer built from now on carries one (once per run, however often asked).
    static void RideOnTopLayer();

    void UseBindings(std::string documentText) { bindings = std::move(documentText); }
    bool IsReading() const { return actions != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string bindings;
    std::unique_ptr<PlayerInputActions> actions;
    engine::Subscription navigatePerformed, navigateCanceled, submitPerformed;
};

}  // namespace kuvo

/*
 * Feeds the UI event system from an input action map. The first enable that gets valid actions
 * builds the set and attaches the listeners; they pass Navigate values on as the axis and Submit
 * presses as injected submits. Later enables and disables only switch the UI map, and OnDestroy
 * drops the listeners and the set.
 */
#include "game/actors/input/PopupNavigationInput.h"

#include "engine/input/InputAction.h"
#include "engine/ui/EventSystem.h"
#include "game/actors/input/PlayerInputActions.h"
#include "game/ui/framework/PopupHandler.h"
#include "game/ui/framework/PopupLayers.h"

namespace kuvo {

void PopupNavigationInput::RideOnTopLayer() {
    PopupLayers::AddLayerPlugin([](PopupHandler& layer, PopupLayerKind kind) {
        // The null check keeps a layer reported twice from getting a second component, which would
        // inject every submit twice.
        if (kind == PopupLayerKind::Top && layer.GetGameObject().GetComponent<PopupNavigationInput>() == nullptr)
            layer.GetGameObject().AddComponent<PopupNavigationInput>();
    });
}

PopupNavigationInput::PopupNavigationInput() = default;
PopupNavigationInput::~PopupNavigationInput() = default;

void PopupNavigationInput::OnEnable() {
    if (!actions) {
        actions =
            bindings.empty() ? std::make_unique<PlayerInputActions>() : std::make_unique<PlayerInputActions>(bindings);
        if (!actions->IsValid()) {
            // Dropping an invalid set leaves IsReading() false and lets the next enable try again.
            actions.reset();
            return;
        }
        engine::InputAction* navigate = actions->UI().Navigate();
        engine::InputAction* submit = actions->UI().Submit();
        const auto follow = [](const engine::InputActionCallbackContext& context) {
            engine::EventSystem::SetNavigateAxis(context.ReadValueVector2());
        };
        navigatePerformed = navigate->performed.AddListener(*this, follow);
        // The axis holds its last value, so the cancel has to write the zero.
        navigateCanceled = navigate->canceled.AddListener(*this, [](const engine::InputActionCallbackContext&) {
            engine::EventSystem::SetNavigateAxis(glm::vec2(0.0f));
        });
        submitPerformed = submit->performed.AddListener(
            *this, [](const engine::InputActionCallbackContext&) { engine::EventSystem::InjectSubmit(); });
    }
    actions->UI().Enable();
}

void PopupNavigationInput::OnDisable() {
    if (actions) actions->UI().Disable();
    // Runs even without actions: a direction held at the moment of disabling must not stay on the
    // axis.
    engine::EventSystem::SetNavigateAxis(glm::vec2(0.0f));
}

void PopupNavigationInput::OnDestroy() {
    navigatePerformed.Remove();
    navigateCanceled.Remove();
    submitPerformed.Remove();
    actions.reset();
}

}  // namespace kuvo

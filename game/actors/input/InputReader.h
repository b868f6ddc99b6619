#pragma once
// The game's input-reader asset: owns the input-action set, is the only receiver of its
// "Player" map and republishes the map's callbacks as its own events. Lives for the whole run;
// the set is made on the first EnablePlayerActions and stays enabled.
#include "engine/input/InputEvent.h"
#include "engine/physics/RaycastHit.h"
#include "game/actors/input/IInputReader.h"
#include "game/actors/input/PlayerInputActions.h"

#include <memory>
#include <string>

namespace kuvo {

class InputReader final : public IInputReader, public IPlayerActions {
public:
    static constexpr float CLICK_RAY_DISTANCE = 100.0f;
    static constexpr const char* MOUSE_DEVICE = "Mouse";

    // Every event starts without handlers, so raising one with no subscriber is harmless.
    engine::InputEvent<glm::vec2> Move;
    engine::InputEvent<glm::vec2, bool> Look;          // value, whether the device is the mouse
    engine::InputEvent<> EnableMouseControlCamera;
    engine::InputEvent<> DisableMouseControlCamera;
    engine::InputEvent<bool> Jump;                     // pressed (true) or released (false)
    engine::InputEvent<bool> Dash;                     // "Run" pressed (true) or released (false)
    engine::InputEvent<> Attack;                       // never raised
    engine::InputEvent<const engine::RaycastHit&> Click;

    // The shipped document by default; tests hand in their own text.
    InputReader() = default;
    explicit InputReader(std::string documentText) : documentOverride(std::move(documentText)), hasOverride(true) {}

    glm::vec2 GetDirection() const override;
    glm::vec2 GetLookDirection() const;
    bool IsJumpKeyPressed() const;
    // Makes the action set when needed (this reader its one "Player" receiver), then enables
    // both maps. Later calls only enable again.
    void EnablePlayerActions() override;
    static bool IsDeviceMouse(const InputContext& context);

    // Null until the first EnablePlayerActions.
    PlayerInputActions* GetInputActions() const { return inputActions.get(); }

    void OnMove(const InputContext& context) override;
    void OnLook(const InputContext& context) override;
    void OnFire(const InputContext& context) override;
    void OnMouseControlCamera(const InputContext& context) override;
    void OnRun(const InputContext& context) override;
    void OnJump(const InputContext& context) override;

private:
    std::unique_ptr<PlayerInputActions> inputActions;
    std::string documentOverride;
    bool hasOverride = false;
};

}  // namespace kuvo

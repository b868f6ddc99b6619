// Steering: the input, the camera-relative direction and the physics step.
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/input/IInputReader.h"
#include "game/actors/input/SingleJoystick.h"
#include "game/actors/player/PlayerController.h"
#include "game/actors/player/PlayerMover.h"
#include "game/actors/player/PlayerStates.h"
#include "game/level/GamePlayManager.h"

#include <glm/gtc/quaternion.hpp>

namespace kuvo {
namespace {

constexpr float STICK_AT_REST = 1e-10f;   // squared length
constexpr float FLAT_PROJECTION = 1e-5f;  // a camera axis this short on the ground plane counts as none

float Quantise(float axis) {
    if (axis > PlayerController::INPUT_DEAD_ZONE) return 1.0f;
    if (axis < -PlayerController::INPUT_DEAD_ZONE) return -1.0f;
    return 0.0f;
}

// The axis projected onto the plane across `up`, normalised; zero when it stands along `up`.
glm::vec3 Flatten(const glm::vec3& axis, const glm::vec3& up) {
    const glm::vec3 flat = axis - up * glm::dot(axis, up);
    const float length = glm::length(flat);
    return length > FLAT_PROJECTION ? flat / length : glm::vec3(0.0f);
}

}  // namespace

glm::vec2 PlayerController::GetInput() const {
    if (GamePlayManager::gameState != GameState::Start || GamePlayManager::isEnd() || death) return glm::vec2(0.0f);
    if (const SingleJoystick* stick = joystick.Resolve()) {
        const glm::vec2 raw = stick->GetInputDirection();
        // A stick held inside the dead zone still counts as held: it steers nowhere and does not
        // fall through to the keyboard or the controller.
        if (glm::dot(raw, raw) >= STICK_AT_REST) return {Quantise(raw.x), Quantise(raw.y)};
    }
    return input != nullptr ? input->GetDirection() : glm::vec2(0.0f);
}

glm::vec3 PlayerController::CalculateMovementDirection() {
    const glm::vec2 in = GetInput();
    const engine::Transform& self = GetTransform();
    glm::vec3 direction;
    if (const engine::Transform* camera = cameraTransform.Resolve()) {
        const glm::vec3 up = glm::normalize(self.Up());
        direction = Flatten(camera->Right(), up) * in.x + Flatten(camera->Forward(), up) * in.y;
    } else {
        direction = self.Right() * in.x + self.Forward() * in.y;
    }
    if (in.x != 0.0f) {
        isFlip = in.x < 0.0f;
        if (engine::Transform* root = PlayerRoot.Resolve())
            root->SetLocalScale(glm::vec3(isFlip ? -1.0f : 1.0f, 1.0f, 1.0f));
    }
    // A diagonal moves at full speed, not 1.41 times it.
    if (glm::length(direction) > 1.0f) direction = glm::normalize(direction);
    return direction;
}

glm::vec3 PlayerController::CalculateMovementVelocity() { return CalculateMovementDirection() * GetWalkingSpeed(); }

bool PlayerController::IsGrounded() const {
    return stateMachine != nullptr && dynamic_cast<const GroundedState*>(stateMachine->CurrentState()) != nullptr;
}

glm::vec3 PlayerController::GetMomentum() const {
    return useLocalMomentum ? GetTransform().GetRotation() * momentum : momentum;
}

void PlayerController::SetMomentum(const glm::vec3& worldMomentum) {
    momentum = useLocalMomentum ? glm::inverse(GetTransform().GetRotation()) * worldMomentum : worldMomentum;
}

void PlayerController::HandleMomentum(float deltaTime) {
    const glm::quat rotation = GetTransform().GetRotation();
    glm::vec3 world = useLocalMomentum ? rotation * momentum : momentum;
    const glm::vec3 up = glm::normalize(GetTransform().Up());
    glm::vec3 vertical = up * glm::dot(world, up);
    glm::vec3 horizontal = world - vertical;
    vertical -= up * (gravity * deltaTime);
    // Standing on the ground cancels the fall.
    if (IsGrounded() && glm::dot(vertical, up) < 0.0f) vertical = glm::vec3(0.0f);
    const float friction = groundFriction * deltaTime;
    const float speed = glm::length(horizontal);
    horizontal = speed <= friction ? glm::vec3(0.0f) : horizontal * ((speed - friction) / speed);
    world = horizontal + vertical;
    momentum = useLocalMomentum ? glm::inverse(rotation) * world : world;
}

void PlayerController::FixedUpdate() {
    // Before initialisation there is no motion state to steer by.
    if (stateMachine == nullptr) return;
    stateMachine->FixedUpdate();
    PlayerMover* body = mover.Resolve();
    if (body != nullptr) body->CheckForGround();
    HandleMomentum(engine::Time::FixedDeltaTime());
    const bool grounded = IsGrounded();
    const glm::vec3 steering = CalculateMovementVelocity();
    const glm::vec3 velocity = (grounded ? steering : glm::vec3(0.0f)) + GetMomentum();
    if (body != nullptr) {
        body->SetExtendSensorRange(grounded);
        body->SetVelocity(velocity);
    }
    savedVelocity = velocity;
    savedMovementVelocity = steering;
}

}  // namespace kuvo

/*
 * Drives a spawned player with stick, fake-input and keyboard values and checks the steering
 * vector, the world-space movement direction and the sprite flip that come out. The first three
 * tests write input->direction on the fixture's fake input and read the result from the
 * controller, directly or after stepping the scene. The last one swaps in a real InputReader fed
 * by synthetic key events. Steering and ticking also depend on the static
 * GamePlayManager::gameState, which one test changes while the character lives.
 */
#include "PlayerFixture.h"

#include "engine/input/InputSystem.h"
#include "game/actors/input/InputReader.h"
#include "game/actors/input/SingleJoystick.h"
#include "tests/engine/input/InputTestEvents.h"

#include <glm/gtc/quaternion.hpp>

namespace kuvo::player_test {
namespace {

class PlayerInputTest : public PlayerFixture {
protected:
    // The scene owns the stick and the level gets a handle to the same object, so a direction set
    // through the returned reference is the one the player reads.
    SingleJoystick& AddStick() {
        SingleJoystick& stick = scene->Add<SingleJoystick>();
        level->singleJoystick = engine::Handle<SingleJoystick>(&stick);
        return stick;
    }
};

TEST_F(PlayerInputTest, TheStickIsQuantisedWithADeadZoneAndTheActionsAreNot) {
    SingleJoystick& stick = AddStick();
    PlayerController& p = SpawnPlayer();
    EXPECT_EQ(input->enabled, 1) << "the actions are switched on when the character starts";
    struct Case {
        glm::vec2 stick, keys, input;
        float length;
    };
    // The rows bracket the threshold of each axis: 0.25 still reads as 0 while -0.31 already reads
    // as -1.
    const Case cases[] = {
        {{0.25f, 0.9f}, {0, 0}, {0, 1}, 1.0f},
        {{0.5f, 0.5f}, {0, 0}, {1, 1}, 1.0f},  // a diagonal at full speed, not 1.41 times it
        {{-0.31f, -0.1f}, {0, 0}, {-1, 0}, 1.0f},
        {{0.1f, 0.1f}, {0, 1}, {0, 0}, 0.0f},        // held inside the dead zone: the keys don't steer
        {{0, 0}, {0.3f, 0.4f}, {0.3f, 0.4f}, 0.5f},  // at rest: the actions, unchanged
    };
    for (const Case& c : cases) {
        stick.SetInputDirection(c.stick);
        input->direction = c.keys;
        EXPECT_EQ(p.GetInput(), c.input) << c.stick.x << "," << c.stick.y;
        // Long vectors are shortened but short ones are not stretched: (1, 1) comes down from 1.41
        // to 1, while (0.3, 0.4) keeps sqrt(0.09 + 0.16) = 0.5.
        EXPECT_NEAR(glm::length(p.CalculateMovementDirection()), c.length, 1e-5f);
    }
}

TEST_F(PlayerInputTest, DirectionFollowsTheCameraAndFacingFollowsTheSidewaysInput) {
    PlayerController& p = SpawnPlayer();
    input->direction = {0.0f, 1.0f};
    EXPECT_NEAR(glm::distance(p.CalculateMovementDirection(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f)
        << "forward is away from the camera";
    // The yaw turns forward from +z to +x. The 50 degree pitch must leave no trace: without
    // flattening, the horizontal part would be only cos 50 = 0.64 long.
    camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                                       glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
    EXPECT_NEAR(glm::distance(p.CalculateMovementDirection(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f)
        << "a camera turned right";
    p.cameraTransform.Reset();
    p.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(glm::distance(p.CalculateMovementDirection(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f)
        << "no camera: own axes";
    p.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));

    const engine::Transform& root = *p.PlayerRoot;
    // The zero row runs right after the left one and expects the flip still set: without sideways
    // input the character stays turned left.
    for (const auto& [x, flip] : {std::pair{-1.0f, true}, std::pair{0.0f, true}, std::pair{0.6f, false}}) {
        input->direction = {x, 0.0f};
        // Called for its side effect: it updates isFlip and mirrors the root's x scale, with no
        // frame stepped.
        p.CalculateMovementDirection();
        EXPECT_EQ(p.isFlip, flip) << x;
        EXPECT_EQ(root.GetLocalScale(), glm::vec3(flip ? -1.0f : 1.0f, 1.0f, 1.0f)) << x;
    }
}

TEST_F(PlayerInputTest, OutsideAStartedLevelTheCharacterDoesNotSteerNorTick) {
    PlayerController& p = SpawnPlayer();
    input->direction = {1.0f, 0.0f};
    for (GameState state : {GameState::None, GameState::Pause, GameState::Win, GameState::Lose}) {
        GamePlayManager::gameState = state;
        EXPECT_EQ(p.GetInput(), glm::vec2(0.0f)) << EnumName(state);
    }
    const glm::vec3 before = PlayerPosition();
    GamePlayManager::gameState = GameState::Pause;
    // The flag is set directly instead of through Death(), so only the machine's own tick could
    // act on it.
    p.death = true;
    scene->StepFrames(5);
    EXPECT_TRUE(p.IsGrounded()) << "the machine's frame tick is held, so Dead is not entered";
    EXPECT_NEAR(PlayerPosition().x, before.x, 1e-4f);
    GamePlayManager::gameState = GameState::Start;
    scene->StepFrames(1);
    EXPECT_TRUE(p.IsGrounded()) << "still held: a dead character's machine is not ticked";
    // The input is still (1, 0) and the level is running, so this zero comes from death alone.
    EXPECT_EQ(p.GetInput(), glm::vec2(0.0f));
}

TEST_F(PlayerInputTest, KeysSteerThroughTheInputActionsAndOppositeKeysCancel) {
    engine::InputSystem::Reset();
    PlayerController& p = SpawnPlayer();
    // The spawn has already enabled the fake input, so the reader that replaces it has to be
    // enabled by hand.
    p.input = std::make_shared<InputReader>();
    p.input->EnablePlayerActions();
    using input_test::Key;
    const auto send = [](SDL_Scancode code, bool down) { engine::InputSystem::HandleEvent(Key(code, down)); };

    send(SDL_SCANCODE_A, true);
    send(SDL_SCANCODE_D, true);
    glm::vec3 before = PlayerPosition();
    for (int i = 0; i < 20; ++i) {
        scene->StepFrames(1);
        EXPECT_NEAR(PlayerPosition().x, before.x, 1e-4f) << "frame " << i;
    }
    send(SDL_SCANCODE_A, false);
    scene->StepFrames(10);
    EXPECT_GT(PlayerPosition().x, before.x + 1.0f) << "D alone goes right";
    EXPECT_FALSE(p.isFlip);
    send(SDL_SCANCODE_D, false);
    before = PlayerPosition();
    send(SDL_SCANCODE_UP, true);
    scene->StepFrames(10);
    EXPECT_GT(PlayerPosition().z, before.z + 1.0f) << "the arrow up goes away from the camera";
    send(SDL_SCANCODE_UP, false);
    engine::InputSystem::Reset();
}

}  // namespace
}  // namespace kuvo::player_test

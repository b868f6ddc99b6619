/*
 * Checks three static parts of the game manager without playing a level: the scale tween of a
 * character, the register of creatures that can be eaten, and the test for a finished level. The
 * register and the game state are static and outlive a test, so the tests clear or restore them
 * around their own use.
 */
#include "engine/core/Scene.h"
#include "game/level/GamePlayManager.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace kuvo {
namespace {

TEST(GamePlayManager, CharactersAreScaledByTheSquareRootOfTheirSizeFromAboveOne) {
    testing_support::TestScene scene;
    engine::Transform& t = scene.AddObject("Character").GetTransform();
    // Results are compared exactly, so the scale is the root cut to two decimals: the root of 7.15
    // is 2.6739 and gives 2.67. Sizes of one and below give 1, so 0.5 never shrinks the character.
    for (const auto& [size, scale] :
         {std::pair{4.0f, 2.0f}, {2.0f, 1.41f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {7.15f, 2.67f}}) {
        GamePlayManager::SetScaleCharacterEffect(t, size, 0.0f, 0.0f);
        EXPECT_EQ(t.GetLocalScale(), glm::vec3(scale)) << "size " << size;
    }
    // A delay alone tweens after it, in zero time; a duration tweens linearly.
    GamePlayManager::SetScaleCharacterEffect(t, 9.0f, 0.0f, 0.3f);
    scene.StepFrames(12);
    // Twelve frames are 0.2 s, still inside the 0.3 s delay, so the last scale holds; eight more
    // pass it.
    EXPECT_EQ(t.GetLocalScale().x, 2.67f);
    scene.StepFrames(8);
    EXPECT_EQ(t.GetLocalScale().x, 3.0f);
    GamePlayManager::SetScaleCharacterEffect(t, 1.0f, 1.0f, 0.0f);
    scene.StepFrames(30);
    // Halfway through one second from 3 to 1 the scale is 2; the tolerance allows for a frame more
    // or less.
    EXPECT_NEAR(t.GetLocalScale().x, 2.0f, 0.05f);
}

TEST(GamePlayManager, EachRegisteredCreatureIsHandedOutOnceAndOnlyForItself) {
    testing_support::TestScene scene;
    GamePlayManager::LevelDictTarget.Clear();
    PlayerSetting character;
    engine::GameObject& first = scene.AddObject("First");
    ISetting worth;
    worth.Point = 3;
    ISetting other;
    other.Point = 9;
    GamePlayManager::SetEnemyTarget(character, worth, first.GetTransform());
    GamePlayManager::SetEnemyTarget(character, other, first.GetTransform());  // already there: kept as it was
    EXPECT_EQ(GamePlayManager::LevelDictTarget.Count(), 1u);
    EXPECT_EQ(GamePlayManager::GetTargetSetting(first.GetTransform())->Point, 3);
    // The first lookup took the entry out, so a second one finds nothing.
    EXPECT_FALSE(GamePlayManager::GetTargetSetting(first.GetTransform()).has_value());

    // A registered creature that is gone never answers for an object made after it.
    engine::GameObject& gone = scene.AddObject("Gone");
    GamePlayManager::SetEnemyTarget(character, worth, gone.GetTransform());
    engine::DestroyImmediate(&gone);
    engine::GameObject& next = scene.AddObject("Next");
    EXPECT_FALSE(GamePlayManager::GetTargetSetting(next.GetTransform()).has_value());
    GamePlayManager::LevelDictTarget.Clear();
}

TEST(GamePlayManager, TheLevelHasEndedOnceWonOrLost) {
    const GameState saved = GamePlayManager::gameState;
    for (const auto& [state, ended] : {std::pair{GameState::None, false},
                                       {GameState::Start, false},
                                       {GameState::Pause, false},
                                       {GameState::Win, true},
                                       {GameState::Lose, true}}) {
        GamePlayManager::gameState = state;
        EXPECT_EQ(GamePlayManager::isEnd(), ended) << EnumName(state);
    }
    // The state is static, so the value found at the start is put back for later tests.
    GamePlayManager::gameState = saved;
}

}  // namespace
}  // namespace kuvo

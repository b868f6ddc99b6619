/*
 * Checks a manager component that exists once per type: the first instance to wake takes the role,
 * and a later one marks itself as a duplicate and destroys its own object. Destruction has two
 * steps, a mark set at once and the removal in FlushDestroyed, and the tests look at the role
 * after each. AddComponent wakes the component, so the role is settled when it returns.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/singleton/Singleton.h"

#include <gtest/gtest.h>

namespace {

class HomeLikeManager final : public kuvo::Singleton<HomeLikeManager> {
public:
    void Awake() override {
        // The base Awake decides who holds the role, so an override has to call it.
        Singleton::Awake();
        ++ownAwakeRuns;   // runs on a duplicate too
    }
    // Static, so it adds up over instances and tests until SetUp resets it.
    static inline int ownAwakeRuns = 0;
};

class PersistentManager final : public kuvo::Singleton<PersistentManager> {
public:
    // Set in the constructor, so the flag is there before AddComponent wakes the component.
    PersistentManager() { dontDestroyOnLoad = true; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { HomeLikeManager::ownAwakeRuns = 0; }
    // The tests' scenes are locals of the test body and already gone when this runs.
    void TearDown() override { engine::SceneManager::Shutdown(); }
};

}  // namespace

TEST_F(SingletonTest, FirstToWakeTakesTheRoleAndADuplicateDestroysItselfAtTheEndOfTheFrame) {
    EXPECT_EQ(HomeLikeManager::Instance(), nullptr);   // nothing is made on demand
    engine::Scene scene("HomeScene");
    scene.MarkLoaded();
    HomeLikeManager& first = scene.CreateGameObject("Home").AddComponent<HomeLikeManager>();
    EXPECT_EQ(HomeLikeManager::Instance(), &first);

    engine::GameObject& second = scene.CreateGameObject("Home (2)");
    HomeLikeManager& duplicate = second.AddComponent<HomeLikeManager>();
    EXPECT_TRUE(duplicate.IsDuplicate());
    EXPECT_FALSE(first.IsDuplicate());
    EXPECT_EQ(HomeLikeManager::ownAwakeRuns, 2);
    EXPECT_EQ(HomeLikeManager::Instance(), &first);
    EXPECT_TRUE(second.IsDestroyed());
    // Made while the object is only marked. After the flush the reference would dangle, but the
    // handle compares equal to null.
    const engine::Handle<engine::GameObject> secondHandle(&second);
    scene.FlushDestroyed();
    EXPECT_EQ(secondHandle, nullptr);
    EXPECT_EQ(HomeLikeManager::Instance(), &first);
}

TEST_F(SingletonTest, AfterItsObjectIsDestroyedTheRoleIsFreeForTheNextOne) {
    engine::Scene scene("HomeScene");
    scene.MarkLoaded();
    engine::GameObject& old = scene.CreateGameObject("Home");
    old.AddComponent<HomeLikeManager>();
    engine::Destroy(&old);
    EXPECT_EQ(HomeLikeManager::Instance(), nullptr);   // on its way out already
    scene.FlushDestroyed();
    EXPECT_EQ(HomeLikeManager::Instance(), nullptr);

    HomeLikeManager& next = scene.CreateGameObject("Home again").AddComponent<HomeLikeManager>();
    EXPECT_FALSE(next.IsDuplicate());
    EXPECT_EQ(HomeLikeManager::Instance(), &next);
}

TEST_F(SingletonTest, PersistentFlagMovesTheObjectOutOfItsScene) {
    engine::Scene scene("LoadScene");
    scene.MarkLoaded();
    engine::GameObject& holder = scene.CreateGameObject("DB");
    PersistentManager& manager = holder.AddComponent<PersistentManager>();
    EXPECT_EQ(PersistentManager::Instance(), &manager);
    EXPECT_EQ(&holder.GetScene(), &engine::SceneManager::GetPersistentScene());
}

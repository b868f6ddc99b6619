// Scene changes behind the loading window: a change to the current scene, a second request while
// loading, the replay of the game scene, and who closes the window.
#include "engine/core/Scene.h"
#include "game/level/GameSceneBuilder.h"
#include "game/level/GamePlayManager.h"
#include "game/level/HomeManager.h"
#include "tests/game/level/FlowFixture.h"

namespace kuvo::flow_test {
namespace {

class SceneChangeTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The plugin is held under its name by GameSceneBuilder, not by this fixture, and its
        // lambda captures `this`. TearDown therefore has to remove it by the same name before the
        // fixture is destroyed.
        GameSceneBuilder::AddPlugin("count", [this](engine::Scene&) { ++gameScenesBuilt; });
    }
    void TearDown() override {
        GameSceneBuilder::RemovePlugin("count");
        FlowFixture::TearDown();
    }
    int gameScenesBuilt = 0;
};

TEST_F(SceneChangeTest, TheCurrentSceneIsNotLoadedAgain) {
    BootToHome();
    // Kept only to compare addresses: a reload would have put another HomeManager in its place.
    const HomeManager* home = HomeManager::Instance();
    GameManager::LoadSceneAsync(SceneType::HomeScene);
    Step(5);
    EXPECT_FALSE(GameLoading::IsShowing());
    EXPECT_FALSE(engine::SceneManager::IsLoading());
    EXPECT_EQ(HomeManager::Instance(), home) << "the same home scene";
}

TEST_F(SceneChangeTest, TheWindowStaysUpUntilTheArrivingSceneClosesIt) {
    BootToHome();
    GameManager::SetCurrentMap(1, nullptr);
    GameManager::LoadSceneAsync(SceneType::GameScene);
    EXPECT_TRUE(GameLoading::IsShowing()) << "shown as the change begins";
    GameManager::LoadSceneAsync(SceneType::GameScene);  // a second tap while loading
    // The scene becomes active well before its map is loaded, hence the short limit here and the
    // long one for the window to close.
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene"); }, 20));
    EXPECT_TRUE(GameLoading::IsShowing()) << "the game scene has not built its map yet";
    ASSERT_TRUE(StepUntil([] { return !GameLoading::IsShowing(); }, 400));
    const auto* level = engine::SceneManager::GetActiveScene()->FindObjectOfType<GamePlayManager>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsMapLoaded()) << "closed once the map stands";
    // A second request that had merely been queued would start only after the first load. These
    // extra frames give it time to show up in the counter.
    Step(60);
    EXPECT_EQ(gameScenesBuilt, 1) << "the second request was dropped";

    // The replay loads the game scene again though it is the current one.
    GameManager::ReloadLevel(SceneType::GameScene);
    EXPECT_TRUE(GameLoading::IsShowing());
    // The counter must reach 2 as well, which proves that a new game scene was built and not just
    // that the window closed over the old one.
    ASSERT_TRUE(StepUntil([this] { return gameScenesBuilt == 2 && !GameLoading::IsShowing(); }, 400));
    EXPECT_EQ(GameManager::CurrentScene, "GameScene");
}

TEST_F(SceneChangeTest, TheTutorialSceneClosesTheWindowWhenItWakes) {
    BootToHome();
    GameManager::LoadSceneAsync(SceneType::TutorialScene);
    ASSERT_TRUE(StepUntil([] { return IsActive("TutorialScene"); }, 20));
    EXPECT_FALSE(GameLoading::IsShowing());
}

TEST_F(SceneChangeTest, ASceneThatNeverClosesTheWindowLeavesItUp) {
    BootToHome();
    // The scene holds a single bare object, so nothing in it can close the window. The five
    // seconds stepped below show that no timeout closes it either.
    engine::SceneManager::RegisterScene("QuietScene", [](engine::Scene& scene) { scene.CreateGameObject("Nothing"); });
    GameManager::LoadSceneAsync("QuietScene");
    ASSERT_TRUE(StepUntil([] { return IsActive("QuietScene"); }, 20));
    StepSeconds(5.0f);
    EXPECT_TRUE(GameLoading::IsShowing());
}

}  // namespace
}  // namespace kuvo::flow_test

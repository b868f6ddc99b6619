#include "engine/core/GameObject.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

// Latest value written by the target-less tween that each scene load started, by label.
std::map<std::string, float>& Values() {
    static std::map<std::string, float> values;
    return values;
}

void StartFreeTween(const std::string& label) {
    Tweens::Float(0.0f, 100.0f, 10.0f, [label](float v) { Values()[label] = v; }).SetEase(Ease::Linear);
}

class TweenSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Values().clear();
        TweenManager::KillAll();
        SceneManager::RegisterScene("TweenHome", [](Scene&) { StartFreeTween("home"); });
        SceneManager::RegisterScene("TweenGame", [](Scene& scene) {
            static int loads = 0;
            StartFreeTween("game" + std::to_string(++loads));
            scene.CreateGameObject("Board");
        });
    }
    void TearDown() override {
        TweenManager::KillAll();
        TweenManager::Update(0.0f, 0.0f);
    }
    static float ValueOf(const std::string& label) { return Values().count(label) ? Values()[label] : -1.0f; }
};

}  // namespace

TEST_F(TweenSceneTest, LeavingASceneEndsOnlyItsTweensAndTheFrameLoopDrivesThem) {
    HeadlessHost host;
    ASSERT_TRUE(host.Boot("TweenHome"));
    GameObject& keeper = SceneManager::GetActiveScene()->CreateGameObject("Keeper");
    keeper.DontDestroyOnLoad();
    Tweens::Scale(keeper.GetTransform(), 5.0f, 10.0f).SetEase(Ease::Linear);
    Tweens::Float(0.0f, 100.0f, 10.0f, [](float v) { Values()["persistent"] = v; })
        .SetEase(Ease::Linear).SetOwnerScene(&SceneManager::GetPersistentScene());

    host.StepFrames(6);   // 0.1 s at the host's fixed 1/60 s
    EXPECT_NEAR(ValueOf("home"), 1.0f, 1e-3f);

    ASSERT_TRUE(SceneManager::LoadScene("TweenGame"));
    const float homeAtExit = ValueOf("home");
    host.StepFrames(6);
    EXPECT_FLOAT_EQ(ValueOf("home"), homeAtExit);          // ended with its scene
    EXPECT_NEAR(ValueOf("game1"), 1.0f, 1e-3f);            // made while the new scene was built
    EXPECT_NEAR(ValueOf("persistent"), 2.0f, 1e-3f);
    EXPECT_NEAR(keeper.GetTransform().GetLocalScale().x, 1.0f + 4.0f * 0.02f, 1e-3f);

    // Replaying the same scene: the new load may reuse the old one's memory; the old tweens still go.
    ASSERT_TRUE(SceneManager::LoadScene("TweenGame"));
    const float firstGameAtExit = ValueOf("game1");
    host.StepFrames(6);
    EXPECT_FLOAT_EQ(ValueOf("game1"), firstGameAtExit);
    EXPECT_NEAR(ValueOf("game2"), 1.0f, 1e-3f);
    EXPECT_NEAR(ValueOf("persistent"), 3.0f, 1e-3f);
}

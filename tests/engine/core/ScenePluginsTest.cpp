// The parts upper layers add to a scene: run in the order added, a name added again keeps its
// place, and a part that adds another while the list runs doesn't disturb the run.
#include "engine/core/ScenePlugins.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ScenePlugins, RunInOrderAndANameAddedAgainReplacesItsPartInPlace) {
    testing_support::TestScene scene;
    engine::ScenePlugins plugins;
    std::vector<std::string> ran;
    plugins.Add("layers", [&](engine::Scene&) { ran.push_back("layers"); });
    plugins.Add("manager", [&](engine::Scene&) { ran.push_back("manager"); });
    plugins.Add("hud", [&](engine::Scene&) { ran.push_back("hud"); });
    plugins.Add("layers", [&](engine::Scene&) { ran.push_back("layers again"); });
    plugins.Remove("hud");
    plugins.Remove("never added");
    plugins.Run(scene.GetScene());
    EXPECT_EQ(ran, (std::vector<std::string>{"layers again", "manager"}));
}

TEST(ScenePlugins, APartThatAddsAnotherWhileRunningLeavesItForTheNextScene) {
    testing_support::TestScene scene;
    engine::ScenePlugins plugins;
    int late = 0;
    plugins.Add("first", [&](engine::Scene&) { plugins.Add("late", [&](engine::Scene&) { ++late; }); });
    plugins.Run(scene.GetScene());
    EXPECT_EQ(late, 0);
    plugins.Run(scene.GetScene());
    EXPECT_EQ(late, 1);
}

}  // namespace

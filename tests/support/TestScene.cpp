/*
 * Boots a host into a scene registered under a fixed name, then asks the scene manager for the
 * active scene at each call.
 */
#include "tests/support/TestScene.h"

#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace testing_support {

TestScene::TestScene(engine::HeadlessHostOptions options)
    : host(std::make_unique<engine::HeadlessHost>(std::move(options))) {
    // Registered before Boot, which gets only the name; the empty callback adds no objects.
    engine::SceneManager::RegisterScene(SCENE_NAME, [](engine::Scene&) {});
    EXPECT_TRUE(host->Boot(SCENE_NAME));
}

TestScene::~TestScene() { host.reset(); }

engine::Scene& TestScene::GetScene() const {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    EXPECT_NE(scene, nullptr);
    return *scene;
}

}  // namespace testing_support

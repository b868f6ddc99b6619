/*
 * Checks the icon that flies across the UI when something is eaten, from launch to its return to
 * the pool. The fixture registers a small template, and Launch borrows an item from the pool and
 * starts it; the item is handed its own pool entry so it can give itself back on arrival. One test
 * lets the flight finish, the other disables the item halfway.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/level/EatEffectItem.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace kuvo {
namespace {

struct EatEffectFixture {
    testing_support::TestScene scene;
    std::shared_ptr<PoolSetting> setting = std::make_shared<UIItemPool>();
    EnemySetting carrot;

    EatEffectFixture() {
        // The prefab is looked up by this name, so it must match the setting's prefab below.
        engine::Templates::Register("EatEffectTestItem", [](engine::GameObject& root) {
            auto& item = root.AddComponent<EatEffectItem>();
            item.Icon = engine::Handle<engine::Image>(root.AddComponent<engine::Image>());
        });
        setting->type = PoolType::UI;
        setting->prefab = "EatEffectTestItem";
        carrot.Icon = "🥕";
        scene.AddObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
        scene.StepFrames(1);
    }
    LitePool* Launch(glm::vec3 from, glm::vec3 to) {
        LitePool* pooled = PoolFactoryManager::Spawn(setting, nullptr, false);
        pooled->GetGameObject().GetComponent<EatEffectItem>()->Initialize(carrot, from, to, pooled);
        return pooled;
    }
};

TEST(EatEffectItem, FliesThroughThePointAboveItsStartAndGoesBackToItsPool) {
    // The middle point lies 100 left of the start and 200 above it, and its z is 0 although the
    // start's is 5.
    EXPECT_EQ(EatEffectItem::FlightPath({300, 100, 5}, {50, 900, 0})[1], glm::vec3(200, 300, 0));
    EatEffectFixture f;
    LitePool* pooled = f.Launch({300, 100, 0}, {50, 900, 0});
    auto* item = pooled->GetGameObject().GetComponent<EatEffectItem>();
    EXPECT_EQ(item->Icon->GetSprite().GetSource(), "🥕");
    float nearest = 1e9f;
    for (int frame = 0; frame < 30; ++frame) {
        f.scene.StepFrames(1);
        // Frames needn't land exactly on the middle point, so the closest approach is kept and
        // compared with a tolerance.
        nearest = std::min(nearest, glm::distance(item->GetTransform().GetPosition(), glm::vec3(200, 300, 0)));
    }
    EXPECT_LT(nearest, 15.0f);
    f.scene.StepFrames(30);
    EXPECT_FALSE(item->IsFlying());
    EXPECT_FALSE(pooled->IsLent());
    EXPECT_EQ(item->GetTransform().GetPosition(), glm::vec3(50, 900, 0));
}

TEST(EatEffectItem, DisablingStopsTheFlightWhereItIs) {
    EatEffectFixture f;
    LitePool* pooled = f.Launch({300, 100, 0}, {50, 900, 0});
    auto* item = pooled->GetGameObject().GetComponent<EatEffectItem>();
    f.scene.StepFrames(15);
    pooled->GetGameObject().SetActive(false);
    const glm::vec3 stopped = item->GetTransform().GetPosition();
    // The first test's flight is over within 60 frames, so one still running would have moved the
    // item by now.
    f.scene.StepFrames(60);
    EXPECT_FALSE(item->IsFlying());
    EXPECT_TRUE(pooled->IsLent());  // that flight no longer returns it
    EXPECT_EQ(item->GetTransform().GetPosition(), stopped);
}

}  // namespace
}  // namespace kuvo

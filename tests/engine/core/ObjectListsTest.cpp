// The scene's object list, the enabled renderers (first-enable order, kept across
// disabling and enabling again) and the physics world's colliders: nothing gone is left in them.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestScene;

namespace {

std::vector<std::string> EnabledNames() {
    std::vector<std::string> out;
    for (RenderComponent* r : RenderComponent::GetEnabledRenderers()) out.push_back(r->GetGameObject().GetName());
    return out;
}

TEST(ObjectLists, KeepsFirstEnableOrderThroughDisablesAndDestroys) {
    TestScene scene;
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        objects.push_back(&scene.AddObject(name));
        objects.back()->AddComponent<SpriteRenderer>();
    }
    ASSERT_EQ(EnabledNames(), (std::vector<std::string>{"a", "b", "c", "d"}));

    objects[1]->SetActive(false);
    objects[0]->GetComponent<SpriteRenderer>()->SetEnabled(false);
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"c", "d"}));
    scene.AddObject("e").AddComponent<SpriteRenderer>();
    objects[1]->SetActive(true);   // back in its first place, ahead of the newer ones
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"b", "c", "d", "e"}));
    objects[0]->GetComponent<SpriteRenderer>()->SetEnabled(true);
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    DestroyImmediate(objects[2]);
    Destroy(objects[0]);
    scene.StepFrames(1);
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"b", "d", "e"}));
    EXPECT_EQ(scene.GetScene().GetObjectCount(), 3);
}

// Many objects made and dropped between two reads of the lists (a map being built and torn
// down) leave nothing behind in the scene, the renderer list or the physics world.
TEST(ObjectLists, ManyObjectsMadeAndDroppedLeaveNothingBehind) {
    TestScene scene;
    const int before = scene.GetScene().GetObjectCount();
    const size_t collidersBefore = PhysicsWorld::Get().GetColliders().size();
    GameObject& root = scene.AddObject("root");
    std::vector<GameObject*> kept;
    for (int i = 0; i < 600; ++i) {
        GameObject& child = scene.AddObject("child" + std::to_string(i), &root.GetTransform());
        child.AddComponent<SpriteRenderer>();
        child.AddComponent<BoxCollider>();
        if (i % 3 == 0) kept.push_back(&child);
    }
    // Every other child goes one by one, the rest with their parent.
    for (Transform* child : std::vector<Transform*>(root.GetTransform().GetChildren()))
        if (std::find(kept.begin(), kept.end(), &child->GetGameObject()) == kept.end()) DestroyImmediate(&child->GetGameObject());
    EXPECT_EQ(root.GetTransform().GetChildCount(), 200);
    EXPECT_EQ(RenderComponent::GetEnabledRenderers().size(), 200u);
    EXPECT_EQ(PhysicsWorld::Get().GetColliders().size(), collidersBefore + 200);
    EXPECT_EQ(scene.GetScene().FindGameObject("root/child597"), kept.back());
    EXPECT_EQ(scene.GetScene().FindGameObject("root/child598"), nullptr);
    DestroyImmediate(&root);
    EXPECT_TRUE(RenderComponent::GetEnabledRenderers().empty());
    EXPECT_EQ(PhysicsWorld::Get().GetColliders().size(), collidersBefore);
    EXPECT_EQ(scene.GetScene().GetObjectCount(), before);
    scene.StepFrames(1);
}

}  // namespace

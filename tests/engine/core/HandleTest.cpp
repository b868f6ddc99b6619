/*
 * Checks that a Handle follows an object only while that object lives. The tests take handles to
 * objects and components in a TestScene, destroy the targets, then compare the handles with null,
 * also after new objects have been created. The last test compares the global count of live
 * objects before and after a whole scene.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestScene;

namespace {

struct Marker : Component {};

TEST(Handle, EmptyHandlesAreNullAndEqual) {
    Handle<GameObject> a;
    Handle<GameObject> b(nullptr);
    EXPECT_EQ(a, nullptr);
    EXPECT_FALSE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Resolve(), nullptr);
}

TEST(Handle, ResolvesUntilTheObjectIsDestroyedAndNeverToASlotReuser) {
    TestScene scene;
    GameObject& first = scene.AddObject("First");
    Marker& marker = first.AddComponent<Marker>();
    Handle<GameObject> objectHandle(first);
    Handle<Marker> markerHandle(marker);
    Handle<Component> baseHandle = markerHandle;   // converts to a base handle
    EXPECT_EQ(objectHandle.Resolve(), &first);
    EXPECT_EQ(baseHandle.Resolve(), &marker);

    // Destroying the object also destroys its component, so the two Marker handles go null without
    // being touched.
    DestroyImmediate(&first);
    EXPECT_EQ(objectHandle, nullptr);
    EXPECT_EQ(markerHandle, nullptr);
    EXPECT_EQ(baseHandle, nullptr);

    // New objects reuse the freed slots; the old handles must not see them.
    for (int i = 0; i < 8; ++i) scene.AddObject("Reuser").AddComponent<Marker>();
    EXPECT_EQ(objectHandle, nullptr);
    EXPECT_EQ(markerHandle, nullptr);
}

TEST(Handle, SceneTeardownReleasesEveryObject) {
    // The count is global, so the test compares it with its starting value, not with zero.
    const size_t before = Object::LiveObjectCount();
    {
        TestScene scene;
        for (int i = 0; i < 10; ++i) scene.AddObject("Temp").AddComponent<Marker>();
        scene.StepFrames(1);
    }
    EXPECT_EQ(Object::LiveObjectCount(), before);
}

}  // namespace

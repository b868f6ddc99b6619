/*
 * Checks that a Transform's local and world poses agree through its chain of parents, and that
 * changes to the hierarchy keep what they promise. The cases set one side of a pose and read the
 * other, move objects between parents, and look children up by name, path and order. Most
 * comparisons of poses allow a small tolerance; the deep reparenting case demands exact equality.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using testing_support::TestScene;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    // The order of these members matters: they are initialised from top to bottom, and each one
    // uses those above it.
    TestScene scene;
    Transform& parent = scene.AddObject("Parent").GetTransform();
    Transform& child = scene.AddObject("Child", &parent).GetTransform();
};

TEST_F(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(2.0f);
    child.SetLocalPosition({0, 0, 1});
    // The child's offset of 1 is doubled by the parent's scale and turned onto X, which gives 10 +
    // 2 = 12.
    ExpectNear(child.GetPosition(), {12, 0, 0});   // +Z turned 90 degrees about Y is +X
    ExpectNear(child.GetLossyScale(), {2, 2, 2});
    ExpectNear(child.Forward(), {1, 0, 0});

    child.SetPosition({10, 0, -4});
    // The world offset from the parent is -4 on Z. Undoing the turn makes it +4 on X, and dividing
    // by the scale of 2 leaves 2.
    ExpectNear(child.GetLocalPosition(), {2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, EulerAnglesAreNormalisedToZeroToThreeSixty) {
    const struct { glm::vec3 in; glm::vec3 out; } cases[] = {
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, -10}, {330, 0, 350}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        child.SetLocalEulerAngles(c.in);
        ExpectNear(child.GetLocalEulerAngles(), c.out, 1e-3f);
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    parent.SetPosition({5, 0, 0});
    Transform& loose = scene.AddObject("Loose").GetTransform();
    loose.SetPosition({1, 1, 1});
    // Keeping the world pose changes the local one: 1 - 5 = -4 on X. Detaching with false does the
    // reverse, so the local -4 becomes the world position.
    loose.SetParent(&parent, true);
    ExpectNear(loose.GetPosition(), {1, 1, 1});
    ExpectNear(loose.GetLocalPosition(), {-4, 1, 1});

    loose.SetParent(nullptr, false);
    ExpectNear(loose.GetPosition(), {-4, 1, 1});
    // The roots are Parent and Loose; Child sits below Parent and doesn't count.
    EXPECT_EQ(scene.GetScene().GetRootCount(), 2);
}

// Moving an object between turned, unevenly scaled chains keeps its world pose to the last bit of
// what the pose getters give, in shallow chains and deep ones; the switch-off that comes with an
// inactive new ancestor still happens.
TEST_F(TransformTest, SetParentGivesTheLocalPoseTheGettersImplyAtAnyDepth) {
    // Builds a chain of objects, each below the last with its own offset, turn and uneven scale,
    // and returns the deepest one. A depth of 0 would return null.
    auto makeChain = [&](const char* name, int depth, float turn) {
        Transform* top = nullptr;
        for (int i = 0; i < depth; ++i) {
            Transform& t = scene.AddObject(name, top).GetTransform();
            t.SetLocalPosition({0.3f * static_cast<float>(i + 1), -0.7f, 1.1f});
            t.SetLocalEulerAngles({turn * 0.5f, turn, 3.0f * static_cast<float>(i)});
            t.SetLocalScale(glm::vec3(1.1f, 0.9f, 1.05f));
            top = &t;
        }
        return top;
    };
    for (int depth : {3, 40}) {
        Transform* from = makeChain("From", depth, 17.0f);
        Transform* to = makeChain("To", depth, -29.0f);
        Transform& moved = scene.AddObject("Moved", from).GetTransform();
        moved.SetLocalPosition({2, 3, -1});
        moved.SetLocalEulerAngles({10, 20, 30});
        moved.SetLocalScale(glm::vec3(0.5f, 2.0f, 1.5f));
        const glm::vec3 worldPos = moved.GetPosition();
        const glm::quat worldRot = glm::normalize(moved.GetRotation());
        const glm::vec3 worldScale = moved.GetLossyScale();
        // The expected pose is worked out before the move, from what the target's getters give.
        // The checks below use exact equality, so a change in the order of the arithmetic inside
        // SetParent can fail them even if the result is mathematically the same.
        const glm::vec3 expectedPos = to->InverseTransformPoint(worldPos);
        const glm::quat expectedRot = glm::normalize(glm::inverse(to->GetRotation()) * worldRot);
        const glm::vec3 toScale = to->GetLossyScale();
        const glm::vec3 expectedScale = worldScale / toScale;

        moved.SetParent(to, true);
        SCOPED_TRACE(depth);
        EXPECT_EQ(moved.GetParent(), to);
        EXPECT_EQ(moved.GetLocalPosition(), expectedPos);
        EXPECT_EQ(moved.GetLocalRotation(), expectedRot);
        EXPECT_EQ(moved.GetLocalScale(), expectedScale);

        // Under an ancestor switched off far up, the object goes inactive in the hierarchy.
        Transform* top = to;
        while (top->GetParent() != nullptr) top = top->GetParent();
        top->GetGameObject().SetActive(false);
        // Moving back under the active chain first makes the object active again, so the next move
        // alone accounts for its switching off.
        moved.SetParent(from, true);
        EXPECT_TRUE(moved.GetGameObject().IsActiveInHierarchy());
        moved.SetParent(to, false);
        EXPECT_FALSE(moved.GetGameObject().IsActiveInHierarchy());
        // The object now sits at the end of this chain, so hanging the chain's top under it would
        // close a loop.
        top->SetParent(&moved);   // its own descendant: refused at any depth
        EXPECT_EQ(top->GetParent(), nullptr);
    }
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    // Accepting this would make each of the two the other's parent, so the call must leave both
    // links as they were.
    parent.SetParent(&child);
    EXPECT_EQ(parent.GetParent(), nullptr);
    EXPECT_EQ(child.GetParent(), &parent);
}

TEST_F(TransformTest, FindsChildrenByNameOrPathAndKeepsSiblingOrder) {
    Transform& a = scene.AddObject("A", &child).GetTransform();
    Transform& b = scene.AddObject("B", &child).GetTransform();
    EXPECT_EQ(parent.Find("Child"), &child);
    EXPECT_EQ(parent.Find("Child/B"), &b);
    EXPECT_EQ(parent.Find("Child/Missing"), nullptr);
    EXPECT_EQ(parent.Find("B"), nullptr) << "Find looks at direct children only";
    EXPECT_EQ(scene.GetScene().FindGameObject("B"), &b.GetGameObject());
    EXPECT_EQ(scene.GetScene().FindGameObject("Parent/Child/A"), &a.GetGameObject());

    // The order becomes B, A, which puts A at index 1. The index of 5 is past the end and is
    // brought back to the last place, so B ends up at 1.
    b.SetAsFirstSibling();
    EXPECT_EQ(child.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    b.SetSiblingIndex(5);
    EXPECT_EQ(child.GetChild(1), &b);
}

}  // namespace

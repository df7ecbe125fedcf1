/*
 * Checks the arithmetic and the hierarchy rules of transforms: composing local poses into world
 * ones and back, reparenting with either pose kept, and refusing cycles. Most tests build a small
 * chain with Make, set local values, and compare world results with numbers that can be worked out
 * by hand. The last one also follows what reparenting does to active state, owning scene and
 * component hooks.
 */
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/test_probe.h"
#include "support/printers.h"

namespace {

namespace math = engine::math;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negation describe the same rotation, so the dot product of two equal
// rotations is 1 or -1, and the absolute value accepts both.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f);
}

class TransformTest : public engine_test::ProbeTest {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        GameObject* object = world().CreateGameObject(name);
        // Passing false keeps the new object's local pose, so the local values a test sets next
        // are measured from the parent.
        if (parent) object->transform().SetParent(parent, false);
        return object->transform();
    }
};

TEST_F(TransformTest, ChildWorldPoseComposesTheParentsPositionRotationAndScale) {
    Transform& parent = Make("parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(math::YawRotation(90));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    child.SetLocalRotation(math::Euler(30, 0, 0));

    // Scale, then rotation, then position: (0,0,1) doubles to (0,0,2), yaw 90 turns it to (2,0,0),
    // and adding (1,2,3) gives (3,2,3).
    ExpectNear(child.position(), {3, 2, 3});
    ExpectSameRotation(child.rotation(), math::Euler(30, 90, 0));
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(child.forward(), math::Euler(30, 90, 0) * math::Forward());

    // The same steps undone: (1,2,7) less (1,2,3) is (0,0,4), turning back by 90 gives (-4,0,0),
    // and halving gives (-2,0,0).
    child.SetPosition({1, 2, 7});
    ExpectNear(child.localPosition(), {-2, 0, 0});
    child.SetRotation(math::YawRotation(180));
    ExpectSameRotation(child.localRotation(), math::YawRotation(90));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseWhenAsked) {
    Transform& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(math::YawRotation(90));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child");
    child.SetLocalPosition({1, 1, 1});
    child.SetLocalRotation(math::YawRotation(45));

    // To stay at world scale 1 under a parent of scale 2, the child's local scale has to become
    // 0.5.
    child.SetParent(&parent, true);
    ExpectNear(child.position(), {1, 1, 1});
    ExpectSameRotation(child.rotation(), math::YawRotation(45));
    ExpectNear(child.lossyScale(), {1, 1, 1});
    ExpectNear(child.localScale(), {0.5f, 0.5f, 0.5f});

    // With no parent, local and world pose are the same, so the halved scale must be multiplied
    // back to 1.
    child.SetParent(nullptr, true);
    ExpectNear(child.localPosition(), {1, 1, 1});
    ExpectNear(child.localScale(), {1, 1, 1});
}

TEST_F(TransformTest, SetParentWithoutKeepingTheWorldPoseKeepsTheLocalOne) {
    Transform& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(math::YawRotation(90));
    Transform& child = Make("child");
    child.SetLocalPosition({0, 0, 1});

    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {0, 0, 1});
    // The local offset (0,0,1) turns to (1,0,0) under yaw 90 and is added to (10,0,0).
    ExpectNear(child.position(), {11, 0, 0});
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(parent.GetChild(0), &child);
    // An index past the last child gives null.
    EXPECT_EQ(parent.GetChild(1), nullptr);
    EXPECT_EQ(parent.Find("child"), &child);
    EXPECT_TRUE(child.IsChildOf(parent));
    EXPECT_EQ(child.root(), &parent);
}

class PointRoundTripTest : public TransformTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(PointRoundTripTest, InverseTransformPointUndoesTransformPointThroughRotationAndScale) {
    Transform& root = Make("root");
    root.SetLocalPosition({1, -2, 5});
    root.SetLocalRotation(math::Euler(20, 70, -15));
    // Uneven scale above a rotated leaf shears space, which a single position, rotation and scale
    // can't express, so the round trip holds only if the whole chain is applied and undone.
    root.SetLocalScale({2, 0.5f, 3});
    Transform& leaf = Make("leaf", &root);
    leaf.SetLocalPosition({0.5f, 4, -1});
    leaf.SetLocalRotation(math::Euler(-40, 200, 10));
    leaf.SetLocalScale({1.5f, 1.5f, 0.25f});

    const Vector3 local = GetParam();
    Vector3 world = leaf.TransformPoint(local);
    ExpectNear(leaf.InverseTransformPoint(world), local, 1e-3f);
    // The fourth component is 1 so that the matrix's translation applies to the point.
    ExpectNear(Vector3(leaf.localToWorldMatrix() * glm::vec4(local, 1)), world, 1e-3f);
    ExpectNear(leaf.InverseTransformDirection(leaf.TransformDirection(local)), local, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Points, PointRoundTripTest,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1),
                                           Vector3(-3, 7, 2.5f), Vector3(100, -50, 0.01f)));

TEST_F(TransformTest, DirectionsIgnoreScaleAndVectorsDoNot) {
    Transform& object = Make("object");
    object.SetLocalRotation(math::YawRotation(90));
    object.SetLocalScale({3, 3, 3});
    object.SetLocalPosition({5, 5, 5});
    // From one input: the direction is only turned, to (1,0,0); the vector is also scaled, to
    // (3,0,0); the point is moved as well, to (8,5,5).
    ExpectNear(object.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(object.TransformVector({0, 0, 1}), {3, 0, 0});
    ExpectNear(object.TransformPoint({0, 0, 1}), {8, 5, 5});
}

TEST_F(TransformTest, RotateTurnsInLocalOrWorldSpace) {
    Transform& object = Make("object");
    object.SetLocalRotation(math::Euler(0, 0, 90));
    object.Rotate({0, 90, 0});  // about its own up, which points along -x
    ExpectNear(object.forward(), {0, 1, 0});

    Transform& other = Make("other");
    other.SetLocalRotation(math::Euler(0, 0, 90));
    other.Rotate({0, 90, 0}, true);  // about the world up
    // The roll about z leaves forward at (0,0,1), so yaw about the world up gives (1,0,0), not the
    // (0,1,0) of the local turn.
    ExpectNear(other.forward(), {1, 0, 0});
}

TEST_F(TransformTest, ParentingThatWouldMakeACycleIsRefusedWithAnError) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    Transform& grandchild = Make("grandchild", &child);

    // One attempt goes through a descendant and one names the object itself; both must leave the
    // hierarchy as it was and log an error.
    parent.SetParent(&grandchild);
    parent.SetParent(&parent);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grandchild.childCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "would make a cycle"), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"grandchild\" is \"parent\" or one of its children"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisablesAndMovesToItsScene) {
    engine::Scene* scene = runtime->scenes().dontDestroyOnLoadScene();
    GameObject* holder = world().CreateGameObject("holder", scene);
    holder->SetActive(false);
    GameObject* object = world().CreateGameObject("object");
    GameObject* child = world().CreateGameObject("child");
    child->transform().SetParent(&object->transform());
    object->AddComponent<engine_test::Probe>("p", &calls);
    // Drops the calls made when the probe woke, so the next Take shows what reparenting alone
    // caused.
    calls.Take();

    object->transform().SetParent(&holder->transform());
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"p.OnDisable"}));
    EXPECT_FALSE(object->activeInHierarchy());
    EXPECT_EQ(object->scene(), scene);
    // The child was never moved itself; it has to follow its parent into the new scene.
    EXPECT_EQ(child->scene(), scene);

    // Out from under the inactive holder the object is active again, and its probe is enabled
    // without a second Awake.
    object->transform().SetParent(nullptr);
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"p.OnEnable"}));
}

}  // namespace

/*
 * Checks that colliders sit where their transforms, shape settings and meshes put them, mostly by
 * probing the world with small spheres, boxes and rays. Objects are built through the shared
 * physics fixture, then moved, resized, disabled or destroyed, and the same spot is often probed
 * before and after. Many probes run without stepping a frame, which pins down that queries see the
 * change at once.
 */
#include "engine/physics/collider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/runtime/runtime.h"
#include "physics_fixture.h"
#include "support/printers.h"

namespace physics_test {
namespace {

using engine::Physics;
using veyran::testing::PrintTo;

using ColliderTest = PhysicsTest;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ColliderTest, CollidersFollowTheirTransformsThroughTheHierarchy) {
    engine::GameObject* cart = Object("Cart", Vector3(0, 0, 0));
    auto* seat = Box("Seat", Vector3(0, 0, 0), Vector3(1, 1, 1));
    seat->transform().SetParent(&cart->transform(), false);
    seat->transform().SetLocalPosition(Vector3(0, 0, 2));
    cart->transform().SetPosition(Vector3(10, 0, 0));
    cart->transform().SetEulerAngles(Vector3(0, 90, 0));  // local +z now points along +x
    // The cart is at x = 10 and the seat's local (0, 0, 2) becomes +2 on x, giving 12. No frame
    // has run yet, so the query must pick up the moved parent.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(12, 0, 0), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(10, 0, 2), 0.1f));
    StepFrames(1);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(12, 0, 0), 0.1f));
}

TEST_F(ColliderTest, CentreOffsetAndScaleShapeTheCollider) {
    auto* box = Box("Crate", Vector3(1, 0, 0), Vector3(1, 2, 1));
    box->SetCenter(Vector3(0, 1, 0));
    box->transform().SetLocalScale(Vector3(2, 2, 2));
    const engine::Bounds bounds = box->bounds();
    // Scale applies to the centre offset as well as the size: y is 0 + 1 * 2 = 2. With a height of
    // 4 the top is at y = 4, just above the probe at 3.9.
    ExpectNear(bounds.center, Vector3(1, 2, 0));
    ExpectNear(bounds.size(), Vector3(2, 4, 2));
    ExpectNear(box->worldCenter(), Vector3(1, 2, 0));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(1, 3.9f, 0), 0.05f));

    auto* ball = Sphere("Ball", Vector3(0, 0, 10), 0.5f);
    ball->transform().SetLocalScale(Vector3(1, 3, 1));  // the largest axis sizes a sphere
    EXPECT_FLOAT_EQ(ball->worldRadius(), 1.5f);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(1.4f, 0, 10), 0.05f));
}

TEST_F(ColliderTest, LeavingTheWorldTakesCollidersOutOfEveryQuery) {
    auto* crate = Box("Crate", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto* hidden = Box("Hidden", Vector3(0, 0, 3), Vector3(1, 1, 1));
    hidden->gameObject().SetActive(false);
    EXPECT_FALSE(hidden->isInWorld());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 3), 0.2f).empty());

    crate->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)));
    crate->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)));

    engine::GameObject* parent = Object("Parent", Vector3(0, 0, 0));
    crate->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(Physics::CheckBox(Vector3(0, 0, 0), Vector3(0.1f)));
    parent->SetActive(true);
    EXPECT_TRUE(Physics::CheckBox(Vector3(0, 0, 0), Vector3(0.1f)));

    // Destroying the parent takes the crate with it, and the frame step lets that happen before
    // the checks. The Hidden box was not destroyed, so the count of 0 also shows that inactive
    // colliders are not listed.
    engine::Destroy(parent);
    StepFrames(1);
    EXPECT_FALSE(Physics::CheckBox(Vector3(0, 0, 0), Vector3(0.1f)));
    EXPECT_TRUE(runtime->Get<engine::PhysicsWorld>().colliders().size() == 0);
}

TEST_F(ColliderTest, ShapeChangesApplyAtOnce) {
    auto* box = Box("Crate", Vector3(0, 0, 0), Vector3(1, 1, 1));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(1.4f, 0, 0), 0.05f));
    // Half of 3 is 1.5, past the probe at 1.4; the old half width of 0.5 fell short. The zero size
    // below is refused, so the box keeps this one.
    box->SetSize(Vector3(3, 1, 1));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(1.4f, 0, 0), 0.05f));
    box->SetSize(Vector3(0, 1, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the size must be positive"));
    EXPECT_EQ(box->size(), Vector3(3, 1, 1));

    auto* capsule = Object("Log", Vector3(0, 0, 10))->AddComponent<engine::CapsuleCollider>();
    capsule->SetDirection(engine::CapsuleCollider::kAxisX);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0.9f, 0, 10), 0.05f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0.9f, 10), 0.05f));
}

// The start of the name picks the collider to test, so a new case must be named with Box, Sphere
// or Capsule first.
struct ClosestCase {
    const char* name;
    Vector3 query;
    Vector3 expected;
};

class ClosestPointTest : public PhysicsTest, public testing::WithParamInterface<ClosestCase> {};

// A box of size (2, 2, 2) at (0, 0, 5), a sphere of radius 1 at (5, 0, 0), and a y capsule
// (radius 0.5, height 3) at (-5, 0, 0), all turned 90 degrees about y.
TEST_P(ClosestPointTest, IsOnTheSurfaceOrThePointItselfInside) {
    // A quarter turn maps this cube onto itself, so the expected points stay easy to read while
    // the box's rotation still takes part in the result.
    Box("Box", Vector3(0, 0, 5), Vector3(2, 2, 2))->transform().SetEulerAngles(Vector3(0, 90, 0));
    Sphere("Sphere", Vector3(5, 0, 0), 1.0f);
    auto* capsule = Object("Capsule", Vector3(-5, 0, 0))->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    engine::Collider* target = nullptr;
    const std::string which = GetParam().name;
    if (which.rfind("Box", 0) == 0) target = world().Find("Box")->GetComponent<engine::Collider>();
    if (which.rfind("Sphere", 0) == 0) target = world().Find("Sphere")->GetComponent<engine::Collider>();
    if (which.rfind("Capsule", 0) == 0) target = capsule;
    ASSERT_NE(target, nullptr);
    ExpectNear(target->ClosestPoint(GetParam().query), GetParam().expected, 1e-4f);
}

// Box results clamp each axis: (4, 4, 9) gives 1, 1 and 5 + 1 = 6. The capsule's straight part
// ends 1.5 - 0.5 = 1 from its centre, so a query at y = 0.5 meets the side at x = -5 + 0.5 = -4.5,
// and one straight above meets the tip at 1.5.
INSTANTIATE_TEST_SUITE_P(Shapes, ClosestPointTest,
                         testing::Values(ClosestCase{"BoxInside", {0.5f, 0.5f, 5.5f}, {0.5f, 0.5f, 5.5f}},
                                         ClosestCase{"BoxFace", {0, 3, 5}, {0, 1, 5}},
                                         ClosestCase{"BoxCorner", {4, 4, 9}, {1, 1, 6}},
                                         ClosestCase{"SphereInside", {5.2f, 0, 0}, {5.2f, 0, 0}},
                                         ClosestCase{"SphereOutside", {5, 0, 3}, {5, 0, 1}},
                                         ClosestCase{"CapsuleSide", {-3, 0.5f, 0}, {-4.5f, 0.5f, 0}},
                                         ClosestCase{"CapsuleCap", {-5, 4, 0}, {-5, 1.5f, 0}}),
                         [](const testing::TestParamInfo<ClosestCase>& info) { return info.param.name; });

TEST_F(ColliderTest, MeshClosestPointIsOnItsTriangles) {
    auto mesh = engine::TriangleMesh::Create("Tri", {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {0, 1, 2});
    auto* collider = Object("Tri", Vector3(0, 1, 0))->AddComponent<engine::MeshCollider>();
    collider->SetMesh(mesh);
    ExpectNear(collider->ClosestPoint(Vector3(0.5f, 4, 0.5f)), Vector3(0.5f, 1, 0.5f));
    // The query lies beyond the slanted edge x + z = 2, whose nearest point is (1, 1). A flat mesh
    // has no inside, so even a point on the triangle is not contained.
    ExpectNear(collider->ClosestPoint(Vector3(3, 1, 3)), Vector3(1, 1, 1));
    EXPECT_FALSE(collider->ContainsPoint(Vector3(0.5f, 1, 0.5f)));
}

TEST_F(ColliderTest, AMeshColliderGivenANewMeshOrScaleCollidesWhereTheNewShapeLies) {
    auto wide = engine::TriangleMesh::Create("Wide", {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                             {0, 1, 2, 0, 2, 3});
    auto small = engine::TriangleMesh::Create("Small", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                              {0, 1, 2, 0, 2, 3});
    engine::GameObject* floor = Object("Floor", Vector3(0, 1, 0));
    auto* collider = floor->AddComponent<engine::MeshCollider>();
    collider->SetMesh(wide);
    EXPECT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0)));

    collider->SetMesh(small);
    EXPECT_FALSE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0)));
    EXPECT_TRUE(Physics::Raycast(Vector3(0.5f, 5, 0), Vector3(0, -1, 0)));

    // Scaled by 4, the small mesh spans -4 to 4, so x = 3 is now covered and 4.5 is not.
    floor->transform().SetLocalScale(Vector3(4, 1, 4));
    StepFrames(1);
    EXPECT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0)));
    EXPECT_FALSE(Physics::Raycast(Vector3(4.5f, 5, 0), Vector3(0, -1, 0)));
}

TEST_F(ColliderTest, BadMeshTrianglesAreDroppedWithAnError) {
    // The second triangle names vertex 7 of three, and the third uses vertex 0 twice and so has no
    // area. Both are dropped and counted in one message.
    auto mesh = engine::TriangleMesh::Create("Broken", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                             {0, 1, 2, 0, 1, 7, 0, 0, 1});
    EXPECT_EQ(mesh->triangleCount(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mesh \"Broken\": 2 triangles"));
    // Without a mesh the collider joins the world but has no shape to hit, even for a sphere of
    // radius 10.
    auto* empty = Object("Nothing", Vector3(0))->AddComponent<engine::MeshCollider>();
    EXPECT_TRUE(empty->isInWorld());
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0), 10.0f));
}

TEST_F(ColliderTest, AFreshRuntimeHasAnEmptyWorld) {
    Box("Crate", Vector3(0, 0, 0), Vector3(1, 1, 1));
    Physics::SetQueriesHitTriggers(false);
    // The old runtime is destroyed before the new one is built; assignment alone would construct
    // the second while the first is still alive.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0), 1.0f));
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

}  // namespace
}  // namespace physics_test

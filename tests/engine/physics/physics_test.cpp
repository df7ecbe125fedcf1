/*
 * Checks the scene queries: rays, lines, shape casts and overlaps, with their layer and trigger
 * filters, the order of their results, starts inside a collider, and refused input. Each test
 * places a few colliders at positions that make the expected distance easy to work out, asks one
 * or more queries and compares names, distances, points and normals. The queries need no step
 * first. The tables of cases run one test body over several inputs, and the fixture's log shows
 * whether a query complained.
 */
#include "engine/physics/physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"
#include "support/printers.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::LogLevel;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using veyran::testing::PrintTo;

// Keeps the order of the hits, so tests can check sorting by comparing names. The overload below
// does the same for overlap results.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->gameObject().name());
    return names;
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) names.push_back(c->gameObject().name());
    return names;
}

using QueryTest = PhysicsTest;

// ---- rays -----------------------------------------------------------------------------------------

TEST_F(QueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
    Ground(0);
    Box("Crate", Vector3(0, 1, 0), Vector3(1, 2, 1));
    RaycastHit hit;
    // The crate's top is at y = 2, so the distance is 5 - 2 = 3. The direction has length 2 on
    // purpose: the distance is in metres and not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -2, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // A ray of 2.5 ends at y = 2.5, half a metre above the crate.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), 2.5f));
}

TEST_F(QueryTest, RaycastAllGivesOneHitPerColliderNearestFirst) {
    // Made out of distance order, so the sort is what orders them.
    Box("Far", Vector3(9, 0, 0), Vector3(1, 1, 1));
    Box("Near", Vector3(3, 0, 0), Vector3(1, 1, 1));
    Box("Middle", Vector3(6, 0, 0), Vector3(1, 1, 1));
    const auto hits = Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0), 20);
    EXPECT_THAT(Names(hits), testing::ElementsAre("Near", "Middle", "Far"));
    // Distances run to the near faces: 3 - 0.5 = 2.5 for the first and 9 - 0.5 = 8.5 for the last.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);
}

TEST_F(QueryTest, EqualDistancesKeepTheOrderCollidersFirstEnteredTheWorld) {
    // Both boxes are 1 long in x and have the same centre, so their near faces are both at x = 4.5
    // and the distance cannot order them.
    auto* early = Box("Early", Vector3(5, 0, 0), Vector3(1, 0.5f, 0.5f));
    Box("Late", Vector3(5, 0, 0), Vector3(1, 1, 1));
    // If enabling counted as a new entry, Early would now come after Late.
    early->SetEnabled(false);
    early->SetEnabled(true);  // back in the world, in its old place
    EXPECT_THAT(Names(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(1, 0, 0), 20)),
                testing::ElementsAre("Early", "Late"));
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(5, 0, 0), 0.1f)), testing::ElementsAre("Early", "Late"));
}

TEST_F(QueryTest, MeshCollidersAreHitOnEitherFaceWithTheTriangleIndex) {
    // The two triangles share the diagonal from (-5, -5) to (5, 5) in x and z: triangle 0 covers
    // the side where x is greater than z, triangle 1 the other.
    auto mesh = engine::TriangleMesh::Create("Floor", {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                             {0, 1, 2, 0, 2, 3});
    Object("Floor", Vector3(0, 1, 0))->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    RaycastHit hit;
    // At (2, -1) x is greater than z, so this is triangle 0; from y = 5 down to the mesh at y = 1
    // is 4.
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 5, -1), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 0);
    // From below, at (-2, 1), the ray meets triangle 1 after going from y = -3 up to 1. The mesh
    // is a single sheet, so this is its other face.
    ASSERT_TRUE(Physics::Raycast(Vector3(-2, -3, 1), Vector3(0, 1, 0), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);  // faces the ray
    EXPECT_EQ(hit.triangleIndex, 1);
}

// A ray starting within a centimetre of a box face, as a probe from just above a step does.
TEST_F(QueryTest, RaysStartingJustOffABoxFaceHitIt) {
    Box("Step", Vector3(0, 0.25f, 0), Vector3(2, 0.5f, 2));  // top at y = 0.5, side at x = 1
    for (const float gap : {0.002f, 0.005f, 0.01f, 0.015f, 0.05f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0.3f, 0.5f + gap, 0), Vector3(0, -1, 0), hit, 0.1f)) << gap;
        // The tolerance is half the smallest gap, so a distance of 0, as for a ray starting
        // inside, would fail even at 0.002.
        EXPECT_NEAR(hit.distance, gap, 1e-3f) << gap;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << gap;
        // At y = 0.2 the ray is below the top at 0.5, so it meets the side face at x = 1.
        ASSERT_TRUE(Physics::Raycast(Vector3(1 + gap, 0.2f, 0), Vector3(-1, 0, 0), hit, 0.1f)) << gap;
        EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f) << gap;
    }
}

TEST_F(QueryTest, InfiniteRaysReachFarButNotPastTheQueryLimit) {
    Box("Far", Vector3(5000, 0, 0), Vector3(1, 1, 1));
    Box("Beyond", Vector3(0, 0, 200000), Vector3(1, 1, 1));
    // No maximum distance is given, so the ray runs to the built-in limit. It lies somewhere
    // between the 5000 m that must be reached here and the 200000 m that must not be in the next
    // check.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0)));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1)));
}

TEST_F(QueryTest, LinecastFindsWhatLiesBetweenTwoPoints) {
    Box("Wall", Vector3(5, 0, 0), Vector3(1, 4, 4));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast(Vector3(0, 0, 0), Vector3(10, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    // The line ends at x = 4, half a metre before the wall's face at 4.5.
    EXPECT_FALSE(Physics::Linecast(Vector3(0, 0, 0), Vector3(4, 0, 0)));
    // A line between two equal points finds nothing and logs nothing, whereas a ray with a zero
    // direction is reported as an error.
    EXPECT_FALSE(Physics::Linecast(Vector3(1, 1, 1), Vector3(1, 1, 1)));
    EXPECT_TRUE(log.entries().empty());
}

// ---- filters --------------------------------------------------------------------------------------

TEST_F(QueryTest, LayerMasksPickTheLayersAQuerySees) {
    Box("Actor", Vector3(2, 0, 0), Vector3(1, 1, 1), Layer("Actor"));
    Box("Wall", Vector3(5, 0, 0), Vector3(1, 1, 1), Layer("Ground"));
    // The nearest box on the ray, so a query that failed to skip its layer would report it first.
    Box("Hidden", Vector3(1, 0, 0), Vector3(0.5f, 0.5f, 0.5f), Layer("Ignore Raycast"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Actor");  // the default mask skips "Ignore Raycast"
    ASSERT_TRUE(
        Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, 20, engine::LayerMask::GetMask("Ground")));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // The sphere covers x = 0 to 6 and so touches all three boxes; the mask leaves the wall out,
    // and naming "Ignore Raycast" brings Hidden back in. The order is that of creation.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(3, 0, 0), 3,
                                             engine::LayerMask::GetMask("Actor", "Ignore Raycast"))),
                testing::ElementsAre("Actor", "Hidden"));
}

struct TriggerCase {
    const char* name;
    QueryTriggerInteraction choice;
    // The setting for all queries, which matters only when the choice is UseGlobal.
    bool globalHitsTriggers;
    bool expectTrigger;
};

class TriggerChoiceTest : public PhysicsTest, public testing::WithParamInterface<TriggerCase> {};

// The trigger stands in front of the solid wall, so the name of the first hit tells whether
// triggers were seen, and there is something to hit in either case.
TEST_P(TriggerChoiceTest, QueriesReportTriggersAsAsked) {
    const TriggerCase& c = GetParam();
    Box("Volume", Vector3(3, 0, 0), Vector3(1, 1, 1), Layer("Trigger"), true);
    Box("Wall", Vector3(6, 0, 0), Vector3(1, 1, 1));
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    const char* first = c.expectTrigger ? "Volume" : "Wall";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, 20, Physics::kAllLayers, c.choice));
    EXPECT_EQ(hit.collider->gameObject().name(), first);
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.2f, Vector3(1, 0, 0), hit, 20, Physics::kAllLayers,
                                    c.choice));
    EXPECT_EQ(hit.collider->gameObject().name(), first);
    // This box matches the volume exactly and ends at x = 3.5, far from the wall, so the result is
    // the volume or nothing.
    EXPECT_EQ(Physics::OverlapBox(Vector3(3, 0, 0), Vector3(0.5f), engine::math::Identity(),
                                  Physics::kAllLayers, c.choice)
                  .size(),
              c.expectTrigger ? 1u : 0u);
}

// The first two cases set the global switch against the query's own choice, to show that the
// choice wins. The last two leave it to the switch.
INSTANTIATE_TEST_SUITE_P(
    Choices, TriggerChoiceTest,
    testing::Values(TriggerCase{"Collide", QueryTriggerInteraction::Collide, false, true},
                    TriggerCase{"Ignore", QueryTriggerInteraction::Ignore, true, false},
                    TriggerCase{"GlobalOn", QueryTriggerInteraction::UseGlobal, true, true},
                    TriggerCase{"GlobalOff", QueryTriggerInteraction::UseGlobal, false, false}),
    [](const testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

// ---- starting inside ------------------------------------------------------------------------------

TEST_F(QueryTest, RaysStartingInsideAColliderHitItAtDistanceZero) {
    Box("Room", Vector3(0, 0, 0), Vector3(4, 4, 4));
    Box("Beyond", Vector3(6, 0, 0), Vector3(1, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.5f, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Room");
    // The hit is at the start itself: distance 0, the ray's origin as the point, and a normal that
    // points back against the direction, since no face was met.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, Vector3(0.5f, 0, 0));
    EXPECT_EQ(hit.normal, Vector3(-1, 0, 0));
    // The collider around the start does not end the search: Room comes first at 0 and Beyond
    // follows at 5.5 - 0.5 = 5.
    const auto hits = Physics::RaycastAll(Vector3(0.5f, 0, 0), Vector3(1, 0, 0), 20);
    EXPECT_THAT(Names(hits), testing::ElementsAre("Room", "Beyond"));
}

TEST_F(QueryTest, ShapeCastsStartingInOverlapHitAtDistanceZeroWithTheWayOut) {
    Box("Wall", Vector3(0, 0, 1), Vector3(4, 4, 1));  // its near face is at z = 0.5
    Box("Ahead", Vector3(0, 0, -5), Vector3(4, 4, 1));
    // The sphere pokes 0.2 into the wall and moves away from it.
    const auto hits = Physics::SphereCastAll(Vector3(0, 0, 0), 0.7f, Vector3(0, 0, -1), 10);
    ASSERT_THAT(Names(hits), testing::ElementsAre("Wall", "Ahead"));
    EXPECT_EQ(hits[0].distance, 0.0f);
    // The wall is reported although the cast moves away from it. The point lies on its near face,
    // and the normal points from the wall toward the sphere, the way out.
    EXPECT_NEAR(hits[0].point.z, 0.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f);
    // The near face of Ahead is at z = -4.5 and the sphere's radius is 0.7, so its centre travels
    // 3.8.
    EXPECT_NEAR(hits[1].distance, 3.8f, 0.01f);
    RaycastHit hit;
    // The half extent of 0.6 pokes 0.1 into the wall, so a box gets the same treatment as the
    // sphere.
    ASSERT_TRUE(Physics::BoxCast(Vector3(0, 0, 0), Vector3(0.6f), Vector3(0, 0, -1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(QueryTest, ZeroLengthCastsReportOnlyWhatTheyStartIn) {
    Box("Wall", Vector3(0, 0, 1), Vector3(4, 4, 1));
    Box("Ahead", Vector3(0, 0, -5), Vector3(4, 4, 1));
    // The sphere reaches 0.2 into the wall at the start and goes nowhere, so Ahead is never met.
    EXPECT_THAT(Names(Physics::SphereCastAll(Vector3(0, 0, 0), 0.7f, Vector3(0, 0, -1), 0)),
                testing::ElementsAre("Wall"));
    // This ray starts in the middle of the wall, which spans z = 0.5 to 1.5.
    EXPECT_THAT(Names(Physics::RaycastAll(Vector3(0, 0, 1), Vector3(0, 0, -1), 0)),
                testing::ElementsAre("Wall"));
    // A maximum distance of 0 is allowed; only negative and NaN distances are refused.
    EXPECT_TRUE(log.entries().empty());
}

struct MeshDepthCase {
    const char* name;
    Vector3 center;        // of a sphere of radius 0.5
    // Decides which contact the test expects; it has to agree with the depths that the centre
    // gives.
    bool wallDeeper;       // else the floor is
    // Must not affect the result. Each depth is tried with both orders, so code that kept the
    // first or the last contact would fail a case.
    bool wallListedFirst;  // in the mesh's triangles
};

class MeshDepthTest : public PhysicsTest, public testing::WithParamInterface<MeshDepthCase> {};

// One mesh: a floor triangle in y = 0 and a wall triangle in x = 0.3, both under the sphere.
TEST_P(MeshDepthTest, AShapeStartingInAMeshReportsItsDeepestContact) {
    const MeshDepthCase& c = GetParam();
    const std::vector<int> floor = {0, 1, 2}, wall = {3, 4, 5};
    std::vector<int> indices = c.wallListedFirst ? wall : floor;
    // Both vectors are named objects of one type, so each conditional yields the vector itself and
    // not a copy. That is why begin and end belong to the same one; both conditions must stay the
    // same.
    indices.insert(indices.end(), (c.wallListedFirst ? floor : wall).begin(),
                   (c.wallListedFirst ? floor : wall).end());
    auto mesh = engine::TriangleMesh::Create(
        "Corner", {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}, {0.3f, -2, -5}, {0.3f, -2, 5}, {0.3f, 4, 0}}, indices);
    Object("Corner", Vector3(0))->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    // A cast of length 0 reports only what the sphere touches at its start.
    const auto hits = Physics::SphereCastAll(c.center, 0.5f, Vector3(0, 0, 1), 0);
    // Both triangles touch the sphere, but they belong to one collider and so give one hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].distance, 0.0f);
    // Either normal points from the surface toward the sphere's centre: -x for the wall at x =
    // 0.3, up for the floor.
    const Vector3 normal = c.wallDeeper ? Vector3(-1, 0, 0) : Vector3(0, 1, 0);
    EXPECT_NEAR(hits[0].normal.x, normal.x, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, normal.y, 1e-3f);
    if (c.wallDeeper)
        EXPECT_NEAR(hits[0].point.x, 0.3f, 0.01f);
    else
        EXPECT_NEAR(hits[0].point.y, 0.0f, 0.01f);
}

// Sphere at (0, 0.4, 0): 0.1 into the floor, 0.2 into the wall. At (-0.1, 0.2, 0): 0.3 and 0.1.
INSTANTIATE_TEST_SUITE_P(
    Corners, MeshDepthTest,
    testing::Values(MeshDepthCase{"WallDeeperListedFirst", {0, 0.4f, 0}, true, true},
                    MeshDepthCase{"WallDeeperListedLast", {0, 0.4f, 0}, true, false},
                    MeshDepthCase{"FloorDeeperListedFirst", {-0.1f, 0.2f, 0}, false, false},
                    MeshDepthCase{"FloorDeeperListedLast", {-0.1f, 0.2f, 0}, false, true}),
    [](const testing::TestParamInfo<MeshDepthCase>& info) { return info.param.name; });

// ---- shape casts ----------------------------------------------------------------------------------

TEST_F(QueryTest, SphereCastsStopWhereTheSphereTouches) {
    Ground(0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(1, 3, 0), 0.5f, Vector3(0, -1, 0), hit, 10));
    // The distance is how far the centre travels: it stops at y = 0.5, one radius above the
    // ground, so 3 - 0.5 = 2.5. The point is on the ground.
    EXPECT_NEAR(hit.distance, 2.5f, 0.005f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.005f);
    EXPECT_NEAR(hit.point.x, 1.0f, 0.005f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // After 2.0 the centre is at y = 1 and the underside at 0.5, so nothing is touched yet.
    EXPECT_FALSE(Physics::SphereCast(Vector3(1, 3, 0), 0.5f, Vector3(0, -1, 0), hit, 2.0f));
}

TEST_F(QueryTest, SphereCastAllSortsEveryColliderOnTheWayNearestFirst) {
    Ground(0);
    // The step covers x = 0.1 to 0.5 and the shelf -0.5 to -0.1, so a ray down the middle would
    // miss both. The sphere's radius of 0.4 makes it touch each, and the cast goes on past them to
    // the ground.
    Box("Step", Vector3(0.3f, 0.25f, 0), Vector3(0.4f, 0.5f, 0.4f));
    Box("Shelf", Vector3(-0.3f, 1.5f, 0), Vector3(0.4f, 0.2f, 0.4f));
    const auto hits = Physics::SphereCastAll(Vector3(0, 3, 0), 0.4f, Vector3(0, -1, 0), 5);
    EXPECT_THAT(Names(hits), testing::ElementsAre("Shelf", "Step", "Ground"));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(QueryTest, CapsuleAndBoxCastsSweepTheirShapes) {
    Box("Wall", Vector3(0, 1, 5), Vector3(4, 2, 1));  // near face at z = 4.5, from y 0 to 2
    RaycastHit hit;
    // The capsule's front is one radius ahead of its axis, so it travels 4.5 - 0.5 = 4.0.
    ASSERT_TRUE(
        Physics::CapsuleCast(Vector3(0, 0.5f, 0), Vector3(0, 1.5f, 0), 0.5f, Vector3(0, 0, 1), hit, 10));
    EXPECT_NEAR(hit.distance, 4.0f, 0.005f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A capsule lying along x, above the wall, passes over it.
    EXPECT_FALSE(
        Physics::CapsuleCast(Vector3(-1, 2.6f, 0), Vector3(1, 2.6f, 0), 0.5f, Vector3(0, 0, 1), hit, 10));
    // A thin box turned 90 degrees about y shows its long side: it touches sooner.
    const engine::Quaternion turned = engine::math::YawRotation(90);
    ASSERT_TRUE(
        Physics::BoxCast(Vector3(0, 1, 0), Vector3(0.1f, 0.5f, 1.0f), Vector3(0, 0, 1), hit, turned, 10));
    // With the turn, the half extent along z is the 0.1 that lay along x, so the box travels 4.5 -
    // 0.1 = 4.4.
    EXPECT_NEAR(hit.distance, 4.4f, 0.005f);
    ASSERT_TRUE(Physics::BoxCast(Vector3(0, 1, 0), Vector3(0.1f, 0.5f, 1.0f), Vector3(0, 0, 1), hit,
                                 engine::math::Identity(), 10));
    // Without the turn it reaches 1.0 ahead along z and travels 4.5 - 1.0 = 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 0.005f);
    EXPECT_EQ(
        Physics::BoxCastAll(Vector3(0, 1, 0), Vector3(0.5f), Vector3(0, 0, 1), engine::math::Identity(), 10)
            .size(),
        1u);
}

TEST_F(QueryTest, BodiesAreHitAsTheColliderOfTheirShapeThatWasTouched) {
    engine::GameObject* crate = Object("Crate", Vector3(0, 0, 5));
    crate->AddComponent<engine::BoxCollider>();
    // A second collider on the same body, 2 m above the first, so the height of a query decides
    // which of them it meets.
    auto* knob = crate->AddComponent<engine::SphereCollider>();
    knob->SetCenter(Vector3(0, 2, 0));
    crate->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 2, 0), Vector3(0, 0, 1), hit));
    // The hit names the collider that was touched, while rigidbody() leads to the body both of
    // them share.
    EXPECT_EQ(hit.collider, knob);
    EXPECT_EQ(hit.rigidbody(), crate->GetComponent<engine::Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Around the body's origin only the box is touched, so the knob must not be listed merely for
    // sharing its body.
    EXPECT_THAT(Physics::OverlapSphere(Vector3(0, 0, 5), 0.1f),
                testing::ElementsAre(crate->GetComponent<engine::BoxCollider>()));
}

// ---- overlaps -------------------------------------------------------------------------------------

TEST_F(QueryTest, OverlapsListEachColliderOnceInRegistrationOrder) {
    // Made in an order that is neither alphabetical nor by distance, so a result of C, A, B can
    // only come from the order of creation.
    Sphere("C", Vector3(0, 0, 2), 0.5f);
    Sphere("A", Vector3(0, 0, -1), 0.5f);
    Sphere("B", Vector3(1, 0, 0), 0.5f);
    Sphere("Far", Vector3(10, 0, 0), 0.5f);
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(0, 0, 0), 2.0f)), testing::ElementsAre("C", "A", "B"));
    std::vector<Collider*> found;
    // The capsule runs along z through the centres of A and C with radius 0.1. B begins at x = 0.5
    // and is missed. The return value is the number found.
    EXPECT_EQ(Physics::OverlapCapsule(Vector3(0, 0, -1), Vector3(0, 0, 2), 0.1f, found), 2);
    EXPECT_THAT(Names(found), testing::ElementsAre("C", "A"));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(10, 0, 0.4f), 0.1f));
    EXPECT_FALSE(Physics::CheckCapsule(Vector3(5, 0, 0), Vector3(5, 3, 0), 1.0f));
}

TEST_F(QueryTest, OverlapBoxUsesItsRotation) {
    // The post covers x = 1.3 to 1.7. The box reaches x = 2 as it stands, but only 0.1 once turned
    // by 90 degrees, when its long side lies along z.
    Sphere("Post", Vector3(1.5f, 0, 0), 0.2f);
    const Vector3 half(2, 0.5f, 0.1f);
    EXPECT_FALSE(Physics::CheckBox(Vector3(0, 0, 0), half, engine::math::YawRotation(90)));
    EXPECT_TRUE(Physics::CheckBox(Vector3(0, 0, 0), half, engine::math::Identity()));
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    auto* box = Box("Crate", Vector3(0, 0, 0), Vector3(1, 1, 1));
    // No frame is stepped after the move, so the queries themselves have to take up the new
    // transform: the old place is empty and the near face is at 10 - 0.5 = 9.5.
    box->transform().SetPosition(Vector3(0, 0, 10));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 0), 0.1f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

// ---- bad input ------------------------------------------------------------------------------------

struct BadInput {
    const char* name;
    std::function<bool()> query;  // true when it found something
    // Text that must appear in the log; it starts with the name of the call and says which
    // argument was refused.
    const char* message;
};

class BadInputTest : public PhysicsTest, public testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, IsLoggedAndFindsNothing) {
    // The box spans -25 to 25 on each axis and so surrounds the origin, where the queries with a
    // finite start begin. One that was carried out would find it, so an empty result shows a
    // refusal.
    Box("Everything", Vector3(0, 0, 0), Vector3(50, 50, 50));
    EXPECT_FALSE(GetParam().query());
    // When the message is missing, the first log entry is printed to show what was said instead.
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message))
        << (log.entries().empty() ? "" : log.entries()[0].text);
}

// At namespace scope so that the lambdas below can use these two without capturing anything.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const Vector3 kForward(0, 0, 1);

// Each query has one bad argument and otherwise usable ones, so the message can be tied to it. The
// last case calls CheckCapsule, yet the message expected carries the name OverlapCapsule.
INSTANTIATE_TEST_SUITE_P(
    Queries, BadInputTest,
    testing::Values(BadInput{"RayWithoutDirection", [] { return Physics::Raycast(Vector3(0), Vector3(0)); },
                             "Physics.Raycast: the direction has no length"},
                    BadInput{"RayFromNaN", [] { return Physics::Raycast(Vector3(kNaN, 0, 0), kForward); },
                             "Physics.Raycast: the origin is not a finite point"},
                    BadInput{"RayAllNegativeDistance",
                             [] { return !Physics::RaycastAll(Vector3(0), kForward, -1.0f).empty(); },
                             "Physics.RaycastAll: the maximum distance must be 0 or more"},
                    BadInput{"LinecastToNaN",
                             [] { return Physics::Linecast(Vector3(0), Vector3(0, kNaN, 0)); },
                             "Physics.Linecast: the end is not a finite point"},
                    BadInput{"SphereCastZeroRadius",
                             [] {
                                 // The hit is needed only to call this overload; its contents are
                                 // not looked at.
                                 RaycastHit hit;
                                 return Physics::SphereCast(Vector3(0), 0.0f, kForward, hit);
                             },
                             "Physics.SphereCast: the radius must be positive"},
                    BadInput{"SphereCastAllNaNDistance",
                             [] { return !Physics::SphereCastAll(Vector3(0), 0.5f, kForward, kNaN).empty(); },
                             "Physics.SphereCastAll: the maximum distance must be 0 or more"},
                    BadInput{"CapsuleCastNaNDirection",
                             [] {
                                 RaycastHit hit;
                                 // A NaN direction is reported as not finite, which is a different
                                 // message from the one for a direction of zero length.
                                 return Physics::CapsuleCast(Vector3(0), Vector3(0, 1, 0), 0.5f,
                                                             Vector3(kNaN), hit);
                             },
                             "Physics.CapsuleCast: the direction is not a finite vector"},
                    BadInput{"BoxCastFlatBox",
                             [] {
                                 RaycastHit hit;
                                 // One half extent of zero is enough for a refusal, even though
                                 // the other two are valid.
                                 return Physics::BoxCast(Vector3(0), Vector3(1, 0, 1), kForward, hit);
                             },
                             "Physics.BoxCast: the half extents must be positive"},
                    BadInput{"BoxCastAllNoRotation",
                             [] {
                                 // A quaternion of four zeros has no length and cannot be
                                 // normalised, so it describes no rotation.
                                 return !Physics::BoxCastAll(Vector3(0), Vector3(1), kForward,
                                                             engine::Quaternion(0, 0, 0, 0))
                                             .empty();
                             },
                             "Physics.BoxCastAll: the orientation is not a rotation"},
                    BadInput{"OverlapSphereNegativeRadius",
                             [] { return !Physics::OverlapSphere(Vector3(0), -1.0f).empty(); },
                             "Physics.OverlapSphere: the radius must be positive"},
                    BadInput{"OverlapBoxNaNCentre",
                             [] { return !Physics::OverlapBox(Vector3(kNaN), Vector3(1)).empty(); },
                             "Physics.OverlapBox: the centre is not a finite point"},
                    BadInput{"CheckCapsuleZeroRadius",
                             [] { return Physics::CheckCapsule(Vector3(0), Vector3(0, 1, 0), 0.0f); },
                             "Physics.OverlapCapsule: the radius must be positive"}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test

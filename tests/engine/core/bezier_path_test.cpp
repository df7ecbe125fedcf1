/*
 * Checks paths built from cubic control points, from points to pass through and from plain
 * vertices, all of them queried by distance along the path. Most expected values come from an
 * L-shaped path with legs of 3 and 4, whose results can be worked out by hand. The last test puts
 * the same path on a scene object and expects the answers in world space.
 */
#include "engine/core/bezier_path.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::BezierPath;
using engine::EndOfPath;
using engine::Vector3;
using veyran::testing::PrintTo;

// Compares each component by itself, so a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An L: 3 m along +z, then 4 m up.
BezierPath Ell() {
    return BezierPath::Through({{0, 0, 0}, {0, 0, 3}, {0, 4, 3}});
}

// Distance 5 is the first leg of 3 plus 2 up the second, giving (0, 2, 3). A fraction is taken of
// the whole length: 0.5 of 7 is 3.5, which lies 0.5 up the second leg.
TEST(BezierPathTest, PointsAreFoundByDistanceAndByFractionOfTheLength) {
    const BezierPath path = Ell();
    EXPECT_NEAR(path.length(), 7, 1e-4f);
    ExpectNear(path.GetPointAtDistance(1.5f), {0, 0, 1.5f});
    ExpectNear(path.GetPointAtDistance(5), {0, 2, 3});
    ExpectNear(path.GetPointAtTime(0.5f), {0, 0.5f, 3});
    ExpectNear(path.GetPointAtTime(1, EndOfPath::Stop), {0, 4, 3});
    ExpectNear(path.GetDirectionAtDistance(1), {0, 0, 1});
    ExpectNear(path.GetDirectionAtDistance(6), {0, 1, 0});
    ExpectNear(path.GetPoint(0), {0, 0, 0});
    ExpectNear(path.GetPoint(path.numPoints() - 1), {0, 4, 3});
}

struct PastCase {
    const char* name;
    float distance;
    EndOfPath end;
    Vector3 expected;
};

class BezierPathPastTheEndTest : public ::testing::TestWithParam<PastCase> {};

TEST_P(BezierPathPastTheEndTest, HoldsTheEndOrWrapsRound) {
    ExpectNear(Ell().GetPointAtDistance(GetParam().distance, GetParam().end), GetParam().expected);
}

// On a length of 7, Stop holds 9 at the end and -2 at the start. Loop takes 8 round to 1, and -2
// back from the end to 5, which is (0, 2, 3).
INSTANTIATE_TEST_SUITE_P(Ends, BezierPathPastTheEndTest,
                         ::testing::Values(PastCase{"StopPastTheEnd", 9, EndOfPath::Stop, {0, 4, 3}},
                                           PastCase{"StopBeforeTheStart", -2, EndOfPath::Stop, {0, 0, 0}},
                                           PastCase{"LoopPastTheEnd", 8, EndOfPath::Loop, {0, 0, 1}},
                                           PastCase{"LoopBeforeTheStart", -2, EndOfPath::Loop, {0, 2, 3}}),
                         veyran::testing::CaseName());

TEST(BezierPathTest, HandlesBendTheCurveBetweenItsAnchors) {
    // A quarter circle of radius 1 from +z round to +x, with the usual handle length.
    const float k = 0.5523f;
    // Four points make one segment: an anchor, two handles and the closing anchor.
    const BezierPath arc({{0, 0, 1}, {k, 0, 1}, {1, 0, k}, {1, 0, 0}});
    EXPECT_NEAR(arc.length(), 3.14159f / 2, 2e-3f);
    // The arc is symmetric, so half of its length must lie on the diagonal, where x equals z, and
    // still at radius 1.
    const Vector3 middle = arc.GetPointAtTime(0.5f);
    EXPECT_NEAR(glm::length(middle), 1, 2e-3f);
    EXPECT_NEAR(middle.x, middle.z, 1e-3f);
}

// Two points are too few for a segment, so every query falls back to the first point; a path with
// no points answers with the origin.
TEST(BezierPathTest, APathWithoutAWholeSegmentHasNoLength) {
    const BezierPath single({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(single.length(), 0);
    ExpectNear(single.GetPointAtTime(0.7f), {1, 2, 3});
    ExpectNear(BezierPath().GetPointAtDistance(3), {0, 0, 0});
}

// Vertices as given, each with its length from the start; a closed list runs back to its first.
TEST(BezierPathTest, AVertexPathKeepsItsVerticesAndTheirLengths) {
    const BezierPath open = BezierPath::FromVertices({{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    EXPECT_EQ(open.numPoints(), 4);
    EXPECT_FALSE(open.isClosedLoop());
    EXPECT_EQ(open.GetCumulativeLength(1), 3);
    EXPECT_EQ(open.GetCumulativeLength(2), 3) << "a repeated vertex adds nothing";
    EXPECT_EQ(open.GetCumulativeLength(3), 7);
    // An index past the last vertex is held at the total length.
    EXPECT_EQ(open.GetCumulativeLength(99), 7);
    EXPECT_EQ(open.length(), 7);
    ExpectNear(open.GetPointAtDistance(5, EndOfPath::Stop), {3, 2, 0});
    // Distance 3 falls on the doubled vertex, whose span has no direction of its own; the answer
    // comes from the next span, which runs along +y.
    ExpectNear(open.GetDirectionAtDistance(3, EndOfPath::Stop), {0, 1, 0});

    const BezierPath loop = BezierPath::FromVertices({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}}, true);
    EXPECT_TRUE(loop.isClosedLoop());
    // Closing appends the first vertex, so three become four, and the sides 4, 3 and 5 add up to
    // 12.
    EXPECT_EQ(loop.numPoints(), 4);
    EXPECT_EQ(loop.length(), 12);
    ExpectNear(loop.GetPointAtDistance(12, EndOfPath::Stop), {0, 0, 0});
    EXPECT_TRUE(BezierPath::Through({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}}, true).isClosedLoop());
    EXPECT_NEAR(BezierPath::Through({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}}, true).length(), 12, 1e-4f);
}

TEST(BezierPathTest, TheRotationFacesAlongThePathWithItsUpKeptUp) {
    // Two legs of 5, along +z and then +x, followed by a span of zero length. Distance 2 is on the
    // first leg with yaw 0, and 7 is 2 into the second with yaw 90.
    const BezierPath path = BezierPath::FromVertices({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 5}});
    EXPECT_NEAR(engine::math::EulerAngles(path.GetRotationAtDistance(2, EndOfPath::Stop)).y, 0, 1e-3f);
    const engine::Quaternion along = path.GetRotationAtDistance(7, EndOfPath::Stop);
    EXPECT_NEAR(engine::math::EulerAngles(along).y, 90, 1e-3f);
    ExpectNear(along * Vector3(0, 1, 0), {0, 1, 0});
    // Held at the end, which lies on a span of no length: the last span with a length decides.
    ExpectNear(path.GetDirectionAtDistance(99, EndOfPath::Stop), {1, 0, 0});
}

struct ClosestCase {
    const char* name;
    Vector3 point;
    float distance;
};

class BezierPathClosestTest : public ::testing::TestWithParam<ClosestCase> {};

// The answer is a distance from the start and not the gap to the point, so a point beyond either
// end gives 0 or the full 7.
TEST_P(BezierPathClosestTest, FindsTheDistanceOfTheNearestPathPoint) {
    EXPECT_NEAR(Ell().GetClosestDistanceAlongPath(GetParam().point), GetParam().distance, 1e-4f);
}

// For example, (0, 2, 5) is nearest to (0, 2, 3), which lies at 3 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(Points, BezierPathClosestTest,
                         ::testing::Values(ClosestCase{"BesideTheFirstLeg", {1, 0, 1}, 1},
                                           ClosestCase{"BesideTheSecondLeg", {0, 2, 5}, 5},
                                           ClosestCase{"BeforeTheStart", {0, -1, -3}, 0},
                                           ClosestCase{"PastTheEnd", {0, 9, 3}, 7},
                                           ClosestCase{"OnTheCorner", {0, 0, 3}, 3}),
                         veyran::testing::CaseName());

// With no length to measure along, the result is 0 wherever the point lies.
TEST(BezierPathTest, APathOfNoLengthIsNearestAtItsStart) {
    EXPECT_EQ(BezierPath().GetClosestDistanceAlongPath({5, 5, 5}), 0);
    EXPECT_EQ(BezierPath::FromVertices({{1, 0, 0}, {1, 0, 0}}).GetClosestDistanceAlongPath({9, 0, 0}), 0);
}

class PathComponentTest : public veyran::testing::RuntimeTest {};

// Queries go out in world space, and the nearest-point search takes a world point. The end (0, 4,
// 3) turns to (3, 4, 0) and moves to (13, 4, 0).
TEST_F(PathComponentTest, ThePathMovesAndTurnsWithItsObject) {
    engine::GameObject* object = engine::GameObject::Create("Path");
    auto* path = object->AddComponent<engine::PathComponent>();
    path->SetPath(Ell());
    object->transform().SetPosition({10, 0, 0});
    object->transform().SetEulerAngles({0, 90, 0});  // local +z is world +x
    ExpectNear(path->GetPointAtDistance(1.5f), {11.5f, 0, 0});
    ExpectNear(path->GetPointAtTime(1, EndOfPath::Stop), {13, 4, 0});
    ExpectNear(path->GetDirectionAtDistance(1.5f), {1, 0, 0});
    ExpectNear(path->GetDirectionAtDistance(99, EndOfPath::Stop), {0, 1, 0});
    ExpectNear(path->GetPoint(path->numPoints() - 1), {13, 4, 0});
    EXPECT_NEAR(engine::math::EulerAngles(path->GetRotationAtDistance(1.5f)).y, 90, 1e-3f);
    // The point lies 0.4 to the side of the turned first leg, so its nearest path point is still
    // at 1.5.
    EXPECT_NEAR(path->GetClosestDistanceAlongPath({11.5f, 0, 0.4f}), 1.5f, 1e-4f);

    object->transform().SetLocalScale({2, 2, 2});  // lengths stay in the path's own units
    EXPECT_NEAR(path->length(), 7, 1e-4f);
    // The scale applies before the turn and the move: (0, 4, 3) doubles to (0, 8, 6), turns to (6,
    // 8, 0) and ends at (16, 8, 0).
    ExpectNear(path->GetPoint(path->numPoints() - 1), {16, 8, 0});
}

}  // namespace
